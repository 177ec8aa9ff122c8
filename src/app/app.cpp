#include "app/app.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "core/game_type.h"
#include "platform/data_dir.h"
#ifdef __EMSCRIPTEN__
#include "platform/file_store.h"
#include "platform/window/web/saves.h"
#else
#include "platform/sqlite/sqlite_store.h"
#endif
#include "sandbox/ads_sdk/ad_network_config.h"
#include "sandbox/events_file.h"

namespace {

// A memory store that reports it is failing: the data directory itself could not be made.
class UnsavedStore final : public rf::KeyValueBackend {
 public:
  bool HasKey(std::string_view key) const override { return memory_->HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return memory_->GetInt(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return memory_->GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { memory_->SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { memory_->SetString(key, value); }
  void DeleteKey(std::string_view key) override { memory_->DeleteKey(key); }
  void DeleteAll() override { memory_->DeleteAll(); }
  bool Flush() override { return !memory_->Dirty(); }
  bool Dirty() const override { return memory_->Dirty(); }
  bool Failing() const override { return true; }
  const std::map<std::string, rf::StoreValue, std::less<>>& Entries() const override {
    return memory_->Entries();
  }

 private:
  std::unique_ptr<rf::KeyValueBackend> memory_ = rf::MakeMemoryStore();
};

}  // namespace

App::~App() {
  // The world goes first: its ad objects hand their views back to the network as they die; the
  // run setup then stops the network.
  world_.reset();
  run_.reset();
  rf::Debug::CloseLogFile();
}

bool App::Init(const CommonOptions& options, GameOptions game) {
  std::string error;
  if (!LoadGameAssets(options.contentDir, assets_, error)) {
    std::fprintf(stderr, "ringfall: %s\n", error.c_str());
    return false;
  }
  for (const std::string& option : options.adsOptions)
    if (std::string problem; !rf::ads::ApplyNetworkOption(assets_.ads.network, option, &problem)) {
      std::fprintf(stderr, "ringfall: --ads %s: %s\n", option.c_str(), problem.c_str());
      return false;
    }
  dataDir_ = options.dataDir.empty() ? rf::DefaultDataDir() : options.dataDir;
  RunOptions run;
  run.seed = options.seed.value_or(1);
  run.cohort = options.cohort;
  run.remoteSettingsPath = options.contentDir + "/remote_settings.json";
  if (!options.memoryStore && !dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
      // The game still plays; the store says once that nothing is kept, and the exit status too.
      rf::Debug::LogError(
          fmt::format("Data directory \"{}\" cannot be created ({}); saved values are kept "
                      "in memory only",
                      dataDir_, ec.message()));
      run.store = std::make_unique<UnsavedStore>();
    } else {
      if (options.logFile) {
        std::string logError;
        if (!rf::Debug::OpenLogFile(dataDir_ + "/ringfall.log", logError))
          rf::Debug::LogWarning("Log file " + dataDir_ + "/ringfall.log cannot be written: " + logError);
      }
      run.store = OpenPlayerStore(dataDir_);
      rf::EventsFile::SetPath(dataDir_ + "/events.jsonl");
    }
  }
  // Files the game writes for the player (store screenshots) go beside the store; none in memory runs.
  rf::SetPersistentDataPath(options.memoryStore ? std::string() : dataDir_);
  run_.emplace(std::move(run));
  world_ = std::make_unique<rf::World>();
  InstallGame(*world_, assets_, game);
  return true;
}

std::string PlayerStorePath(const std::string& dataDir) {
#ifdef __EMSCRIPTEN__
  return dataDir + "/store.json";
#else
  return dataDir + "/store.sqlite3";
#endif
}

std::unique_ptr<rf::KeyValueBackend> OpenPlayerStore(const std::string& dataDir) {
#ifdef __EMSCRIPTEN__
  // No SQLite in the browser: a small file on the IndexedDB folder, copied there after each write.
  return rf::OpenFileStore(PlayerStorePath(dataDir), [] { rf::window::web::SyncSaves(); });
#else
  return rf::OpenSqliteStore(PlayerStorePath(dataDir));
#endif
}

rf::StoreRead ReadPlayerStore(const std::string& dataDir,
                              std::map<std::string, rf::StoreValue, std::less<>>& out, std::string& error) {
#ifdef __EMSCRIPTEN__
  std::error_code ec;
  if (!std::filesystem::exists(PlayerStorePath(dataDir), ec)) {
    if (!ec) return rf::StoreRead::Missing;
    error = ec.message();
    return rf::StoreRead::Failed;
  }
  out = OpenPlayerStore(dataDir)->Entries();
  return rf::StoreRead::Read;
#else
  return rf::ReadSqliteStore(PlayerStorePath(dataDir), out, error);
#endif
}

std::string VariantName(int gameId) {
  if (gameId < 0 || gameId >= GAME_TYPE_MAX) return "";
  return std::string(kCohortNames[static_cast<size_t>(gameId)]);
}
