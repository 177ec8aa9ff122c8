// The developers' ad test panels: their buttons drive the wrapper.
#include <gtest/gtest.h>

#include "ads/orv_game_play.h"
#include "ads/orv_main_menu.h"
#include "ads_fixture.h"

namespace {

class AdsTestScreens : public adstest::AdsWorldTest {};

TEST_F(AdsTestScreens, PanelsLayOutTheirButtonsAndDriveTheWrapper) {
  StartWrapper(adstest::AllKinds());
  auto* play = world().Create("panel")->AddComponent<Orv_GamePlay>();
  auto* menu = world().Create("menu")->AddComponent<Orv_MainMenu>();
  // The checks below read what the panels laid out, so one frame has to run before them.
  world().Step(0.02f);
  ASSERT_EQ(play->frame.buttons.size(), 10u);
  const auto& first = play->frame.buttons[0];
  EXPECT_EQ(first.caption, "Request\nBanner");
  EXPECT_FLOAT_EQ(first.x, 72.0f);  // 10 % of 720
  // 252 is 35 % of the 720 wide screen.
  EXPECT_FLOAT_EQ(first.width, 252.0f);
  EXPECT_EQ(play->frame.buttons[9].caption, "Hide\nBanner");
  EXPECT_FLOAT_EQ(play->frame.buttons[9].y, 960.0f);  // 75 % of 1280
  ASSERT_EQ(menu->frame.buttons.size(), 16u);
  // One row is 192 high, 15 % of 1280, and the content is one row taller than the 16 buttons need.
  EXPECT_FLOAT_EQ(menu->scrollContentHeight, 17 * 192.0f);
  EXPECT_EQ(menu->frame.lowerRightLines[1], "Screen 720-1280");
  // The main menu's list scrolls; the game panel's buttons stand still.
  EXPECT_TRUE(menu->frame.scrolls);
  EXPECT_FLOAT_EQ(menu->frame.scrollContentHeight, menu->scrollContentHeight);
  EXPECT_FALSE(play->frame.scrolls);

  // Capturing starts after the layout, so the lines found below come from the button presses.
  rf::LogCapture log;
  EXPECT_TRUE(menu->frame.Press("Show\nSmart Banner"));
  Settle();
  EXPECT_TRUE(log.Contains("ShowBanner 1 SMARTx50"));
  // The smart banner spans the whole 720 wide screen, and its height of 50 is logged as 100.
  EXPECT_TRUE(log.Contains("size of currentBanner 720 100"));
  EXPECT_TRUE(play->frame.Press("Request\nRewarded Ad"));
  Settle();
  EXPECT_TRUE(log.Contains("reward onAdLoaded"));
  EXPECT_TRUE(menu->frame.Press("Load\nLoadingBanner"));
  Settle();
  EXPECT_TRUE(log.Contains("size of currentLoadingBanner 600 500"));
  // Press returns false when no button has the caption.
  EXPECT_FALSE(play->frame.Press("No such button"));
}

}  // namespace
