// `ringfall play`: opens the window and runs the game scene in it until the window closes (or a
// frame / time limit), optionally writing a screenshot or printing the renderer's figures.
#include "app/play_command.h"

#include "app/content_dir.h"
#include "app/program_code.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/cli_checks.h"
#include "challenges/challenge_map_manager.h"
#include "challenges/challenge_map_scene.h"
#include "core/base.h"
#include "core/mc.h"
#include "state/saved_keys.h"

#ifdef RINGFALL_HAS_WINDOW
#include "ads/orv_game_play.h"
#include "ads/orv_main_menu.h"
#include "ads/orv_mediation_wrapper.h"
#include "platform/window/game_window.h"
#include "platform/window/image_check.h"
#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "screens/ui.h"
#include "skins/skin_choose.h"
#include "skins/skin_manager.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/web/page_state.h"
#endif

CLI::App* AddPlayCommand(CLI::App& cli, PlayCommandOptions& o) {
  CLI::App* play =
      cli.add_subcommand("play", "Play in a window (xvfb-run gives one when there is no display)");
  play->add_option("--width", o.width, "Window width in screen coordinates")->check(CLI::Range(64, 16384));
  play->add_option("--height", o.height, "Window height in screen coordinates")->check(CLI::Range(64, 16384));
  play->add_flag("--fullscreen", o.fullscreen, "Full screen on the primary monitor");
  play->add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
  play->add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  play->add_option("--seconds", o.seconds, "Stop after this many seconds")
      ->check(FiniteNumber())
      ->check(CLI::NonNegativeNumber);
  play->add_option("--level", o.level, "Level index to play (stored as the player's level)")
      ->check(CLI::NonNegativeNumber);
  play->add_flag("--bench", o.bench,
                 "Print the renderer's figures (no vsync; 300 frames of level 90 unless set)");
  play->add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
  play->add_flag("--overlay", o.overlay, "Show the frame-time overlay from the start (F3 toggles it)");
  play->add_flag("--start-run", o.startRun,
                 "Start the run at once, as if the player had started it (from the map too, when it is due)");
  play->add_flag("--skip-map", o.skipMap,
                 "Open the game scene even when the challenge map is due (clears the map flag, as starting "
                 "a stage does)");
  play->add_option("--fixed-step", o.fixedStep, "Advance the game by this many seconds every frame")
      ->check(FiniteNumber())
      ->check(CLI::Range(0.0, 10.0));
  play->add_option("--show-ad", o.showAd,
                   "Show a sandbox full-screen ad as soon as one is loaded (to see and try the test-ad card)")
      ->check(CLI::IsMember({"interstitial", "rewarded"}));
  play->add_option("--skins", o.skins, "Ball, splash and column skin to store before playing, e.g. 5,14,13")
      ->expected(3)
      ->delimiter(',');
  play->add_option("--open-shop", o.openShop, "Open the shop at start on this tab")
      ->check(CLI::IsMember({"balls", "splashes", "columns"}));
  play->add_flag("--dev-panel", o.devPanel, "Show the ad test panel from the start (F2 toggles it)");
  play->add_flag("--whole-frames", o.wholeFrames,
                 "Draw every frame whole, not only what changed (the same pictures, slower; for comparing)");
  play->add_flag(
      "--check-kept-frames", o.checkKeptFrames,
      "Draw the last frame whole again and compare it with the frame as drawn (exit 1 if they differ)");
  play->add_option("--sound", o.sound,
                   "Turn the game's sound switch on or off (stored like the player's choice)")
      ->check(CLI::IsMember({"on", "off"}));
  return play;
}

#ifdef RINGFALL_HAS_WINDOW

namespace {

// Turns the open shop to the named tab (the scrolling shop's pages in its variant).
void OpenShopTab(const std::string& tab) {
  UI* ui = UI::Instance();
  if (!ui) return;
  if (tab == "splashes" && ui->scrollingSkinShop && ui->scrollingSkinShop->activeSelf())
    ui->OpenScrollingShop(false);
  SkinChoose* tabs = ui->ShopUINew ? ui->ShopUINew->GetComponent<SkinChoose>() : nullptr;
  if (!tabs || !ui->ShopUINew->activeSelf()) return;
  if (tab == "splashes") tabs->OpenPlatforms();
  if (tab == "columns") tabs->OpenBranches();
}

// The colours the tower's layers are drawn in: the main and mid colours of the first piece below
// the starting platform (or of the starting platform).
std::vector<rf::Color> TowerColours() {
  std::vector<rf::Color> out;
  const Base* base = Base::Instance();
  if (!base) return out;
  for (size_t i = base->platforms.size() > 1 ? 1 : 0; i < base->platforms.size() && out.empty(); ++i) {
    const rf::GameObject* layer = base->platforms[i].get();
    const auto* renderer = layer ? layer->GetComponentInChildren<rf::MeshRenderer>(true) : nullptr;
    if (!renderer || !renderer->sharedMaterial) continue;
    for (const char* name : {"_ColorMain", "_MidColor"})
      if (renderer->sharedMaterial->HasProperty(name))
        out.push_back(renderer->sharedMaterial->GetColor(name));
  }
  return out;
}

// What the sandbox ads SDK shows now, as the window draws it.
rf::window::AdOverlayState AdOverlayFromSdk() {
  const rf::ads::AdDisplaySnapshot shown = rf::ads::AdDisplay::Snapshot();
  rf::window::AdOverlayState out;
  out.fullScreenShown = shown.fullScreen != rf::ads::FullScreenKind::None;
  out.fullScreenTitle = shown.title;
  out.secondsLeft = static_cast<float>(shown.msLeft) / 1000.0f;
  out.closable = shown.closable;
  for (const rf::ads::ShownBanner& b : shown.banners) {
    rf::window::AdBannerStrip strip;
    strip.positionCode = b.positionCode;
    strip.x = b.x;
    strip.y = b.y;
    // A smart banner spans whatever width the window has.
    strip.widthPx = b.size.IsFullWidth() ? 0.0f : b.widthPx;
    strip.heightPx = b.heightPx;
    strip.label = "Test banner " + b.size.ToString();
    out.banners.push_back(std::move(strip));
  }
  return out;
}

// The ad test panels as the window's developer panel: Orv_MainMenu alone in a "MainScene", and
// Orv_GamePlay over the game. "GameScene" stands for the game's own scene: loading it loads that.
constexpr int kDevMainSceneIndex = 100;
constexpr int kDevGameSceneIndex = 101;
constexpr const char* kDevMainSceneName = "MainScene";
constexpr const char* kDevGameSceneName = "GameScene";

class DevPanels {
 public:
  explicit DevPanels(rf::World& world) : world_(world) {}

  // The panel of the scene now showing, made when missing; null where there is none.
  const rf::DevPanelState* Current() {
    if (!registered_) {
      world_.RegisterScene(kDevMainSceneIndex, kDevMainSceneName,
                           [](rf::World& w) { w.Create("Orv_MainMenu")->AddComponent<Orv_MainMenu>(); });
      world_.RegisterScene(kDevGameSceneIndex, kDevGameSceneName, [](rf::World&) {});
      registered_ = true;
    }
    if (Orv_MainMenu* menu = world_.FindObjectOfType<Orv_MainMenu>()) {
      if (menu->frame.buttons.empty()) menu->frame = menu->BuildFrame();
      return &menu->frame;
    }
    Orv_GamePlay* play = world_.FindObjectOfType<Orv_GamePlay>();
    if (!play && world_.ActiveScene().buildIndex == kGameSceneIndex)
      play = world_.Create("Orv_GamePlay")->AddComponent<Orv_GamePlay>();
    if (!play) return nullptr;
    if (play->frame.buttons.empty()) play->frame = play->BuildFrame();
    return &play->frame;
  }

  rf::DevPanelState State() {
    const rf::DevPanelState* f = Current();
    return f ? *f : rf::DevPanelState{};
  }

  void Press(const std::string& caption) {
    std::string shown = caption;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    const rf::DevPanelState* f = Current();
    if (f && f->Press(caption)) {
      std::printf("ringfall: panel button \"%s\"\n", shown.c_str());
      std::fflush(stdout);
    }
  }

  void Scroll(float pixels) {
    if (Orv_MainMenu* menu = world_.FindObjectOfType<Orv_MainMenu>()) menu->scrollPosition += pixels;
  }

  // "GameScene" has nothing of its own: once it is active, the game's scene replaces it.
  void AfterStep() {
    if (registered_ && world_.ActiveScene().name == kDevGameSceneName) world_.LoadSceneNow(kGameSceneIndex);
  }

 private:
  rf::World& world_;
  bool registered_ = false;
};

#ifdef __EMSCRIPTEN__
// What the page's scripts may read (Module.ringfall): the tower's turn, the run, and where the play
// button is (fractions of the canvas from its top-left corner; -1 while it is not shown).
void PublishToPage(int frame, float turn, float largestTurn) {
  namespace web = rf::window::web;
  if (frame == 1) web::PublishTime("firstFrameMs");
  web::PublishValue("frame", frame);
  web::PublishValue("turn", turn);
  web::PublishValue("largestTurn", largestTurn);
  web::PublishValue("level", rf::Store::GetInt(Keys::currentLevel, 0));
  web::PublishValue("coins", rf::Store::GetInt(Keys::currency, 0));
  web::PublishValue("sound", rf::Store::GetInt(Keys::soundsOn, 1));
  const mc* ball = mc::Instance();
  web::PublishValue("started", ball && ball->isGameStarted ? 1 : 0);
  web::PublishValue("alive", ball && ball->isActive ? 1 : 0);
  web::PublishValue("layer", ball ? ball->currentPlatformId : 0);
  if (frame % 10 != 1) return;  // the button is looked up now and then: it is a walk of the scene
  double playX = -1, playY = -1;
  for (rf::Button* b : rf::World::Current().FindObjectsOfType<rf::Button>()) {
    if (b->gameObject()->name != "play" || !b->interactable || !b->isActiveAndEnabled()) continue;
    if (auto* rect = b->gameObject()->GetComponent<rf::RectTransform>()) {
      const glm::vec2 c = rf::ScreenRectOf(*rect).center();
      playX = c.x / std::max(1, rf::Screen::Width());
      playY = 1.0 - c.y / std::max(1, rf::Screen::Height());
    }
  }
  web::PublishValue("playX", playX);
  web::PublishValue("playY", playY);
  // The tower's colours as 0xRRGGBB, for a test that looks for them in a screenshot.
  const std::vector<rf::Color> colours = TowerColours();
  const char* names[] = {"towerColour0", "towerColour1"};
  for (size_t i = 0; i < colours.size() && i < 2; ++i) {
    const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    web::PublishValue(names[i], byte(colours[i].r) << 16 | byte(colours[i].g) << 8 | byte(colours[i].b));
  }
}
#endif

// Everything a play run keeps, on the heap: in the browser the frames run after the stack of
// RunPlayCommand (and of main) is gone.
struct PlaySession {
  PlayCommandOptions o;
  App app;
  rf::window::GameWindow window;  // after app: closed before the world goes
  std::optional<DevPanels> panels;
  // The tower's turn, watched through the game's own state (tests drag and read it back).
  float maxTurn = 0, lastTurn = 0;
  bool started = false;
  bool adAsked = false;
  double setupMs = 0;
  int result = 0;
};

}  // namespace

int RunPlayCommand(const CommonOptions& common, const PlayCommandOptions& o) {
  const auto start = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  rf::window::web::PublishTime("mainMs");  // the page's start-up split: download and compile before this
#endif
#ifdef __GLIBC__
  // glibc raises its mmap threshold to the largest block freed so far, up to 32 MB: after the
  // start-up's big transient blocks (pictures, the driver's set-up) every later one up to that size
  // lands in the heap, which then keeps the holes between them. Fixed at its starting 128 KB, large
  // blocks go back to the system when freed (1.2-1.6 MB lower at level 90); the driver's blocks
  // per frame are smaller, so frames make no more system calls than before.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  auto owned = std::make_unique<PlaySession>();
  PlaySession& s = *owned;
  s.o = o;
  CommonOptions withLog = common;
  withLog.logFile = true;
  if (!s.app.Init(withLog)) return 1;
  const bool bench = s.o.bench;
  if (s.o.level >= 0 || bench) rf::Store::SetInt(Keys::currentLevel, s.o.level >= 0 ? s.o.level : 90);
  if (!s.o.sound.empty()) rf::Store::SetInt(Keys::soundsOn, s.o.sound == "on" ? 1 : 0);
  if (s.o.skins.size() == 3) {
    rf::Store::SetInt(Keys::currentSkin, s.o.skins[0]);
    rf::Store::SetInt(Keys::currentSkinPlatform, s.o.skins[1]);
    rf::Store::SetInt(Keys::currentSkinColumn, s.o.skins[2]);
  }

  rf::window::PlayOptions w;
  w.width = s.o.width;
  w.height = s.o.height;
  w.fullscreen = s.o.fullscreen;
  w.vsync = !(s.o.noVsync || bench);
  w.frames = bench && s.o.frames == 0 && s.o.seconds == 0 ? 300 : s.o.frames;
  w.seconds = s.o.seconds;
  w.fixedStep = s.o.fixedStep > 0 ? s.o.fixedStep : (bench ? 1.0 / 60 : 0);
  w.screenshot = s.o.screenshot;
  w.debugOverlay = s.o.overlay;
  w.devPanel = s.o.devPanel;
  w.wholeFrames = s.o.wholeFrames;
  w.checkKeptFrames = s.o.checkKeptFrames;
  w.beforeRendererSetUp = [] { ReleaseProgramCode(); };  // what making the GL context ran
  w.honourTargetFrameRate = !bench;
  w.artDir = ArtDirFor(common.contentDir);
  std::string error;
  s.setupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
#ifdef __EMSCRIPTEN__
  rf::window::web::PublishTime("setupMs");
#endif
  // What reading the content and the store ran is not needed again; released now, it does not stand
  // under the window's set-up, where the peak is reached.
  ReleaseProgramCode();
  if (!s.window.Open(w, error)) {
    std::fprintf(stderr, "ringfall: %s\n", error.c_str());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  rf::window::web::PublishTime("windowMs");
#endif
  if (!s.window.figures().sound) std::fprintf(stderr, "ringfall: no sound device; sound is off\n");
  // The card's close control closes the ad as the player would; the game hears it from the SDK.
  s.window.SetAdOverlay(AdOverlayFromSdk, [] { rf::ads::AdDisplay::CloseFullScreen(); });
  s.panels.emplace(s.app.world());
  s.window.SetDevPanel([&s] { return s.panels->State(); },
                       [&s](const std::string& caption) { s.panels->Press(caption); },
                       [&s](float pixels) { s.panels->Scroll(pixels); });
  if (s.o.skipMap || s.o.startRun) ChallengeMapManager::SetStartShowingFlag(false);
  if (!s.app.world().LoadSceneNow(kGameSceneIndex)) return 1;
#ifdef __EMSCRIPTEN__
  rf::window::web::PublishTime("sceneMs");
#endif

  s.window.SetFrameHook([&s](int frame) {
    rf::ads::Network::Pump();  // the SDK's events, where it has no thread of its own
    s.panels->AfterStep();
    mc* ball = mc::Instance();
    if (s.o.startRun && !s.started && ball) {
      ball->isGameStarted = true;
      s.started = true;
    }
    // Ready once the first frame has run (the run started, if asked): input from now on reaches a
    // playing game, however long the window took to show its first picture.
    if (frame == 1) {
      std::printf("ringfall: ready\n");
      std::fflush(stdout);
    }
    // The shop opens, starts its screens, then turns to the tab.
    if (!s.o.openShop.empty() && frame == 2 && UI::Instance()) UI::Instance()->OpenShop();
    if (!s.o.openShop.empty() && frame == 4) OpenShopTab(s.o.openShop);
    // Asked now and then: an unready question starts another load.
    const bool askAd = !s.adAsked && !s.o.showAd.empty() && frame % 15 == 0;
    if (askAd && s.o.showAd == "interstitial" && Orv_MediationWrapper::isInterReady()) {
      Orv_MediationWrapper::ShowInterstitial([] {});
      s.adAsked = true;
    } else if (askAd && s.o.showAd == "rewarded" && Orv_MediationWrapper::isRewardReady()) {
      Orv_MediationWrapper::ShowReward([] {}, [] {});
      s.adAsked = true;
    }
    if (const Base* base = Base::Instance()) {
      s.lastTurn = base->currentAngle;
      s.maxTurn = std::max(s.maxTurn, std::fabs(s.lastTurn));
    }
#ifdef __EMSCRIPTEN__
    PublishToPage(frame, s.lastTurn, s.maxTurn);
#endif
  });
#ifdef __EMSCRIPTEN__
  std::printf(
      "ringfall: the developer panels (Dear ImGui) are left out of the browser build: Debian ships no Dear "
      "ImGui sources to compile for it\n");
#endif
#ifdef __EMSCRIPTEN__
  owned.release();  // the page's frames use it until the tab closes
#endif
  ReleaseProgramCode();  // what only the set-up ran: the scene's load, the driver's shader compiler
  // In the browser RunThen never returns: the page runs the frames and this stack stays alive.
  s.window.RunThen(s.app.world(), [&s, bench](int status) {
    s.result = status;
    std::printf("ringfall: tower turn %.1f degrees (largest %.1f)\n", s.lastTurn, s.maxTurn);
    if (const SkinManager* skins = SkinManager::Instance())
      std::printf("ringfall: skins shown: ball %d, splash %d, column %d\n", skins->currentSkin,
                  skins->currentSkinPlatform, skins->currentSkinColumn);
    const rf::window::PlayFigures& drawn = s.window.figures();
    std::printf("ringfall: pictures drawn: %d meshes, %d sprites, %d interface\n", drawn.pictureMeshes,
                drawn.pictureSprites, drawn.pictureImages);
    std::printf("ringfall: scene %s\n", rf::SceneManager::GetActiveScene().name.c_str());
    std::fflush(stdout);
    if (status == 0 && !s.o.screenshot.empty()) {
      rf::window::ImageColours seen;
      const std::vector<rf::Color> tower = TowerColours();
      if (rf::window::MeasurePng(s.o.screenshot, tower, 0.04f, seen)) {
        float share = 0;
        for (float part : seen.shares) share += part;
        std::printf("ringfall: screenshot shows %d colours, %.1f %% in the tower's colours\n",
                    seen.distinctColours, share * 100.0f);
      }
      if (rf::SceneManager::GetActiveScene().buildIndex == kMapSceneIndex &&
          rf::window::MeasurePng(s.o.screenshot, {kMapSkyColor}, 0.04f, seen))
        std::printf("ringfall: screenshot shows %.1f %% in the map's sky colour\n", seen.shares[0] * 100.0f);
      // The panel's corner label is the one thing drawn in its exact colour.
      if (s.o.devPanel &&
          rf::window::MeasurePng(s.o.screenshot, {rf::DevPanelState{}.labelColor}, 0.04f, seen))
        std::printf("ringfall: screenshot shows %.2f %% in the panel's label colour\n",
                    seen.shares[0] * 100.0f);
    }
    if (bench) {
      const rf::window::PlayFigures& f = s.window.figures();
      std::printf("renderer: %s\n", f.renderer.c_str());
      std::printf(
          "first frame: %.1f ms after the command started (content and store %.1f ms, window to frame "
          "%.1f "
          "ms)\n",
          s.setupMs + f.firstFrameMs, s.setupMs, f.firstFrameMs);
      std::printf(
          "  of that: window and GL context %.1f ms, renderer set-up %.1f ms, sound %.1f ms, first frame "
          "%.1f "
          "ms\n",
          f.windowMs, f.rendererMs, f.soundMs, f.firstRenderMs);
      std::printf("frames: %d in %.2f s: %.1f frames/s\n", f.frames, f.seconds,
                  f.frames / std::max(f.seconds, 1e-9));
      if (f.settledFrames > 0)
        std::printf("  after the level's start (frames %d to %d): %d in %.2f s: %.1f frames/s\n",
                    rf::window::PlayFigures::kStartFrames + 1, f.frames, f.settledFrames, f.settledSeconds,
                    f.settledFrames / std::max(f.settledSeconds, 1e-9));
      std::printf(
          "renderer cpu per frame: own work %.3f ms (scene walk %.3f + packing and text %.3f); GL calls %.3f "
          "ms "
          "(llvmpipe does vertex work inside them); total %.3f ms, worst %.3f ms, first frame %.1f ms\n",
          f.walkMs + f.prepareMs, f.walkMs, f.prepareMs, f.submitMs - f.prepareMs, f.walkMs + f.submitMs,
          f.maxRenderMs, f.firstRenderMs);
      std::printf("draw calls: %d, instances %d, triangles %ld\n", f.drawCalls, f.instances, f.triangles);
      std::printf("redrawn per frame: %.1f %% of the screen (the rest kept from the frame before)\n",
                  100.0 * f.redrawnShare);
      std::printf("peak resident memory: %.1f MB (%.1f MB once the window was open)\n",
                  static_cast<double>(f.peakRssKb) / 1024.0, static_cast<double>(f.openRssKb) / 1024.0);
      if (f.anonRssKb > 0)
        std::printf("resident at the end: %.1f MB anonymous, %.1f MB from files; C heap in use %.1f MB\n",
                    static_cast<double>(f.anonRssKb) / 1024.0, static_cast<double>(f.fileRssKb) / 1024.0,
                    static_cast<double>(f.heapKb) / 1024.0);
      std::printf("sound: %s\n", f.sound ? "on" : "off");
    }
    if (s.window.figures().sound) std::printf("ringfall: sound plays %d\n", s.window.figures().soundPlays);
    std::fflush(stdout);
  });
  // The store said what failed when it failed; the exit status tells scripts.
  rf::Store::Flush();
  if (s.result == 0 && rf::Store::Failing()) return kExitUnsaved;
  return s.result;
}

#else

int RunPlayCommand(const CommonOptions&, const PlayCommandOptions&) {
  std::fprintf(stderr, "ringfall: this build has no window (configure with -DRINGFALL_WINDOW=ON)\n");
  return 1;
}

#endif
