// The mediation wrapper: refill chains, retry bounds, banner take-over and show flags, and the
// game's actions on the main thread.
#include <gtest/gtest.h>

#include "ads/orv_banner.h"
#include "ads_fixture.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace {

using adstest::AdsWorldTest;
using adstest::AllKinds;
using W = Orv_MediationWrapper;
using rf::ads::AdSize;

class AdsWrapperTest : public AdsWorldTest {
 protected:
  // The cast gives null both for an empty slot and for an ad that is not an Orv_Banner, so callers
  // check the result before using the view.
  static std::shared_ptr<rf::ads::BannerView> View() {
    auto b = std::dynamic_pointer_cast<Orv_Banner>(W::currentBanner.load());
    return b ? b->bannerView() : nullptr;
  }
  // The counter comes in by reference and is read only once W::sync is held, because load results
  // can change it from another thread.
  static int Errors(int32_t& counter) {
    std::lock_guard lock(W::sync);
    return counter;
  }
};

TEST_F(AdsWrapperTest, InterstitialWithCapacityOneLoadsOnDemandAndShowsNextTime) {
  StartWrapper(AllKinds());
  int closes = 0;
  rf::LogCapture log;
  // Nothing is pooled yet, so this call only starts a load. Its close action is dropped and does
  // not wait for that load, which is why closes is still 0 after Settle.
  W::ShowInterstitial([&] { ++closes; });
  EXPECT_EQ(W::currentInter.load(), nullptr);
  Settle();
  EXPECT_EQ(closes, 0) << "nothing was loaded: the request is dropped";
  EXPECT_EQ(log.Count("inter onAdLoaded"), 1);
  EXPECT_EQ(log.Count("fetch nut full size"), 1) << "the success refill finds the cache full";
  W::ShowInterstitial([&] { ++closes; });
  ASSERT_NE(W::currentInter.load(), nullptr);
  Settle();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(log.Contains("Inter onAdClosed"));
}

TEST_F(AdsWrapperTest, SuccessRefillsFillTheCacheOneInstancePerSuccess) {
  // With capacity 3, one request grows into a chain: successes 1 and 2 each start another load,
  // and the refill after success 3 finds the cache full. That gives three loaded lines per kind
  // and one "full" line per kind, so 2 in total for interstitial and reward.
  for (int capacity : {1, 2, 3}) {
    SCOPED_TRACE(capacity);
    Fresh();
    StartWrapper(AllKinds(1, 1, capacity, capacity));
    rf::LogCapture log;
    W::LoadInterstitial(true);
    W::LoadReward(true);
    Settle();
    EXPECT_EQ(Orv_Mediation::getMediation("inter")->pooled(), capacity);
    EXPECT_EQ(Orv_Mediation::getMediation("reward")->pooled(), capacity);
    EXPECT_EQ(log.Count("inter onAdLoaded"), capacity);
    EXPECT_EQ(log.Count("fetch nut full size"), 2);
  }
}

TEST_F(AdsWrapperTest, FailedRefillsRetryWhileTheCounterIsBelowTheCapacity) {
  for (int capacity : {1, 2, 3}) {
    SCOPED_TRACE(capacity);
    // A fill rate of 0 makes every rewarded request fail, so the number of errors shows exactly
    // how many tries were made.
    Fresh([](auto& c) { c.rewarded.fillRate = 0; });
    StartWrapper(AllKinds(1, 1, 1, capacity));
    rf::LogCapture log;
    W::LoadReward(true);
    Settle();
    // For capacity 3 the counter goes 1, 2, 3. The first two values are below 3 and allow a retry;
    // the third stops the chain and writes the "not next load" line once.
    EXPECT_EQ(log.Count("reward onAdError No fill"), capacity) << "first try plus capacity - 1 retries";
    EXPECT_EQ(log.Count("reward not next load because so many errors "), 1);
    EXPECT_EQ(Errors(W::errorsofReward), capacity);
    EXPECT_FALSE(W::canNextLoad("reward"));
    // A reset request starts again; a success clears the counter.
    Network([](auto& c) { c.rewarded.fillRate = 1; });
    // The readiness check has a side effect: with nothing pooled it returns false and starts a
    // load. That load goes out although the counter stands at its limit, and its success sets the
    // counter back to 0.
    EXPECT_FALSE(W::isRewardReady());
    Settle();
    EXPECT_EQ(Errors(W::errorsofReward), 0);
    EXPECT_TRUE(W::isRewardReady());
  }
}

TEST_F(AdsWrapperTest, CountersActOnlyOnRegisteredKindsAndOtherKeysMayLoad) {
  auto params = AllKinds();
  // With its switch off, the interstitial kind is not registered, so incError("inter") leaves its
  // counter at 0 while the registered banner goes up twice and down once, to 1.
  params.inter_Enable = false;
  StartWrapper(params);
  // A key that is no ad kind gets true, while the known but disabled "inter" gets false.
  EXPECT_TRUE(W::canNextLoad("something else"));
  EXPECT_FALSE(W::canNextLoad("inter"));
  W::incError("inter");
  W::incError("banner");
  W::incError("banner");
  W::decError("banner");
  EXPECT_EQ(Errors(W::errorsofInter), 0);
  EXPECT_EQ(Errors(W::errorsofBanner), 1);
  // The event total is taken before the ready check, the show and the load; an equal total
  // afterwards proves that none of them reached the network.
  const uint64_t before = rf::ads::Network::EventsRaised();
  EXPECT_FALSE(W::isInterReady());
  W::ShowInterstitial([] {});
  W::LoadInterstitial(true);
  Settle();
  EXPECT_FALSE(Orv_Mediation::containsMediation("inter")) << "a disabled kind never loads";
  EXPECT_EQ(rf::ads::Network::EventsRaised(), before);
}

TEST_F(AdsWrapperTest, BannerShownWhenItsLoadCompletesUnlessHiddenMeanwhile) {
  for (bool hideFirst : {false, true}) {
    SCOPED_TRACE(hideFirst);
    Fresh();
    StartWrapper(AllKinds());
    rf::LogCapture log;
    // Holding the network keeps the load pending, which leaves room for HideBanner to run between
    // the request and its completion.
    rf::ads::Network::SetHeld(true);
    W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::Banner());
    EXPECT_TRUE(log.Contains("load because currentBanner"));
    if (hideFirst) W::HideBanner();
    rf::ads::Network::SetHeld(false);
    Settle();
    auto view = View();
    // The banner is taken over in both runs; hiding it meanwhile changes only whether it is
    // visible.
    ASSERT_NE(view, nullptr) << "the loaded banner was taken over";
    EXPECT_EQ(view->IsVisible(), !hideFirst);
    if (!hideFirst) {
      EXPECT_EQ(view->PositionCode(), rf::ads::AdPosition::Bottom);
      EXPECT_TRUE(log.Contains("size of currentBanner 640 100")) << "posted to the main thread";
    }
  }
}

TEST_F(AdsWrapperTest, ShowWhileTheOnlyBannerStillLoadsOnlyPlacesItUntilTheNextShow) {
  StartWrapper(AllKinds());
  rf::ads::Network::SetHeld(true);
  // This pending load takes the only place in the cache. The ShowBanner below therefore cannot
  // start a load of its own, and its wish for a visible banner at the bottom does not reach the
  // load already under way.
  W::LoadBanner(rf::ads::AdPosition::Top, false, AdSize::Banner());
  rf::LogCapture log;
  W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::Banner());
  EXPECT_TRUE(log.Contains("fetch nut full size"));
  rf::ads::Network::SetHeld(false);
  Settle();
  auto view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(view->PositionCode(), rf::ads::AdPosition::Top) << "the earlier load's action placed it";
  // Now the banner is loaded, so the show acts on it at once, moving it to the bottom without
  // another Settle.
  W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::Banner());
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->PositionCode(), rf::ads::AdPosition::Bottom);
}

TEST_F(AdsWrapperTest, ADifferentSizeReplacesTheBannerAndShowsTheNewOne) {
  StartWrapper(AllKinds());
  W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::Banner());
  Settle();
  // Keeping this pointer holds the old view object in memory, so it can still be asked whether it
  // was destroyed after the wrapper has replaced it.
  auto oldView = View();
  ASSERT_TRUE(oldView && oldView->IsVisible());
  // The counter is raised to 1 first; otherwise the 0 expected below would not prove a reset.
  W::incError("banner");
  rf::LogCapture log;
  // While the network is held, the old banner's destruction and the counter reset can be checked
  // before the new banner arrives.
  rf::ads::Network::SetHeld(true);
  W::ShowBanner(rf::ads::AdPosition::Top, AdSize::SmartBanner());
  EXPECT_TRUE(log.Contains("load because adSize diffent "));
  EXPECT_TRUE(oldView->IsDestroyed());
  EXPECT_EQ(Errors(W::errorsofBanner), 0) << "a different size resets the counter";
  rf::ads::Network::SetHeld(false);
  Settle();
  auto view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Size(), AdSize::SmartBanner());
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->PositionCode(), rf::ads::AdPosition::Top);
  EXPECT_TRUE(log.Contains("size of currentBanner 720 100"));
}

TEST_F(AdsWrapperTest, DestroyBannerStartsAFreshHiddenBannerAtTheBottom) {
  StartWrapper(AllKinds());
  W::ShowBanner(rf::ads::AdPosition::Top, std::nullopt);
  Settle();
  auto first = View();
  ASSERT_TRUE(first && first->IsVisible());
  // Destroying also starts the replacement load, so Settle is enough to get a second banner
  // without a further request.
  W::DestroyBanner();
  EXPECT_TRUE(first->IsDestroyed());
  Settle();
  auto second = View();
  ASSERT_NE(second, nullptr);
  // The first view is still held here, so its address cannot be reused and different pointers mean
  // different views.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsVisible());
  EXPECT_EQ(second->PositionCode(), rf::ads::AdPosition::Bottom);
}

TEST_F(AdsWrapperTest, LoadingBannerIsAlwaysAMediumRectangle) {
  StartWrapper(AllKinds());
  rf::LogCapture log;
  // The size passed in is ignored: a standard banner is asked for and a medium rectangle comes
  // back, logged as 600 by 500.
  W::ShowLoadingBanner(rf::ads::AdPosition::Center, AdSize::Banner());
  Settle();
  auto b = std::dynamic_pointer_cast<Orv_Banner>(W::currentLoadingBanner.load());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getSize(), AdSize::MediumRectangle());
  EXPECT_TRUE(b->bannerView()->IsVisible());
  EXPECT_TRUE(log.Contains("size of currentLoadingBanner 600 500"));
  // Hiding keeps the loaded banner, so it still counts as ready afterwards.
  W::HideLoadingBanner();
  EXPECT_FALSE(b->bannerView()->IsVisible());
  EXPECT_TRUE(W::isBannerLoadingReady());
}

TEST_F(AdsWrapperTest, RewardAndCloseRunOnceEachOnTheMainThreadInOrder) {
  for (auto mode :
       {rf::ads::RewardMode::BeforeClose, rf::ads::RewardMode::CloseWithout, rf::ads::RewardMode::Twice}) {
    SCOPED_TRACE(std::string(rf::ads::RewardModeName(mode)));
    Fresh([mode](auto& c) { c.rewarded.rewardMode = mode; });
    StartWrapper(AllKinds());
    // This first check returns false but also starts the load that makes the second check true.
    EXPECT_FALSE(W::isRewardReady());
    Settle();
    ASSERT_TRUE(W::isRewardReady());
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    W::ShowReward(
        [&] {
          calls.push_back("close");
          threads.push_back(std::this_thread::get_id());
        },
        [&] {
          calls.push_back("reward");
          threads.push_back(std::this_thread::get_id());
        });
    // Waiting for the network alone does not run the actions posted to the main thread, so the
    // list must still be empty here; the Settle below runs them.
    ASSERT_TRUE(rf::ads::Network::WaitIdle(20000));
    EXPECT_TRUE(calls.empty()) << "actions wait for the main thread";
    Settle();
    // With CloseWithout the close action comes first and the reward action still follows. With
    // Twice the reward action runs once, so the list has two entries in every mode.
    const std::vector<std::string> expected = mode == rf::ads::RewardMode::CloseWithout
                                                  ? std::vector<std::string>{"close", "reward"}
                                                  : std::vector<std::string>{"reward", "close"};
    EXPECT_EQ(calls, expected);
    for (auto id : threads) EXPECT_EQ(id, mainThread_);
  }
}

TEST_F(AdsWrapperTest, ShowFailuresReloadAndCallNoAction) {
  // Only showing fails here; loading still succeeds, so there is an ad to show and the failure
  // comes from the show itself.
  Network([](auto& c) { c.rewarded.showFailRate = 1; });
  StartWrapper(AllKinds());
  W::LoadReward(true);
  Settle();
  int actions = 0;
  rf::LogCapture log;
  W::ShowReward([&] { ++actions; }, [&] { ++actions; });
  Settle();
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(log.Contains("Reward onAdError Ad failed to show"));
  EXPECT_EQ(Orv_Mediation::getMediation("reward")->pooled(), 1) << "the failure started a fresh load";
}

TEST_F(AdsWrapperTest, StartWithoutAnAndroidRecordRegistersNothing) {
  world_ = std::make_unique<rf::World>();
  // The component is added directly instead of through StartWrapper, so it starts without ad
  // parameters and none of the four kinds is registered.
  world_->Create("Orv_MediationWrapper")->AddComponent<Orv_MediationWrapper>();
  world_->Step(0.0f);
  EXPECT_FALSE(W::isInterReady());
  EXPECT_FALSE(W::isBannerReady());
  for (auto key : {"loading_banner", "banner", "inter", "reward"})
    EXPECT_FALSE(Orv_Mediation::containsMediation(key));
}

TEST_F(AdsWrapperTest, ASecondWrapperDestroysItself) {
  StartWrapper(AllKinds());
  auto* first = W::Instance();
  auto* dup = world().Create("dup")->AddComponent<Orv_MediationWrapper>();
  // The reference is taken before the step because the duplicate is destroyed during it.
  // Afterwards the raw pointer must not be used, while the reference turns false.
  rf::Ref<rf::GameObject> dupObject(dup->gameObject());
  world().Step(0.0f);
  EXPECT_EQ(W::Instance(), first);
  EXPECT_FALSE(dupObject);
}

}  // namespace
