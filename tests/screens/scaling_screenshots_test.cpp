// Safe margins from the aspect ratio, and store screenshot sets through a stand-in renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_dir.h"
#include "screen_fixture.h"
#include "screens/screen_shot_maker.h"
#include "screens/ui_scaler.h"

namespace {

TEST_F(ScreenTest, MarginsFollowTheAspectRatio) {
  const struct {
    int width, height;  // 2.17, 1.78 and exactly 2.0
    glm::vec2 lower, upper;
  } cases[] = {
      {1080, 2340, {0, 250}, {0, -100}},
      {720, 1280, {0, 170}, {0, 0}},
      {720, 1440, {0, 170}, {0, 0}},
  };
  StartAndSettle();
  UIScaler& scaler = *UIScaler::Instance();
  for (const auto& c : cases) {
    rf::Screen::SetSize(c.width, c.height);
    scaler.UpdateMargins();
    EXPECT_EQ(scaler.uiMargins->offsetMin(), c.lower) << c.height;
    EXPECT_EQ(scaler.uiMargins->offsetMax(), c.upper) << c.height;
  }
  // The margins rectangle is the start screen: its controls stand on the bottom margin.
  EXPECT_EQ(scaler.uiMargins->gameObject(), ui().MM.get());
}

class ScreenShotTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("ringfall_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    rf::SetPersistentDataPath(dir_.string());
  }
  void TearDown() override {
    rf::RenderTargets::SetBackend(std::nullopt);
    rf::SetPersistentDataPath("");
    std::filesystem::remove_all(dir_);
    ScreenTest::TearDown();
  }
  // A renderer stand-in: after each frame every camera's target gets a picture; PNGs are files
  // holding the target's name and size.
  void UseStandInRenderer() {
    rf::RenderTargets::SetBackend(
        rf::RenderTargets::Backend{[](const rf::RenderTarget& t, const std::string& path, std::string&) {
          std::ofstream(path) << t.name << ' ' << t.width << 'x' << t.height;
          return true;
        }});
    world().beforeFrame = [this] {
      if (rf::Camera* camera = rf::Camera::main(); camera && camera->targetTexture) {
        rf::RenderTarget& t = *camera->targetTexture;
        t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 3, 128);
        t.drawnFrame = rf::Time::frameCount - 1;  // drawn at the end of the frame before
      }
    };
  }
  void PressC() {
    rf::Input::Feed().keys[static_cast<int>(rf::Key::C)] = true;
    Frame();
    rf::Input::Feed().keys[static_cast<int>(rf::Key::C)] = false;
    Frame(5);
  }
  std::filesystem::path dir_;
};

TEST_F(ScreenShotTest, EachPressWritesOneNumberedSet) {
  UseStandInRenderer();
  StartAndSettle();
  rf::LogCapture log;
  PressC();
  for (const char* name : {"iPhonePlus_1.png", "iPadPro_1.png", "iPhoneX_1.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / name)) << name;
  std::ifstream in(dir_ / "iPadPro_1.png");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "iPadPro 2048x2732");
  EXPECT_EQ(rf::Store::GetInt(Keys::ScreenShotNumber), 1);
  EXPECT_TRUE(log.Contains("Screenshots saved to: " + (dir_ / "iPhoneX_1.png").string()));
  EXPECT_TRUE(Shown(""));  // the canvas is back
  EXPECT_FALSE(rf::Camera::main()->targetTexture);
  // Holding the key over several frames starts one set; the next press, after a reload, is set 3.
  rf::Input::Feed().keys[static_cast<int>(rf::Key::C)] = true;
  Frame(3);
  rf::Input::Feed().keys[static_cast<int>(rf::Key::C)] = false;
  Frame(5);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "iPhoneX_2.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "iPhonePlus_3.png"));
  Start();
  PressC();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "iPhoneX_3.png"));
  EXPECT_EQ(rf::Store::GetInt(Keys::ScreenShotNumber), 3);
}

TEST_F(ScreenShotTest, HeadlessRunRefusesWithOneLine) {
  StartAndSettle();
  rf::LogCapture log;
  PressC();
  EXPECT_EQ(log.Count("Screenshots need the window's renderer (ringfall play); none were written"), 1);
  EXPECT_FALSE(rf::Store::HasKey(Keys::ScreenShotNumber));
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
