#include "platform/window/game_window.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fmt/format.h>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render_target.h"
#include "platform/time.h"
#include "platform/window/dev_panel.h"
#include "platform/window/frame_scene.h"
#include "platform/window/image_check.h"
#include "platform/window/main_loop.h"
#include "platform/window/particles.h"
#include "platform/window/pointer_latch.h"
#include "platform/window/renderer.h"
#include "platform/window/sound.h"
#ifndef __EMSCRIPTEN__
#include "platform/window/sub_buffer_present.h"
#endif
#include "platform/world.h"

#ifdef __EMSCRIPTEN__
#include "platform/window/web/canvas.h"
#include "platform/window/web/pointer.h"
#endif

namespace rf::window {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string& LastGlfwError() {
  static std::string text;
  return text;
}

Key KeyFromGlfw(int k) {
  if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
  if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - GLFW_KEY_0));
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
  switch (k) {
    case GLFW_KEY_SPACE:
      return Key::Space;
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    case GLFW_KEY_ENTER:
      return Key::Enter;
    case GLFW_KEY_TAB:
      return Key::Tab;
    case GLFW_KEY_BACKSPACE:
      return Key::Backspace;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

long CurrentRssKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// "RssAnon" and "RssFile" of /proc/self/status, in kB (0 where there is none).
void RssSplitKb(long& anon, long& file) {
  anon = file = 0;
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    std::sscanf(line, "RssAnon: %ld", &anon);
    std::sscanf(line, "RssFile: %ld", &file);
  }
  std::fclose(f);
}

long HeapInUseKb() {
#ifdef __GLIBC__
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
  return 0;
#endif
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

struct GameWindow::Impl {
  PlayOptions options;
  GLFWwindow* window = nullptr;
  std::unique_ptr<Renderer> renderer;
#ifndef __EMSCRIPTEN__
  SubBufferPresent present;  // active: frames are shown by copying what changed, never swapped
  bool exposed = false;      // the window asks to be shown again whole (uncovered, restored)
  // The frame drawn last, to be shown once the next is prepared: where, at which window size.
  bool pending = false;
  PixelRect pendingRect;
  int pendingWidth = 0, pendingHeight = 0;
#endif
  Sound sound;
  ParticleField particles;
  FrameScene scene;
  FrameScene targetScene;  // the scene seen from a render target's camera
  AdOverlaySource adSource;
  AdOverlayLayout adLayout;  // as last drawn: its hits answer this frame's press
  AdCloseHandler adClose;
  DevPanelSource panelSource;
  DevPanelPressHandler panelPress;
  DevPanelScrollHandler panelScroll;
  std::unique_ptr<DevPanel> panel;  // made the first time the panel is shown
  bool panelShown = false;
  bool panelFailed = false;
  float wheel = 0;  // wheel steps since the last frame
  std::function<void(int)> frameHook;
  Clock::time_point openStart;
  int fbWidth = 0, fbHeight = 0;
  // The device as the callbacks see it; copied into the game's feed unless an ad card has it.
  PointerLatch pointer;
  PointerLatch::View view;  // the pointer as this frame sees it
  bool overlay = false;
  bool upsideDown = false;
  bool glfwUp = false;
  // The frame loop's state between frames (the browser calls Frame from its animation frames).
  World* world = nullptr;
  Clock::time_point last, loopStart;
  Clock::time_point settled;  // the end of frame PlayFigures::kStartFrames
  double walkTotal = 0, submitTotal = 0, prepareTotal = 0, redrawnTotal = 0, frameMs = 0;
  bool cardHadPointer = false;
  bool wasDown = false, panelHasPointer = false;
  int frame = 0;
  int status = 0;
  std::vector<std::string> debugLines;

  ~Impl() {
    RenderTargets::SetBackend(std::nullopt);
    panel.reset();  // GL objects of both go while the context is current
    renderer.reset();
    if (window) glfwDestroyWindow(window);
    if (glfwUp) glfwTerminate();
  }

  static Impl& Of(GLFWwindow* w) {
    return *static_cast<Impl*>(glfwGetWindowUserPointer(w));
  }
#ifndef __EMSCRIPTEN__
  // Copies rect of the back buffer to the window. Refused (the window changed size under it), the
  // next frame is drawn and shown whole.
  void Show(const PixelRect& rect) {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    if (!present.Present(std::span<const PixelRect>(&rect, 1), std::min(width, fbWidth),
                         std::min(height, fbHeight))) {
      renderer->ForgetFrame();
      exposed = true;
    }
  }
#endif

  void SetPointer(double x, double y) {
    // Window coordinates (top-left origin) to framebuffer pixels with the origin bottom-left.
    double ww = 0, wh = 0;
#ifdef __EMSCRIPTEN__
    web::CanvasCssSize(ww, wh);
#else
    int iw = 0, ih = 0;
    glfwGetWindowSize(window, &iw, &ih);
    ww = iw, wh = ih;
#endif
    const double sx = ww > 0 ? static_cast<double>(fbWidth) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fbHeight) / wh : 1.0;
    pointer.Move({static_cast<float>(x * sx), static_cast<float>(fbHeight - y * sy)},
                 {static_cast<float>(x), static_cast<float>(y)});
  }

  void InstallCallbacks() {
    glfwSetWindowUserPointer(window, this);
#ifdef __EMSCRIPTEN__
    // The page's mouse and touch events, in CSS pixels; the canvas size is followed every frame.
    web::InstallPointer([this](bool down, double x, double y) {
      SetPointer(x, y);
      if (down)
        pointer.Press();
      else
        pointer.Release();
    });
#else
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { Of(w).SetPointer(x, y); });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
      if (button != GLFW_MOUSE_BUTTON_LEFT) return;
      // Where the pointer is comes from the move events, in their order: asking the system now
      // would give where it is after every event still queued (a whole drag, on a slow frame).
      Impl& self = Of(w);
      if (action == GLFW_PRESS)
        self.pointer.Press();
      else
        self.pointer.Release();
    });
#endif
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
      Impl& self = Of(w);
      if (action == GLFW_PRESS && key == kDebugOverlayKey) self.overlay = !self.overlay;
      if (action == GLFW_PRESS && key == kUpsideDownKey) self.upsideDown = !self.upsideDown;
      if (action == GLFW_PRESS && key == kDevPanelKey) self.panelShown = !self.panelShown;
      const Key k = KeyFromGlfw(key);
      if (k != Key::None && action != GLFW_REPEAT)
        Input::Feed().keys[static_cast<int>(k)] = action == GLFW_PRESS;
    });
    glfwSetScrollCallback(window,
                          [](GLFWwindow* w, double, double dy) { Of(w).wheel += static_cast<float>(dy); });
#ifndef __EMSCRIPTEN__
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
      Impl& self = Of(w);
      if (width <= 0 || height <= 0) return;  // minimised: keep the last size
      self.fbWidth = width;
      self.fbHeight = height;
      Screen::SetSize(width, height);
    });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { Of(w).exposed = true; });
#endif
  }
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}
GameWindow::~GameWindow() = default;

bool GameWindow::Open(const PlayOptions& options, std::string& error) {
  Impl& m = *impl_;
  m.options = options;
  m.openStart = Clock::now();
  m.overlay = options.debugOverlay;
  m.panelShown = options.devPanel;
  glfwSetErrorCallback([](int, const char* text) { LastGlfwError() = text ? text : ""; });
  if (!glfwInit()) {
    error = "cannot open a window (" + LastGlfwError() + "); under no display run it through xvfb-run";
    return false;
  }
  m.glfwUp = true;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  // No alpha: nothing draws with it, a software rasteriser then keeps and blends fewer bits a pixel,
  // and in a browser the page composites the canvas without blending, so the blended interface
  // cannot leave the frame see-through onto the page's background. A stencil only on the desktop,
  // where frames redraw what changed through it (it shares the depth buffer's 32 bits a pixel).
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
#ifdef __EMSCRIPTEN__
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
#else
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
#endif
  GLFWmonitor* monitor = nullptr;
  int width = std::max(1, options.width), height = std::max(1, options.height);
  if (options.fullscreen) {
    monitor = glfwGetPrimaryMonitor();
    if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
      width = mode->width;
      height = mode->height;
    }
  }
  m.window = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
  if (!m.window) {
    error = "cannot create an OpenGL ES 3.0 window (" + LastGlfwError() + ")";
    return false;
  }
  glfwMakeContextCurrent(m.window);
  figures_.windowMs = MsSince(m.openStart);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || std::string_view(version).find("OpenGL ES 3") == std::string_view::npos) {
    error = std::string("OpenGL ES 3.0 is not available (the context reports ") +
            (version ? version : "nothing") + ")";
    return false;
  }
#ifndef __EMSCRIPTEN__
  glfwSwapInterval(options.vsync ? 1 : 0);  // the browser paces frames itself
#endif
#ifdef __EMSCRIPTEN__
  web::FitCanvas(m.fbWidth, m.fbHeight);
#else
  glfwGetFramebufferSize(m.window, &m.fbWidth, &m.fbHeight);
#endif
  Screen::SetSize(m.fbWidth, m.fbHeight);
  if (options.beforeRendererSetUp) options.beforeRendererSetUp();
  const Clock::time_point rendererStart = Clock::now();
  m.renderer = std::make_unique<Renderer>();
  if (!m.renderer->Init(error, options.artDir)) return false;
#ifndef __EMSCRIPTEN__
  // Shown by copying what changed, the back buffer keeps each frame: what stays the same from one
  // frame to the next is not drawn again. (A swap leaves the back buffer undefined; in a browser the
  // canvas is cleared for each frame.)
  if (!options.wholeFrames && m.present.Open()) m.renderer->SetKeepFrames(true);
#endif
  RenderTargets::SetBackend(RenderTargets::Backend{&Renderer::WriteTargetPng});
  figures_.renderer = m.renderer->Description();
  figures_.rendererMs = MsSince(rendererStart);
  const Clock::time_point soundStart = Clock::now();
  figures_.sound = m.sound.Open();
  figures_.soundMs = MsSince(soundStart);
  figures_.openRssKb = CurrentRssKb();
  m.InstallCallbacks();
#ifndef __EMSCRIPTEN__
  double x = 0, y = 0;
  glfwGetCursorPos(m.window, &x, &y);
  m.SetPointer(x, y);
#endif
  return true;
}

void GameWindow::SetAdOverlay(AdOverlaySource source, AdCloseHandler onClose) {
  impl_->adSource = std::move(source);
  impl_->adClose = std::move(onClose);
}

void GameWindow::SetDevPanel(DevPanelSource source, DevPanelPressHandler onPress,
                             DevPanelScrollHandler onScroll) {
  impl_->panelSource = std::move(source);
  impl_->panelPress = std::move(onPress);
  impl_->panelScroll = std::move(onScroll);
}

void GameWindow::SetFrameHook(std::function<void(int frame)> hook) {
  impl_->frameHook = std::move(hook);
}

bool GameWindow::DrawDevPanel(float dt) {
  Impl& m = *impl_;
  const float wheel = m.wheel;
  m.wheel = 0;
  if (!m.panelShown || !m.panelSource || m.panelFailed) return false;
  if (!m.panel) {
    m.panel = std::make_unique<DevPanel>();
    std::string error;
    if (!m.panel->Init(error)) {
      Debug::LogWarning("window: " + error + "; no developer panel");
      m.panelFailed = true;
      return false;
    }
  }
  int ww = 0, wh = 0;
  glfwGetWindowSize(m.window, &ww, &wh);
  const DevPanelState state = m.panelSource();
  DevPanelInput input;
  input.pointer = m.view.window;
  input.pointerDown = m.view.down;
  input.wheel = wheel;
  input.dt = dt;
  float scroll = 0;
  const std::vector<std::string> pressed =
      m.panel->Draw(state, input, glm::vec2(ww, wh), glm::vec2(m.fbWidth, m.fbHeight), scroll);
  if (scroll != 0 && m.panelScroll) m.panelScroll(scroll);
  if (m.panelPress)
    for (const std::string& caption : pressed) m.panelPress(caption);
  return true;
}

int GameWindow::Run(World& world) {
  int status = 0;
  RunThen(world, [&status](int s) { status = s; });
  return status;
}

void GameWindow::RunThen(World& world, std::function<void(int status)> done) {
  Impl& m = *impl_;
  m.world = &world;
  m.last = Clock::now();
  m.loopStart = m.last;
  RunMainLoop([this] { return Frame(); },
              [this, done = std::move(done)] {
                const int status = EndLoop();
                if (done) done(status);
              });
}

bool GameWindow::Frame() {
  Impl& m = *impl_;
  World& world = *m.world;
  const PlayOptions& o = m.options;
  if (glfwWindowShouldClose(m.window)) return false;
  glfwPollEvents();
#ifdef __EMSCRIPTEN__
  if (web::FitCanvas(m.fbWidth, m.fbHeight)) Screen::SetSize(m.fbWidth, m.fbHeight);
#endif
  const Clock::time_point now = Clock::now();
  const double realDt = std::chrono::duration<double>(now - m.last).count();
  m.last = now;

  AdOverlayState ads;
  const bool haveAds = static_cast<bool>(m.adSource);
  if (haveAds) ads = m.adSource();
  const AdOverlayHits& hits = m.adLayout.hits;
  InputFeed& feed = Input::Feed();
  m.view = m.pointer.Frame();
  const PointerLatch::View& p = m.view;
  // A press that starts on a panel button belongs to the panel until it is released.
  const bool panelOn = m.panelShown && m.panelSource && m.panel && m.panel->ready();
  if (p.down && !m.wasDown) m.panelHasPointer = panelOn && m.panel->Covers(p.window);
  if (!p.down) m.panelHasPointer = false;
  m.wasDown = p.down;
  if (m.panelHasPointer) {
    m.cardHadPointer = true;  // the card must not read the end of this press as its own
    feed.pointerDown = false;
  } else if (haveAds && ads.fullScreenShown) {
    // The card owns the pointer: a press on its close control closes it; the game sees none.
    if (p.down && !m.cardHadPointer && hits.cardShown && hits.close.size().x > 0) {
      const UiRect& c = hits.close;
      if (p.at.x >= c.min.x && p.at.x <= c.max.x && p.at.y >= c.min.y && p.at.y <= c.max.y && m.adClose)
        m.adClose();
    }
    m.cardHadPointer = p.down;
    feed.pointerDown = false;
  } else {
    m.cardHadPointer = false;
    feed.pointerDown = p.down;
  }
  feed.pointer = p.at;
  feed.gravity = m.upsideDown ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0);

  const float dt =
      o.fixedStep > 0 ? static_cast<float>(o.fixedStep) : static_cast<float>(std::min(realDt, 0.25));
  world.Step(m.frame == 0 && o.fixedStep <= 0 ? 0.0f : dt);
  ++m.frame;
  const int frame = m.frame;
  if (m.frameHook) m.frameHook(frame);

  const Clock::time_point walkStart = Clock::now();
  BuildFrameScene(world, m.fbWidth, m.fbHeight, feed.pointer, feed.pointerDown, m.scene);
  m.particles.Update(m.scene.emitters, Time::deltaTime);
  const double walkMs = MsSince(walkStart);
  m.sound.Update(m.scene.sounds);

  std::vector<std::string>& debugLines = m.debugLines;
  debugLines.clear();
  if (m.overlay) {
    const RenderStats& s = m.renderer->stats();
    debugLines.push_back(
        fmt::format("frame {:.2f} ms ({:.0f} fps)", m.frameMs, m.frameMs > 0 ? 1000.0 / m.frameMs : 0.0));
    debugLines.push_back(fmt::format("render cpu {:.3f} ms, {} draw calls, {} instances, {} triangles",
                                     walkMs + (frame > 1 ? m.submitTotal / (frame - 1) : 0.0), s.drawCalls,
                                     s.instances, s.triangles));
    debugLines.push_back(figures_.renderer);
    debugLines.push_back(m.sound.on() ? "sound: " + m.sound.DeviceName() : std::string("sound: off"));
    if (m.upsideDown) debugLines.push_back("device upside down (F8)");
  }
  const Clock::time_point submitStart = Clock::now();
  if (haveAds)
    LayoutAdOverlay(ads, m.fbWidth, m.fbHeight, m.adLayout);
  else
    m.adLayout = AdOverlayLayout{};
  for (const Camera* c : m.scene.targetCameras) {
    RenderTarget& target = *c->targetTexture;
    BuildFrameScene(world, target.width, target.height, feed.pointer, false, m.targetScene, c);
    m.renderer->RenderToTarget(m.targetScene, m.particles, target);
  }
#ifndef __EMSCRIPTEN__
  // The frame before is shown once this one is prepared: its rasterising ran under this frame's
  // step, scene walk and preparation. Not shown at all when the window changed size since.
  const auto showPending = [&m] {
    if (!m.pending) return;
    m.pending = false;
    if (m.pendingWidth == m.fbWidth && m.pendingHeight == m.fbHeight) m.Show(m.pendingRect);
  };
  m.renderer->Render(m.scene, m.particles, m.fbWidth, m.fbHeight, haveAds ? &m.adLayout : nullptr, debugLines,
                     showPending);
  showPending();  // when the frame had nothing to draw
#else
  m.renderer->Render(m.scene, m.particles, m.fbWidth, m.fbHeight, haveAds ? &m.adLayout : nullptr,
                     debugLines);
#endif
  const double submitMs = MsSince(submitStart);
  // The panel draws over the frame: the next one is drawn, and this one shown, whole.
  const bool panelDrawn = DrawDevPanel(static_cast<float>(realDt));
  if (panelDrawn) m.renderer->ForgetFrame();
  // Means leave the first frame out: it compiles shaders and uploads meshes.
  if (frame == 1) {
    figures_.firstRenderMs = walkMs + submitMs;
  } else {
    m.walkTotal += walkMs;
    m.submitTotal += submitMs;
    m.prepareTotal += m.renderer->stats().prepareMs;
    m.redrawnTotal += static_cast<double>(m.renderer->stats().redrawnPixels) /
                      std::max(1.0, static_cast<double>(m.fbWidth) * static_cast<double>(m.fbHeight));
    figures_.maxRenderMs = std::max(figures_.maxRenderMs, walkMs + submitMs);
  }

  const bool lastFrame =
      (o.frames > 0 && frame >= o.frames) ||
      (o.seconds > 0 && std::chrono::duration<double>(Clock::now() - m.loopStart).count() >= o.seconds);
  if (lastFrame && !o.screenshot.empty()) {
    if (m.renderer->SaveScreenshot(o.screenshot, m.fbWidth, m.fbHeight))
      std::printf("ringfall: screenshot %s (%d x %d)\n", o.screenshot.c_str(), m.fbWidth, m.fbHeight);
    else
      m.status = 1;
  }
  if (lastFrame && o.checkKeptFrames) CheckKeptFrame(panelDrawn, haveAds ? &m.adLayout : nullptr);
  const bool sleeps = Time::targetFrameRate > 0 && !o.vsync && o.honourTargetFrameRate;
#ifndef __EMSCRIPTEN__
  if (m.present.active()) {
    PixelRect shown{0, 0, m.fbWidth, m.fbHeight};
    if (!panelDrawn && !m.exposed) {
      shown = {};
      for (const PixelRect& r : m.renderer->redrawn()) shown = shown.Union(r);
    }
    m.exposed = false;
    if (frame == 1 || lastFrame || sleeps) {
      // Shown now: the first picture as soon as it can be, the last with nothing to overlap, and
      // none kept waiting through a sleep.
      m.Show(shown);
    } else {
      m.pending = true;
      m.pendingRect = shown;
      m.pendingWidth = m.fbWidth;
      m.pendingHeight = m.fbHeight;
      glFlush();  // the driver starts rasterising it now
    }
  } else {
    glfwSwapBuffers(m.window);
  }
#else
  glfwSwapBuffers(m.window);
#endif
  if (frame == 1) figures_.firstFrameMs = MsSince(m.openStart);
  m.frameMs = MsSince(now);
  if (frame == PlayFigures::kStartFrames) m.settled = Clock::now();
  if (lastFrame) return false;
  if (sleeps) {
    const auto due = now + std::chrono::duration<double>(1.0 / Time::targetFrameRate);
    std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(due));
  }
  return true;
}

void GameWindow::CheckKeptFrame(bool panelDrawn, const AdOverlayLayout* ads) {
  Impl& m = *impl_;
  if (panelDrawn) {
    std::printf("ringfall: kept frames: not checked, the developer panel is over the frame\n");
    return;
  }
  std::vector<uint8_t> kept, whole;
  if (!m.renderer->ReadRgb(m.fbWidth, m.fbHeight, kept)) {
    m.status = 1;
    return;
  }
  // The same scene drawn whole over it: what frames drawn whole would have shown.
  m.renderer->ForgetFrame();
  m.renderer->Render(m.scene, m.particles, m.fbWidth, m.fbHeight, ads, m.debugLines);
  const long differ =
      m.renderer->ReadRgb(m.fbWidth, m.fbHeight, whole) ? DifferentPixels(kept, whole, 0) : -1;
  if (differ < 0) {
    m.status = 1;
    return;
  }
  if (differ == 0) {
    std::printf("ringfall: kept frames: the last frame is the same drawn whole, pixel for pixel\n");
    return;
  }
  std::fprintf(stderr, "ringfall: kept frames: %ld pixels of the last frame differ from it drawn whole\n",
               differ);
  m.status = 1;
}

int GameWindow::EndLoop() {
  Impl& m = *impl_;
  const RenderStats& s = m.renderer->stats();
  figures_.frames = m.frame;
  const Clock::time_point end = Clock::now();
  figures_.seconds = std::chrono::duration<double>(end - m.loopStart).count();
  if (m.frame > PlayFigures::kStartFrames) {
    figures_.settledFrames = m.frame - PlayFigures::kStartFrames;
    figures_.settledSeconds = std::chrono::duration<double>(end - m.settled).count();
  }
  const int steady = std::max(1, m.frame - 1);
  figures_.walkMs = m.walkTotal / steady;
  figures_.submitMs = m.submitTotal / steady;
  figures_.prepareMs = m.prepareTotal / steady;
  figures_.redrawnShare = m.redrawnTotal / steady;
  figures_.drawCalls = s.drawCalls;
  figures_.instances = s.instances;
  figures_.triangles = s.triangles;
  figures_.pictureMeshes = static_cast<int>(m.scene.textured.size());
  figures_.pictureSprites = static_cast<int>(std::count_if(m.scene.sprites.begin(), m.scene.sprites.end(),
                                                           [](const SpriteInstance& i) { return i.image; }));
  figures_.pictureImages = static_cast<int>(
      std::count_if(m.scene.ui.begin(), m.scene.ui.end(), [](const UiItem& i) { return i.image; }));
  figures_.peakRssKb = PeakRssKb();
  RssSplitKb(figures_.anonRssKb, figures_.fileRssKb);
  figures_.heapKb = HeapInUseKb();
  figures_.soundPlays = m.sound.plays();
  m.world->Quit();
  return m.status;
}

}  // namespace rf::window
