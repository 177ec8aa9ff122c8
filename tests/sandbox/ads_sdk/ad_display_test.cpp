// What the sandbox SDK reports as shown: the full-screen card with its countdown, early closing by
// the player's close control (rewards as the configured mode grants), and the banners on screen.
#include <gtest/gtest.h>

#include <atomic>

#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/ad_position.h"
#include "sandbox/ads_sdk/banner_view.h"
#include "sandbox/ads_sdk/interstitial_ad.h"
#include "sandbox/ads_sdk/rewarded_ad.h"
#include "sandbox/ads_sdk/wall_clock.h"

namespace {

using namespace rf::ads;

constexpr int64_t kShowMs = 5000;

class AdsDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::Shutdown();
    AdDisplay::Reset();
    // Virtual time: a show stays up until the test moves time, so every step is exact.
    Network::UseVirtualTime(0);
    WallClock::SetManual(1767225600000);
    AdNetworkConfig c;
    for (AdKindBehaviour* k : {&c.banner, &c.interstitial, &c.rewarded}) {
      // Equal bounds fix the latency at exactly 10 ms, so Advance(10) is just enough for a load to
      // finish.
      k->loadLatencyMinMs = k->loadLatencyMaxMs = 10;
      k->showDurationMs = kShowMs;
    }
    config = c;
  }
  void TearDown() override {
    Network::Shutdown();
    Network::UseRealTime();
    WallClock::UseSystem();
    AdDisplay::Reset();
  }
  // Kept out of SetUp so that a test can change config first; changes made after this call do not
  // reach the network until it is configured again.
  void Start() {
    Network::Configure(config);
    Network::Initialize("display");
  }
  // Runs what is due now, moves both clocks, and runs what fell due.
  void Advance(int64_t ms) {
    // Work queued by the test's last call has to run before time moves, so that timers it starts
    // count from the old time. A failed assertion here leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(Network::WaitIdle(20000));
    Network::AdvanceVirtualTime(ms);
    WallClock::Advance(ms);
    ASSERT_TRUE(Network::WaitIdle(20000));
  }
  AdNetworkConfig config;
};

TEST_F(AdsDisplayTest, AnInterstitialShowsItsCountdownAndClosesOnceWhenClosedEarly) {
  Start();
  auto ad = InterstitialAd::Create("sandbox/interstitial");
  // Handlers run on the SDK's event thread while the test reads the counter from its own, hence
  // the atomic.
  std::atomic<int> closed{0};
  ad->OnAdClosed.Add(nullptr, [&](AdObject&, const EventArgs&) { ++closed; });
  ad->LoadAd(AdRequest::Builder().Build());
  Advance(10);
  ASSERT_TRUE(ad->IsLoaded());
  EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
  EXPECT_EQ(AdDisplay::FullScreenShown(), FullScreenKind::None);

  ad->Show();
  // Moving by zero only runs the queued show, so none of its 5000 ms is used up and the countdown
  // below can be compared exactly.
  Advance(0);
  AdDisplaySnapshot shown = AdDisplay::Snapshot();
  EXPECT_EQ(shown.fullScreen, FullScreenKind::Interstitial);
  EXPECT_EQ(AdDisplay::FullScreenShown(), FullScreenKind::Interstitial);
  EXPECT_EQ(shown.title, "Test interstitial");
  EXPECT_EQ(shown.adUnitId, "sandbox/interstitial");
  EXPECT_EQ(shown.msLeft, kShowMs);
  EXPECT_TRUE(shown.closable);
  Advance(1500);
  EXPECT_EQ(AdDisplay::Snapshot().msLeft, kShowMs - 1500);

  // Holding the event queue freezes the moment between accepting the close and carrying it out.
  // Without it the close could finish first, and the second refusal would only show that nothing
  // is on screen.
  Network::SetHeld(true);  // the close is under way but not yet run: a second click is not taken
  EXPECT_TRUE(AdDisplay::CloseFullScreen());
  EXPECT_FALSE(AdDisplay::Snapshot().closable);
  EXPECT_FALSE(AdDisplay::CloseFullScreen());
  Network::SetHeld(false);
  ASSERT_TRUE(Network::WaitIdle(20000));
  EXPECT_EQ(closed.load(), 1);
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
  EXPECT_EQ(AdDisplay::FullScreenShown(), FullScreenKind::None);
  Advance(kShowMs);  // the show's own timer finds it closed already
  EXPECT_EQ(closed.load(), 1);
}

TEST_F(AdsDisplayTest, ARewardedAdClosedEarlyGrantsAsItsModeSays) {
  const struct {
    RewardMode mode;
    int rewards;
  } cases[] = {{RewardMode::BeforeClose, 1}, {RewardMode::CloseWithout, 0}, {RewardMode::Twice, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(RewardModeName(c.mode)));
    // The network is stopped before each round because the reward mode is read from the
    // configuration that Start passes in again.
    Network::Shutdown();
    config.rewarded.rewardMode = c.mode;
    Start();
    auto ad = RewardedAd::Create("sandbox/rewarded");
    // The -1 tells "never closed" apart from "closed with no rewards", which is the expected 0 for
    // CloseWithout.
    std::atomic<int> rewards{0}, closed{0}, rewardsAtClose{-1};
    ad->OnUserEarnedReward.Add(nullptr, [&](AdObject&, const Reward&) { ++rewards; });
    ad->OnAdClosed.Add(nullptr, [&](AdObject&, const EventArgs&) {
      // Sampled inside the close handler, since totals read afterwards could not show whether a
      // reward came before or after the close.
      rewardsAtClose = rewards.load();
      ++closed;
    });
    ad->LoadAd(AdRequest::Builder().Build());
    Advance(10);
    ad->Show();
    Advance(0);
    const AdDisplaySnapshot shown = AdDisplay::Snapshot();
    EXPECT_EQ(shown.fullScreen, FullScreenKind::Rewarded);
    EXPECT_EQ(shown.title, "Test rewarded video");
    EXPECT_TRUE(AdDisplay::CloseFullScreen());
    ASSERT_TRUE(Network::WaitIdle(20000));
    EXPECT_EQ(rewards.load(), c.rewards);
    EXPECT_EQ(rewardsAtClose.load(), c.rewards);  // rewards come before the close
    EXPECT_EQ(closed.load(), 1);
    // Lets the original show time run out in full, to prove that the old timer neither closes the
    // ad again nor grants further rewards.
    Advance(kShowMs);
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(rewards.load(), c.rewards);
    EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
  }
}

TEST_F(AdsDisplayTest, AShowEndsOnItsTimerOrWhenItsAdIsDestroyed) {
  Start();
  auto timed = RewardedAd::Create("r");
  timed->LoadAd(AdRequest::Builder().Build());
  Advance(10);
  timed->Show();
  Advance(0);
  // Stops one step short of the end: 4999 of 5000 ms have passed, so 1 is left and the next single
  // millisecond must end the show.
  Advance(kShowMs - 1);
  EXPECT_EQ(AdDisplay::Snapshot().msLeft, 1);
  Advance(1);
  EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
  EXPECT_FALSE(AdDisplay::CloseFullScreen());

  auto destroyed = InterstitialAd::Create("i");
  destroyed->LoadAd(AdRequest::Builder().Build());
  Advance(10);
  destroyed->Show();
  Advance(0);
  ASSERT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::Interstitial);
  // No Advance follows, so the card has to be gone by the time Destroy returns, not when the event
  // queue next runs.
  destroyed->Destroy();
  EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
  EXPECT_FALSE(AdDisplay::CloseFullScreen());

  auto dropped = InterstitialAd::Create("i");
  dropped->LoadAd(AdRequest::Builder().Build());
  Advance(10);
  dropped->Show();
  Advance(0);
  ASSERT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::Interstitial);
  // Releasing the test's only pointer must clear the card just as an explicit Destroy does.
  dropped.reset();
  EXPECT_EQ(AdDisplay::Snapshot().fullScreen, FullScreenKind::None);
}

TEST_F(AdsDisplayTest, BannersAreListedOnlyWhileLoadedVisibleAndOnScreen) {
  // With density 2 the expected pixel sizes are twice the nominal ones: the 300 by 250 medium
  // rectangle becomes 600 by 500. The smart banner takes the full 720 pixel width instead.
  config.density = 2.0f;
  config.screenWidthPx = 720;
  Start();
  auto smart = BannerView::Create("sandbox/banner", AdSize::SmartBanner(), AdPosition::Bottom);
  auto medium = BannerView::Create("sandbox/mrec", AdSize::MediumRectangle(), AdPosition::Top);
  smart->Show();  // shown before it has an ad: nothing on screen yet
  EXPECT_TRUE(AdDisplay::Snapshot().banners.empty());
  smart->LoadAd(AdRequest::Builder().Build());
  medium->LoadAd(AdRequest::Builder().Build());
  Advance(10);
  AdDisplaySnapshot s = AdDisplay::Snapshot();
  // Both banners are loaded by now, but only the smart one was asked to show. Its early Show was
  // remembered and took effect when the ad arrived.
  ASSERT_EQ(s.banners.size(), 1u);
  EXPECT_EQ(s.banners[0].adUnitId, "sandbox/banner");
  EXPECT_EQ(s.banners[0].positionCode, AdPosition::Bottom);
  EXPECT_FALSE(s.banners[0].pixelPlaced);
  EXPECT_EQ(s.banners[0].widthPx, 720.0f);
  EXPECT_EQ(s.banners[0].heightPx, 100.0f);

  medium->Show();
  medium->Show();  // listed once
  // Pixel coordinates are kept as given and not scaled by density: 40 and 300 come back unchanged,
  // while the size is doubled.
  medium->SetPosition(40, 300);
  s = AdDisplay::Snapshot();
  ASSERT_EQ(s.banners.size(), 2u);
  EXPECT_TRUE(s.banners[1].pixelPlaced);
  EXPECT_EQ(s.banners[1].x, 40);
  EXPECT_EQ(s.banners[1].y, 300);
  EXPECT_EQ(s.banners[1].widthPx, 600.0f);
  EXPECT_EQ(s.banners[1].heightPx, 500.0f);

  medium->SetPosition(AdPosition::Unplaced);  // kept off screen
  EXPECT_EQ(AdDisplay::Snapshot().banners.size(), 1u);
  // Naming a real position brings the banner back without another Show, so being unplaced did not
  // count as hidden.
  medium->SetPosition(AdPosition::Center);
  EXPECT_EQ(AdDisplay::Snapshot().banners.size(), 2u);
  smart->Hide();
  medium->Destroy();
  EXPECT_TRUE(AdDisplay::Snapshot().banners.empty());
  // Hiding kept the loaded ad, so showing again needs no new load.
  smart->Show();
  EXPECT_EQ(AdDisplay::Snapshot().banners.size(), 1u);
  smart.reset();
  EXPECT_TRUE(AdDisplay::Snapshot().banners.empty());
}

}  // namespace
