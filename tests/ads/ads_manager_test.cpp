// The game's advertising facade.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/orv_banner.h"
#include "ads_fixture.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace {

using adstest::AdsWorldTest;
using P = ORV::Orv_AdsManage;

class AdsFacadeTest : public AdsWorldTest {
 protected:
  void SetUp() override {
    AdsWorldTest::SetUp();
    // developmentBuild is static and outlives the test, so its value is kept here and put back in
    // TearDown.
    saved_ = P::developmentBuild;
    P::developmentBuild = false;
  }
  void TearDown() override {
    // The static instance is dropped first, while the world it was started in still exists; the
    // base tear-down destroys that world.
    AdsManager::ResetInstance();
    P::developmentBuild = saved_;
    AdsWorldTest::TearDown();
  }
  AdsManager* Start() {
    StartWrapper(adstest::AllKinds());
    world().Create("Orv_AdsManage")->AddComponent<P>();
    RegisterGameManagerTemplate<AdsManager>();
    AdsManager* ads = AdsManager::GetInstance();
    // A step of zero seconds runs the pending starts without using up any of the delays that the
    // tests measure in frames.
    world().Step(0.0f);  // starts
    return ads;
  }
  // Null when there is no current banner, when it is not an Orv_Banner, or when its view has been
  // destroyed.
  static std::shared_ptr<rf::ads::BannerView> View() {
    auto b = std::dynamic_pointer_cast<Orv_Banner>(Orv_MediationWrapper::currentBanner.load());
    return b ? b->bannerView() : nullptr;
  }
  bool saved_ = false;
};

TEST_F(AdsFacadeTest, StartPreloadsTheBannerAndShowsItAtTheBottomAfterAFifthOfASecond) {
  AdsManager* ads = Start();
  ASSERT_NE(ads, nullptr);
  Settle();
  ASSERT_NE(View(), nullptr) << "preloaded";
  EXPECT_FALSE(View()->IsVisible());
  EXPECT_EQ(View()->PositionCode(), rf::ads::AdPosition::Bottom);
  world().RunFrames(3, 0.05f);  // 0.15 s
  EXPECT_FALSE(View()->IsVisible());
  // Five frames make 0.25 s, clearly past the 0.2 s delay. As 0.05 has no exact binary form, a
  // check after four frames would depend on rounding.
  world().RunFrames(2, 0.05f);
  EXPECT_TRUE(View()->IsVisible());
  EXPECT_EQ(AdsManager::GetInstance(), ads) << "one facade for the run";
}

TEST_F(AdsFacadeTest, ForcedInterstitialIsPacedLikeTheOrdinaryOne) {
  AdsManager* ads = Start();
  Settle();                         // the banner preload logs on the SDK thread
  rf::ads::Network::SetHeld(true);  // and nothing else of it may land in the capture
  rf::LogCapture log;
  ads->ShowForcedInterstitial();
  const auto lines = log.Lines();
  rf::ads::Network::SetHeld(false);
  // No game time has passed since the start, so the call must be refused. The size check ends the
  // test before a shorter log is indexed.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "--- Forced Interstitial");
  EXPECT_EQ(lines[1].text.rfind("not enough time ", 0), 0u) << lines[1].text;
}

TEST_F(AdsFacadeTest, VideoReadinessStartsALoadWhenNoneIsThere) {
  AdsManager* ads = Start();
  EXPECT_FALSE(ads->IsVideoReady());
  Settle();
  EXPECT_TRUE(ads->IsVideoReady());
  bool called = false;
  ads->ShowVideo([&](bool) { called = true; });
  Settle();
  EXPECT_FALSE(called) << "the facade's own actions run; the callback is not used";
  EXPECT_TRUE(ads->IsVideoReady()) << "its close loaded the next one";
}

TEST_F(AdsFacadeTest, BannerDisplayedSubscriptionsFromSeveralThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread writes its own element and none of them moves.
  std::vector<int> ids(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { ids[i] = AdsManager::MyBannerDisplayedCallback.Add([](float) {}); });
  for (auto& t : threads) t.join();
  float sum = 0;
  int extra = AdsManager::MyBannerDisplayedCallback.Add([&](float v) { sum += v; });
  for (int id : ids) AdsManager::MyBannerDisplayedCallback.Remove(id);
  AdsManager::MyBannerDisplayedCallback.Raise(2.5f);
  AdsManager::MyBannerDisplayedCallback.Remove(extra);
  // The last subscription of this test is gone, so the sum stays at 2.5; a failed removal would
  // make it 5.
  AdsManager::MyBannerDisplayedCallback.Raise(2.5f);
  EXPECT_FLOAT_EQ(sum, 2.5f);
}

}  // namespace
