#include "app/shots_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "app/content_dir.h"
#include "challenges/challenge_map_manager.h"
#include "core/base.h"
#include "core/mc.h"
#include "core/scene_ids.h"
#include "platform/device_language.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "screens/trophies_road_manager.h"
#include "screens/ui.h"
#include "state/saved_keys.h"

#if defined(RINGFALL_HAS_WINDOW) && !defined(__EMSCRIPTEN__)
#define RF_SHOTS 1
#include "platform/window/frame_scene.h"
#include "platform/window/image_check.h"
#include "platform/window/offscreen.h"
#include "platform/window/particles.h"
#include "platform/window/renderer.h"
#endif

CLI::App* AddShotsCommand(CLI::App& cli, ShotsCommandOptions& o) {
  CLI::App* shots = cli.add_subcommand(
      "shots", "Draw every screen off-screen (no display needed) and write DIR/<screen>.png");
  shots->add_option("dir", o.dir, "Folder for the pictures (made when missing)")->required();
  shots
      ->add_option("--compare", o.compare, "Compare each picture with REFDIR/<screen>.png and check contrast")
      ->check(CLI::ExistingDirectory);
  shots->add_option("--width", o.width, "Picture width in pixels")->check(CLI::Range(64, 4096));
  shots->add_option("--height", o.height, "Picture height in pixels")->check(CLI::Range(64, 4096));
  shots->add_option("--tolerance", o.tolerance, "Share of pixels that may differ from a reference")
      ->check(CLI::Range(0.0f, 1.0f));
  return shots;
}

#ifdef RF_SHOTS

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kChannelTolerance = 24;  // levels a channel may differ by before a pixel counts

// One screen: the level it is taken on, the cohort it needs (empty: the default game), what
// brings the screen up (run once, after the scene settled), and the frames it then runs before
// the picture. A picture of the map scene loads that scene instead and has no bringUp.
struct Shot {
  const char* name;
  int level;
  std::function<void(mc&, UI&)> bringUp;
  int frames;
  const char* cohort = "";
  bool map = false;
};

void Show(rf::GameObject* go) {
  if (go) go->SetActive(true);
}

std::vector<Shot> Shots() {
  return {
      {"start", 3, [](mc&, UI&) {}, 20},
      // The first level of a fresh store: the drag hint over the tower, apart from the call to play.
      {"start_first", 0, [](mc&, UI&) {}, 40},
      {"playing", 3,
       [](mc& ball, UI& ui) {
         ui.Play();
         ball.isGameStarted = true;
       },
       50},
      {"death", 3,
       [](mc& ball, UI& ui) {
         ui.Play();
         ball.Fail();
         // The offer as the player sees it with a video ready, its countdown two thirds run.
         Show(ui.reviveBlock.get());
         if (ui.filledImage) ui.filledImage->SetFillAmount(0.66f);
       },
       40},
      {"win", 3,
       [](mc& ball, UI& ui) {
         ui.Play();
         Show(ball.winMenu.get());
         if (ball.levelText) ball.levelText->text = LocalizationManager::Text("LEVEL_PASSED", "3");
       },
       45},
      {"wheel", 3,
       [](mc&, UI& ui) {
         ui.Play();
         ui.WheelofFortune();
       },
       75},
      // The prize won: its coins on their way from the plate to the counter, the number rolling.
      {"wheel_prize", 3,
       [](mc&, UI& ui) {
         ui.Play();
         ui.WheelofFortune();
         ui.Spin();
       },
       262},
      {"road", 2,
       [](mc& ball, UI& ui) {
         ui.Play();
         Show(ball.winMenu.get());
         if (ball.levelText) ball.levelText->text = LocalizationManager::Text("LEVEL_PASSED", "2");
         if (TrophiesRoadManager::instance) TrophiesRoadManager::instance->ShowBanner();
       },
       110},
      {"dialog", 3,
       [](mc&, UI& ui) {
         if (ui.popUp)
           ui.popUp->ShowPopUp(nullptr, LocalizationManager::Text("CHALLENGES"),
                               LocalizationManager::Text("TASK_PLATFORMS_DESCR", "30"), 0, 4, 250);
       },
       20},
      {"shop", 3, [](mc&, UI& ui) { ui.OpenShop(); }, 30},
      {"shop_scrolling", 3, [](mc&, UI& ui) { ui.OpenShop(); }, 30, "GAME_ACHIV_SKINS"},
      {"challenges", 3, [](mc&, UI& ui) { ui.OpenChallenges(); }, 30, "GAME_CHALLENGES"},
      // Stages passed, the current one with the ball landed on it, and locked ones below.
      {"map", 7, {}, 150, "", true},
  };
}

struct Checked {
  bool ok = true;
  float worstContrast = 99;
};

// Every label against its backdrop: an outlined label's glyphs sit on their outline, a plain one
// on the picture drawn without texts under its glyphs.
void CheckContrast(const char* shot, const rf::window::FrameScene& scene, rf::window::Renderer& r,
                   const rf::window::RgbImage& backdrop, float minimum, Checked& out) {
  for (const auto& tb : r.textBounds()) {
    const rf::window::UiItem& item = scene.ui[tb.item];
    if (!item.text || item.color.a < 0.5f) continue;  // fading out
    const rf::Text& t = *item.text;
    const bool outlined = t.outlineWidth * item.scale >= 1.0f && t.outlineColor.a >= 0.6f;
    const rf::Color behind = outlined ? t.outlineColor : rf::window::MeanColour(backdrop, tb.bounds);
    const float ratio = rf::window::ContrastRatio(item.color, behind);
    out.worstContrast = std::min(out.worstContrast, ratio);
    if (ratio < minimum) {
      out.ok = false;
      std::fprintf(
          stderr, "ringfall: shots: %s: the label \"%s\" has contrast %.2f:1 against %s (below %.1f:1)\n",
          shot, t.VisibleText().c_str(), ratio, outlined ? "its outline" : "what is behind it", minimum);
    }
  }
}

// Draws one picture into dir/name.png and, with --compare, checks it. False when it could not be
// drawn or failed a check (said on stderr); fatal is set when nothing more can be drawn.
bool TakeShot(const CommonOptions& commonIn, const ShotsCommandOptions& o, const Shot& shot,
              const char* language, const std::string& name, int width, int height,
              rf::window::Renderer& renderer, bool& fatal) {
  CommonOptions common = commonIn;
  if (*shot.cohort) common.cohort = shot.cohort;
  rf::SetDeviceLanguageOverride(rf::LanguageFromLocale(language));
  App app;
  if (!app.Init(common, {.physics = true, .ads = false})) return !(fatal = true);
  rf::Screen::SetSize(width, height);
  rf::Store::SetInt(Keys::currentLevel, shot.level);
  // The map is opened from a game scene, whose tower builder has read the level by then.
  Base::currentLevel = shot.level;
  rf::World& world = app.world();
  ChallengeMapManager::SetStartShowingFlag(false);  // the game scene itself, not the map before it
  if (!world.LoadSceneNow(shot.map ? kMapSceneIndex : kGameSceneIndex)) return !(fatal = true);
  rf::window::FrameScene scene;
  rf::window::ParticleField particles;
  const auto frame = [&] {
    world.Step(kStep);
    rf::window::BuildFrameScene(world, width, height, {-1, -1}, false, scene);
    particles.Update(scene.emitters, kStep);
  };
  for (int i = 0; i < 10; ++i) frame();  // the cover lifts, the tower settles
  if (!shot.map) {
    mc* ball = mc::Instance();
    UI* ui = UI::Instance();
    if (!ball || !ui) {
      std::fprintf(stderr, "ringfall: shots: %s: the game scene has no ball or screens\n", name.c_str());
      return !(fatal = true);
    }
    shot.bringUp(*ball, *ui);
  }
  for (int i = 0; i < shot.frames; ++i) frame();

  renderer.Render(scene, particles, width, height, nullptr, {});
  rf::window::RgbImage picture{width, height, {}};
  renderer.ReadRgb(width, height, picture.pixels);
  const std::string path = o.dir + "/" + name + ".png";
  if (!renderer.SaveScreenshot(path, width, height)) return !(fatal = true);
  std::printf("ringfall: shots: %s\n", path.c_str());
  if (o.compare.empty()) return true;

  Checked checked;
  renderer.SetTextsHidden(true);
  renderer.Render(scene, particles, width, height, nullptr, {});
  rf::window::RgbImage backdrop{width, height, {}};
  renderer.ReadRgb(width, height, backdrop.pixels);
  renderer.SetTextsHidden(false);
  CheckContrast(name.c_str(), scene, renderer, backdrop, o.minContrast, checked);

  const std::string refPath = o.compare + "/" + name + ".png";
  rf::window::RgbImage reference;
  if (!rf::window::LoadPngRgb(refPath, reference)) {
    std::fprintf(stderr,
                 "ringfall: shots: %s: no reference %s (look at %s; copy it there once it is right)\n",
                 name.c_str(), refPath.c_str(), path.c_str());
    return false;
  }
  const float share = rf::window::DifferentShare(picture, reference, kChannelTolerance);
  if (share > o.tolerance) {
    std::fprintf(
        stderr,
        "ringfall: shots: %s: %.1f %% of the pixels differ from %s (at most %.1f %%); look at %s and "
        "update the reference if the change is meant\n",
        name.c_str(), share * 100.0f, refPath.c_str(), o.tolerance * 100.0f, path.c_str());
    checked.ok = false;
  }
  std::printf("ringfall: shots: %s: %.2f %% of pixels differ, lowest label contrast %.1f:1\n", name.c_str(),
              share * 100.0f, checked.worstContrast);
  return checked.ok;
}

}  // namespace

int RunShotsCommand(const CommonOptions& commonIn, const ShotsCommandOptions& o) {
  CommonOptions common = commonIn;
  common.memoryStore = true;  // pictures never touch the player's saved state
  common.language.reset();    // each picture sets its own language
  if (!common.seed) common.seed = 1;
  std::error_code ec;
  std::filesystem::create_directories(o.dir, ec);
  if (ec) {
    std::fprintf(stderr, "ringfall: shots: cannot create %s: %s\n", o.dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Two languages in different scripts, and the shortest and the tallest phone shapes the game
  // lays out for (9:16 as asked, and 9:21 at the same width): a layout that only fits Latin
  // letters or one screen shape shows. One framebuffer of the taller size serves both.
  const int tallHeight = std::max(o.height, (o.width * 21 + 4) / 9);
  rf::window::OffscreenContext context;
  std::string error;
  if (!context.Open(o.width, tallHeight, error)) {
    std::fprintf(stderr, "ringfall: shots: %s; no pictures drawn\n", error.c_str());
    return 77;
  }
  rf::window::Renderer renderer;
  // Every program is linked here, drawn or not, so that a shader the screens never use still fails.
  if (!renderer.Init(error, ArtDirFor(common.contentDir)) || !renderer.LinkAll(error)) {
    std::fprintf(stderr, "ringfall: shots: %s\n", error.c_str());
    return 1;
  }
  renderer.SetTargetFramebuffer(context.framebuffer());
  const std::pair<const char*, const char*> languages[] = {{"en", ""}, {"ja", "_ja"}};
  const std::pair<int, const char*> heights[] = {{o.height, ""}, {tallHeight, "_tall"}};
  bool ok = true, fatal = false;
  for (const auto& [height, shape] : heights) {
    if (shape[0] && tallHeight == o.height) continue;  // asked for 9:21 or taller already
    for (const auto& [language, suffix] : languages)
      for (const Shot& shot : Shots()) {
        const std::string name = std::string(shot.name) + suffix + shape;
        ok = TakeShot(common, o, shot, language, name, o.width, height, renderer, fatal) && ok;
        if (fatal) {
          rf::SetDeviceLanguageOverride(std::nullopt);
          return 1;
        }
      }
  }
  rf::SetDeviceLanguageOverride(std::nullopt);
  return ok ? 0 : 1;
}

#else

int RunShotsCommand(const CommonOptions&, const ShotsCommandOptions&) {
  std::fprintf(stderr,
               "ringfall: this build draws no pictures off-screen (a desktop build with its window does)\n");
  return 77;
}

#endif
