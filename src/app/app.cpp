#include "app/app.h"

#include <cstdio>
#include <filesystem>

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

App::~App() {
  // The world goes first: its ad objects hand their views back to the network as they die; the
  // run setup then stops the network.
  world_.reset();
}

bool App::Init(const CommonOptions& options, GameOptions game) {
  std::string error;
  if (!LoadGameAssets(options.contentDir, assets_, error)) {
    std::fprintf(stderr, "ringfall: %s\n", error.c_str());
    return false;
  }
  for (const std::string& option : options.adsOptions)
    if (!rf::ads::ApplyNetworkOption(assets_.ads.network, option)) {
      std::fprintf(stderr, "ringfall: --ads %s: not a \"kind.key=value\" setting of the ad network\n",
                   option.c_str());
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
      std::fprintf(stderr, "ringfall: cannot create the data directory %s: %s\n", dataDir_.c_str(),
                   ec.message().c_str());
      return false;
    }
    run.store = OpenPlayerStore(dataDir_);
    rf::EventsFile::SetPath(dataDir_ + "/events.jsonl");
  }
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

std::string VariantName(int gameId) {
  if (gameId < 0 || gameId >= GAME_TYPE_MAX) return "";
  return std::string(kCohortNames[static_cast<size_t>(gameId)]);
}
