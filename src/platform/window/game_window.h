#pragma once
// The desktop window around a World: opens a GLFW window with an OpenGL ES 3.0 context, feeds
// the pointer, keys and resizes into rf::Input / rf::Screen, steps the world once per frame, and
// draws it with the Renderer, playing its sounds. Failures to open come back as one line of text;
// nothing here throws. Main thread; one GameWindow at a time.
#include <functional>
#include <memory>
#include <string>

#include "platform/window/ad_overlay.h"
#include "platform/window/dev_panel_hooks.h"

namespace rf {
class World;
}

namespace rf::window {

struct PlayOptions {
  int width = 720;  // window size in screen coordinates
  int height = 1280;
  bool fullscreen = false;
  bool vsync = true;
  int frames = 0;             // stop after this many frames (0: until the window closes)
  double seconds = 0;         // stop after this much real time (0: no limit)
  double fixedStep = 0;       // > 0: every frame advances the world by this many seconds
  std::string screenshot;     // written after the last frame when not empty
  bool debugOverlay = false;  // frame-time lines at start (F3 toggles)
  bool devPanel = false;      // developer panel at start (F2 toggles), when a source is set
  std::string title = "Ringfall";
  bool honourTargetFrameRate = true;  // sleep to Time::targetFrameRate when vsync is off
  bool wholeFrames = false;           // draw every frame whole, even where only a part changed
  bool checkKeptFrames = false;  // the last frame drawn whole again and compared (status 1 if not the same)
  // Runs once the GL context is made, before the renderer's set-up (links its programs), if set.
  std::function<void()> beforeRendererSetUp;
  std::string artDir;  // the rasterised interface pictures; empty: the build's own
};

// Figures of a run, for `play --bench`.
struct PlayFigures {
  std::string renderer;     // GL_RENDERER (GL_VERSION)
  double firstFrameMs = 0;  // from Open's start to the end of the first frame's swap
  double windowMs = 0;      // of that: GLFW, the window and its GL context (the driver's start)
  double rendererMs = 0;    // of that: shaders, buffers and fonts
  double soundMs = 0;       // of that: the sound device and the synthesised sounds
  long openRssKb = 0;       // resident set once Open returned
  // A level's start: its first frame has the driver compile its programs, and the camera settles
  // over the next 0.4 s, drawn whole.
  static constexpr int kStartFrames = 30;
  int frames = 0;
  double seconds = 0;         // real time of the frame loop
  int settledFrames = 0;      // the frames after the first kStartFrames (0 when there were no more)
  double settledSeconds = 0;  // and their real time
  double walkMs = 0;          // mean per frame: reading the scene into a FrameScene (CPU)
  double submitMs = 0;        // mean per frame: Render, our work and the GL calls (no wait)
  double prepareMs = 0;       // mean per frame: our own part of Render (packing, text layout)
  double maxRenderMs = 0;     // worst frame of walk + submit (after the first)
  double firstRenderMs = 0;   // walk + submit of the first frame (shader and mesh set-up)
  int drawCalls = 0;          // last frame
  int instances = 0;          // last frame
  long triangles = 0;         // last frame
  double redrawnShare = 1;    // mean per frame after the first: share of the screen drawn again
  // Last frame: what was drawn with a picture of the texture library (skinned meshes, sprites,
  // interface images).
  int pictureMeshes = 0, pictureSprites = 0, pictureImages = 0;
  long peakRssKb = 0;  // process peak resident set at the end
  // At the end, the resident set split: anonymous pages (heaps, the driver's buffers and compiled
  // code) and file pages (programs and libraries, fonts); and the C heap's bytes in use. 0 where the
  // system does not say (the browser).
  long anonRssKb = 0, fileRssKb = 0, heapKb = 0;
  bool sound = false;
  int soundPlays = 0;  // plays started on the device (0 when sound is off)
};

// Keys of the window itself (they reach the game's input too).
inline constexpr int kDevPanelKey = 291;      // F2 (GLFW_KEY_F2): developer panel
inline constexpr int kDebugOverlayKey = 292;  // F3 (GLFW_KEY_F3): frame-time overlay
inline constexpr int kUpsideDownKey = 297;    // F8 (GLFW_KEY_F8): device held upside down, toggled

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window, the GL context, the renderer and sound (sound may be off). False with a
  // one-line error (no display, no OpenGL ES 3.0, shader failure). Sets rf::Screen's size.
  bool Open(const PlayOptions& options, std::string& error);
  // What the ads SDK shows, read every frame, and what a click on the card's close control does.
  // While a card is up the pointer goes to the card only.
  void SetAdOverlay(AdOverlaySource source, AdCloseHandler onClose);
  // The developer panel, drawn with Dear ImGui over everything while shown: source is read every
  // frame it is shown, onPress gets the caption of a pressed button, onScroll the wheel over its
  // list. A press that starts on one of its buttons reaches neither the game nor an ad card.
  void SetDevPanel(DevPanelSource source, DevPanelPressHandler onPress, DevPanelScrollHandler onScroll);
  // Called after every frame's world step (main thread): tools and tests watch the game here.
  void SetFrameHook(std::function<void(int frame)> hook);
  // Runs the frame loop until the window closes or the options' frame / time limit; writes the
  // screenshot when asked. 0 on success, 1 when the screenshot could not be written. Desktop only:
  // in the browser the loop outlives the call (use RunThen).
  int Run(World& world);
  // Runs the frame loop on the platform's main loop and calls done with Run's status when it ends.
  // On the desktop it returns after done; in the browser it never returns (the page runs the
  // frames), so world, this window and whatever done uses stay alive on the caller's stack.
  void RunThen(World& world, std::function<void(int status)> done);
  const PlayFigures& figures() const { return figures_; }

 private:
  // Draws the developer panel (when shown) over the frame and runs what was pressed; true when it
  // drew.
  bool DrawDevPanel(float dt);
  // Reads the last frame as the kept frames left it, draws the same scene whole over it and
  // compares: a difference is reported on standard error and makes the status 1.
  void CheckKeptFrame(bool panelDrawn, const AdOverlayLayout* ads);
  // One frame of the loop; false once the loop should end.
  bool Frame();
  // Ends the loop: the figures, the world's quit. Returns Run's status.
  int EndLoop();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PlayFigures figures_;
};

}  // namespace rf::window
