// `ringfall tower`: builds the game scene headless and prints the level's tower.
#include <algorithm>
#include <cstdio>
#include <map>
#include <variant>

#include <fmt/format.h>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "core/base.h"
#include "core/mc.h"
#include "platform/data_dir.h"
#include "platform/log.h"
#include "state/saved_keys.h"

namespace {

// Turn about the vertical axis with the upper half of the circle made negative: 270 becomes -90,
// while 180 stays 180.
float Yaw(const rf::Transform& t) {
  float y = t.localEulerAngles().y;
  return y > 180 ? y - 360 : y;
}

// Flattens the built scene into the JSON that both output forms start from. PrintText reads these
// keys by name, so a renamed key must change there too.
nlohmann::json Describe(const Base& base, const mc& ball) {
  nlohmann::json layers = nlohmann::json::array();
  for (size_t i = 0; i < base.platforms.size(); ++i) {
    const rf::GameObject* layer = base.platforms[i].get();
    // Empty slots are left out but still counted, so the printed indexes can have gaps and match
    // positions in base.platforms.
    if (!layer) continue;
    const std::string& name = layer->name;
    // A layer named "a/b" gives group "a" and template "b", split at the first slash; a name
    // without one serves as both.
    const auto slash = name.find('/');
    std::string group = slash == std::string::npos ? name : name.substr(0, slash);
    std::string tmpl = slash == std::string::npos ? name : name.substr(slash + 1);
    // The first platform is reported as the start whatever its name says; its template still comes
    // from the name.
    if (i == 0) group = "start";
    layers.push_back({{"index", i},
                      {"group", group},
                      {"template", tmpl},
                      {"y", layer->transform.position().y},
                      {"turn", Yaw(layer->transform)}});
  }
  nlohmann::json boosts = nlohmann::json::array();
  for (const rf::Transform* child : base.transform().children())
    if (child->gameObject()->CompareTag("Boost"))
      boosts.push_back({{"y", child->position().y}, {"turn", Yaw(*child)}});
  nlohmann::json out = {{"variant", VariantName(ball.gameId)},
                        {"gameId", static_cast<int>(ball.gameId)},
                        {"level", Base::currentLevel},
                        {"bonus", base.isRewardLevel},
                        {"layers", layers},
                        {"boosts", boosts},
                        {"finishY", base.finishCoordY}};
  // "column" is the one optional key, which is why PrintText asks for it with contains.
  if (base.mainBranch) {
    const rf::Transform& col = base.mainBranch->transform;
    out["column"] = {{"y", col.position().y}, {"scaleY", col.localScale.y}};
  }
  return out;
}

// Reading an absent key through operator[] on a const json is undefined, so Describe must set each
// key used here without a check.
void PrintText(const nlohmann::json& t) {
  std::printf("Variant %s (%d), level index %d%s\n", t["variant"].get<std::string>().c_str(),
              t["gameId"].get<int>(), t["level"].get<int>(), t["bonus"].get<bool>() ? ", bonus level" : "");
  std::printf("%5s  %-12s %-16s %9s %8s\n", "layer", "group", "template", "height", "turn");
  for (const auto& l : t["layers"])
    std::printf("%5d  %-12s %-16s %9.1f %8.1f\n", l["index"].get<int>(),
                l["group"].get<std::string>().c_str(), l["template"].get<std::string>().c_str(),
                l["y"].get<double>(), l["turn"].get<double>());
  for (const auto& b : t["boosts"])
    std::printf("boost at height %.1f, turn %.1f\n", b["y"].get<double>(), b["turn"].get<double>());
  std::printf("finish height %.1f\n", t["finishY"].get<double>());
  if (t.contains("column"))
    std::printf("column at height %.1f, scale %.2f\n", t["column"]["y"].get<double>(),
                t["column"]["scaleY"].get<double>());
}

}  // namespace

// A negative level means the player's saved one, or 0 when none can be read. Returns 1 when the
// app cannot start or the scene has no tower, otherwise 0.
int RunTowerCommand(const CommonOptions& options, int level, bool json) {
  // The player's level and cohort are read, never written: the tower is built on a copy.
  int storedLevel = 0;
  std::optional<std::string> storedCohort;
  const std::string dataDir = options.dataDir.empty() ? rf::DefaultDataDir() : options.dataDir;
  const std::string storePath = PlayerStorePath(dataDir);
  // Without a data directory there is nothing to read, and the defaults of level 0 and no cohort
  // stand.
  if (!dataDir.empty()) {
    std::map<std::string, rf::StoreValue, std::less<>> saved;
    std::string why;
    switch (ReadPlayerStore(dataDir, saved, why)) {
      // Having no saved state is ordinary, so it gets no warning.
      case rf::StoreRead::Missing:
        break;
      case rf::StoreRead::Failed:
        // Only the default level is lost: the tower is still built and printed.
        rf::Debug::LogWarning(fmt::format("Saved state \"{}\" cannot be read ({}); using level 0{}",
                                          storePath, why, options.cohort ? "" : " and no cohort"));
        break;
      case rf::StoreRead::Read:
        // The type is tested first because std::get throws on another alternative. A negative
        // saved level is raised to 0.
        if (const auto it = saved.find(Keys::currentLevel);
            it != saved.end() && std::holds_alternative<int32_t>(it->second))
          storedLevel = std::max(0, std::get<int32_t>(it->second));
        if (const auto it = saved.find(Keys::Halcyra_Cohort);
            it != saved.end() && std::holds_alternative<std::string>(it->second))
          storedCohort = std::get<std::string>(it->second);
        break;
    }
  }
  CommonOptions copy = options;
  copy.memoryStore = true;
  App app;
  if (!app.Init(copy, {.physics = false, .ads = false})) return 1;
  // These values go in after Init, which sets up the app, and before LoadSceneNow, so that they
  // are in place when the scene is built.
  rf::Store::SetInt(Keys::currentLevel, level >= 0 ? level : storedLevel);
  rf::Store::SetInt(Keys::MapFlag, 0);  // the level's tower, not the challenge map
  // A cohort given in the options wins over the saved one.
  if (!options.cohort && storedCohort) rf::Store::SetString(Keys::Halcyra_Cohort, *storedCohort);
  app.world().LoadSceneNow(kGameSceneIndex);
  const Base* base = Base::Instance();
  const mc* ball = mc::Instance();
  if (!base || !ball) {
    std::fprintf(stderr, "ringfall: the game scene has no tower\n");
    return 1;
  }
  const nlohmann::json tower = Describe(*base, *ball);
  if (json) {
    std::cout << tower.dump(2) << '\n';
  } else {
    PrintText(tower);
  }
  return 0;
}
