// Ad units: expiry on an injected clock, the reward delivered exactly once, relays without a callback.
#include <gtest/gtest.h>

#include "ads/orv_banner.h"
#include "ads/orv_interstitial.h"
#include "ads/orv_reward_video.h"
#include "ads/orv_vendor.h"
#include "ads_fixture.h"

namespace {

using adstest::AdsTest;
using adstest::Recorder;
namespace Clock = rf::ads::WallClock;

constexpr int64_t kT0 = 1'700'000'000'000;  // an arbitrary wall-clock moment, ms

class AdsUnitTest : public AdsTest {
 protected:
  template <class T>
  std::shared_ptr<T> Make() {
    // Orv_Banner takes a fourth constructor argument, an optional size, left empty here so that
    // the banner falls back to its own default. The branch that does not fit T is discarded; under
    // a plain if both would have to compile.
    if constexpr (std::is_same_v<T, Orv_Banner>)
      return std::make_shared<Orv_Banner>("unit/b", Orv_Vendor::kTimeoutLoadingMs,
                                          Orv_Vendor::kTimeoutLoadedMs, std::nullopt);
    else
      return std::make_shared<T>("unit/x", Orv_Vendor::kTimeoutLoadingMs, Orv_Vendor::kTimeoutLoadedMs);
  }
};

TEST_F(AdsUnitTest, LoadingExpiresAtExactlyTenMinutesAndLoadedAtExactlyOneHour) {
  Clock::SetManual(kT0);
  auto inter = Make<Orv_Interstitial>();
  // Holding the network keeps the request in flight, so the ad stays in its loading state while
  // the manual clock moves up to the limit.
  rf::ads::Network::SetHeld(true);
  inter->load(nullptr);
  EXPECT_TRUE(inter->isLoading());
  Clock::Advance(599999);
  EXPECT_FALSE(inter->isExpired()) << "one millisecond before the loading timeout";
  Clock::Advance(1);
  EXPECT_TRUE(inter->isExpired()) << "600000 ms in flight";

  auto reward = Make<Orv_RewardVideo>();
  reward->load(nullptr);
  rf::ads::Network::SetHeld(false);
  Settle();
  ASSERT_TRUE(reward->isLoaded());
  // The manual clock stands still during Settle, so the stamp is exact: 599999 + 1 ms were added
  // before this ad was requested.
  EXPECT_EQ(reward->loadedMoment.load(), kT0 + 600000);
  Clock::Advance(3599999);
  EXPECT_FALSE(reward->isExpired());
  Clock::Advance(1);
  EXPECT_TRUE(reward->isExpired()) << "loaded exactly 3600000 ms ago";
}

TEST_F(AdsUnitTest, BannersExpireOnlyWhenNeitherLoadingNorLoaded) {
  Clock::SetManual(kT0);
  auto idle = Make<Orv_Banner>();
  EXPECT_TRUE(idle->isExpired()) << "never loaded, not loading";
  auto banner = Make<Orv_Banner>();
  banner->load(nullptr);
  Settle();
  ASSERT_TRUE(banner->isLoaded());
  // Five hours, or 18,000,000 ms, is five times the loaded limit that Make passes in, so a banner
  // that applied that limit would be expired here.
  Clock::Advance(5 * 3600000LL);
  EXPECT_FALSE(banner->isExpired()) << "banners have no time limit";
  banner->show(nullptr);
  EXPECT_FALSE(banner->isExpired()) << "a shown banner stays loaded";
}

TEST_F(AdsUnitTest, FailedAndShownFullScreenAdsExpireAtOnce) {
  Clock::SetManual(kT0);
  Network([](auto& c) { c.interstitial.fillRate = 0; });
  auto failed = Make<Orv_Interstitial>();
  auto rec = std::make_shared<Recorder>();
  failed->load(rec);
  Settle();
  EXPECT_TRUE(failed->isExpired());
  ASSERT_EQ(rec->Calls(), std::vector<std::string>{"error:No fill"});
  EXPECT_TRUE(rec->AllOffThread(mainThread_)) << "SDK events arrive on the SDK's own thread";

  auto reward = Make<Orv_RewardVideo>();
  reward->load(nullptr);
  Settle();
  reward->show(nullptr);
  // No Settle comes between show and these checks: the ad must stop counting as loaded by the time
  // show returns, without waiting for its close event.
  EXPECT_FALSE(reward->isLoaded());
  EXPECT_TRUE(reward->isExpired());
}

struct RewardCase {
  rf::ads::RewardMode mode;
  // Calls in the order Recorder must see them. For CloseWithout the reward comes last because it
  // is made up only on close, and its null Reward is recorded as "none".
  std::vector<std::string> expected;
};

class AdsRewardOnce : public AdsUnitTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsRewardOnce, RewardReachesTheCallbackExactlyOnce) {
  Network([](auto& c) { c.rewarded.rewardMode = GetParam().mode; });
  auto video = Make<Orv_RewardVideo>();
  video->load(nullptr);
  Settle();
  ASSERT_TRUE(video->isLoaded());
  auto rec = std::make_shared<Recorder>();
  // Capturing starts after the load has settled, so the counts below cover the show alone.
  rf::LogCapture log;
  video->show(rec);
  std::weak_ptr<Orv_RewardVideo> weak = video;
  video.reset();  // nobody else holds a shown ad: it must keep itself alive until it closes
  Settle();
  EXPECT_EQ(rec->Calls(), GetParam().expected);
  EXPECT_TRUE(weak.expired()) << "the closed ad released itself";
  const int synthesized = GetParam().mode == rf::ads::RewardMode::CloseWithout ? 1 : 0;
  // Both counts hold only if Count matches whole lines, as the second text is the beginning of the
  // first. CloseWithout expects 1 and 0, the other modes 0 and 1, so for Twice the repeated reward
  // must not be logged as a delivery either.
  EXPECT_EQ(log.Count("AdBehaviourImp onRewarded when onAdClosed"), synthesized);
  EXPECT_EQ(log.Count("AdBehaviourImp onRewarded"), 1 - synthesized);
}

INSTANTIATE_TEST_SUITE_P(
    AdsModes, AdsRewardOnce,
    ::testing::Values(RewardCase{rf::ads::RewardMode::BeforeClose, {"opened", "rewarded:coins", "closed"}},
                      RewardCase{rf::ads::RewardMode::CloseWithout, {"opened", "closed", "rewarded:none"}},
                      RewardCase{rf::ads::RewardMode::Twice, {"opened", "rewarded:coins", "closed"}}));

TEST_F(AdsUnitTest, ShowWithoutCallbackForwardsNothingAndRebindsTheRelay) {
  auto rec = std::make_shared<Recorder>();
  auto banner = Make<Orv_Banner>();
  banner->load(rec);
  Settle();
  ASSERT_EQ(rec->Calls(), std::vector<std::string>{"loaded"});
  auto loadRelay = banner->adBehaviour();
  banner->show(nullptr);
  // A null callback still gets a relay of its own; keeping the old one would send the events of
  // the show to the recorder given to load.
  EXPECT_NE(banner->adBehaviour(), loadRelay);
  EXPECT_EQ(banner->adBehaviour()->innerBehavior, nullptr);
  EXPECT_EQ(banner->bannerView()->OnAdLoaded.Count(), 1) << "the load relay was unbound";
  EXPECT_TRUE(banner->bannerView()->IsVisible());
  banner->destroy();
  // After destroy there is no view, so the hide and getWidth calls below run without an SDK
  // object, and the width is reported as 0.
  EXPECT_EQ(banner->bannerView(), nullptr);
  banner->hide();  // after destroy: harmless
  EXPECT_EQ(banner->getWidth(), 0);
}

TEST_F(AdsUnitTest, BannerDefaultsToTheStandardSizeCreatedHiddenOffScreen) {
  rf::LogCapture log;
  auto banner = Make<Orv_Banner>();
  EXPECT_EQ(banner->getSize(), rf::ads::AdSize::Banner());
  EXPECT_TRUE(log.Contains("Orv_Banner size 320x50"));
  auto view = banner->bannerView();
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(view->PositionCode(), 7);
  EXPECT_EQ(banner->getWidth(), 640);  // 320 dp at density 2
  EXPECT_EQ(banner->getHeight(), 100);
}

}  // namespace
