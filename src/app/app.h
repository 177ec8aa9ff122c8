#pragma once
// Shared set-up of the program's commands: options every command takes, the data directory,
// the store, the content and the world with the game installed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_scene.h"
#include "core/run_setup.h"
#include "platform/engine.h"

struct CommonOptions {
  std::string dataDir;     // player data (store, events); empty: the XDG data directory
  std::string contentDir;  // game content (data/ of the source tree by default)
  std::optional<std::string> cohort;
  std::optional<uint64_t> seed;
  bool memoryStore = false;             // keep the player's saved state untouched
  std::vector<std::string> adsOptions;  // "kind.key=value" settings of the sandbox ad network
  std::optional<std::string> language;  // --language: a language tag instead of the device's
  bool logFile = false;                 // also write every log line to ringfall.log in the data directory
};

// Exit status of a command whose saved state could not be written (it said why on stderr).
inline constexpr int kExitUnsaved = 4;

// The running game: world, assets and store set up from options. Reports problems on stderr.
class App {
 public:
  App() = default;
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  // Ends the world, then the run (the sandbox ad network stops, what it still posted is dropped).
  ~App();
  // False (after printing why) when the content or the data directory cannot be used.
  bool Init(const CommonOptions& options, GameOptions game = {});
  rf::World& world() { return *world_; }
  GameAssets& assets() { return assets_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
  GameAssets assets_;
  std::optional<RunSetup> run_;
  std::unique_ptr<rf::World> world_;
};

// The player's store file in dataDir: SQLite on the desktop, a JSON file in the browser.
std::string PlayerStorePath(const std::string& dataDir);
// Opens (or starts) the player's store in dataDir; never nullptr (see the backends).
std::unique_ptr<rf::KeyValueBackend> OpenPlayerStore(const std::string& dataDir);
// Reads the player's store in dataDir without writing anything (nothing created, moved or switched).
rf::StoreRead ReadPlayerStore(const std::string& dataDir,
                              std::map<std::string, rf::StoreValue, std::less<>>& out, std::string& error);

// The variant's cohort name for a GameType value, or "" for none.
std::string VariantName(int gameId);

int RunTowerCommand(const CommonOptions& options, int level, bool json);
