/*
 * Pressing C starts a coroutine that points the camera at each off-screen target in turn, waits
 * one frame for it to be drawn and writes the result as a PNG. Update first rules out a run that
 * could write nothing. MakeSet then numbers the set, hides the canvas while it works and puts the
 * camera and canvas back at the end.
 */
#include "screens/screen_shot_maker.h"

#include "platform/data_dir.h"
#include "state/saved_keys.h"

void ScreenShotMaker::Start() {
  if (!camera) camera = rf::Camera::main();
}

void ScreenShotMaker::Update() {
  if (!rf::Input::GetKeyDown(rf::Key::C)) return;
  if (!rf::RenderTargets::Available()) {
    rf::Debug::LogError("Screenshots need the window's renderer (ringfall play); none were written");
    return;
  }
  if (rf::PersistentDataPath().empty()) {
    rf::Debug::LogError("Screenshots need a data folder (--data-dir); none were written");
    return;
  }
  StartCoroutine(MakeSet());
}

bool ScreenShotMaker::Capture(const rf::RenderTarget& target, const std::string& path) {
  std::string error;
  if (!rf::RenderTargets::WritePng(target, path, error)) {
    rf::Debug::LogError("Screenshot " + path + " not written: " + error);
    return false;
  }
  return true;
}

rf::Co ScreenShotMaker::MakeSet() {
  // With 7 stored, this set's files end in 8; with nothing stored, n counts on from its value in
  // memory, which starts at 0.
  if (rf::Store::HasKey(Keys::ScreenShotNumber)) n = rf::Store::GetInt(Keys::ScreenShotNumber);
  n += 1;
  const std::string folder = rf::PersistentDataPath();
  const std::string number = std::to_string(n);
  std::string last;
  if (canvas) canvas->SetActive(false);
  const struct {
    std::shared_ptr<rf::RenderTarget>* target;
    const char* name;
  } shots[] = {{&iPhonePlus, "/iPhonePlus_"}, {&iPadPro, "/iPadPro_"}, {&iPhoneX, "/iPhoneX_"}};
  for (const auto& shot : shots) {
    // A missing camera or target ends the set with break rather than a return, so the lines that
    // restore the camera and canvas still run.
    if (!camera || !*shot.target) break;
    camera->targetTexture = *shot.target;
    // A drawnFrame older than this means the target was not redrawn for this request, so its
    // picture is not written.
    const int requested = rf::Time::frameCount;
    // The renderer draws the target after this frame's updates; it is read on the next.
    co_await rf::NextFrame{};
    const std::string path = folder + shot.name + number + ".png";
    if ((*shot.target)->drawnFrame < requested)
      rf::Debug::LogError("Screenshot " + path + " not written: the renderer did not draw " +
                          (*shot.target)->name);
    else if (Capture(**shot.target, path))
      last = path;
    // The number is stored once the second shot has been tried, whether or not its file was
    // written; a set that ends before it leaves the stored number alone.
    if (shot.target == &iPadPro) rf::Store::SetInt(Keys::ScreenShotNumber, n);
  }
  if (camera) camera->targetTexture = nullptr;
  if (canvas) canvas->SetActive(true);
  if (!last.empty()) rf::Debug::Log("Screenshots saved to: " + last);
}
