// Caches: purge and refill order, capacity, hand-out oldest first, registration.
#include <gtest/gtest.h>

#include "ads/orv_interstitial.h"
#include "ads/orv_reward_video.h"
#include "ads_fixture.h"

namespace {

using adstest::AdsTest;

class AdsCacheTest : public AdsTest {
 protected:
  std::shared_ptr<Orv_Mediation> Cache(int capacity) {
    auto m = Orv_Mediation::getMediation("inter", capacity);
    m->setVendor(Orv_Vendor("unit/inter", Orv_Vendor::Interstitial));
    return m;
  }
  static void Fill(double rate) {
    Network([rate](auto& c) { c.interstitial.fillRate = rate; });
  }
};

TEST_F(AdsCacheTest, RefillPurgesExpiredInOrderAndStartsOneLoad) {
  auto m = Cache(3);
  auto make = [] {
    return std::make_shared<Orv_Interstitial>("unit/inter", Orv_Vendor::kTimeoutLoadingMs,
                                              Orv_Vendor::kTimeoutLoadedMs);
  };
  auto failed = make(), loaded = make(), loading = make();
  Fill(0);
  failed->load(nullptr);
  Settle();
  Fill(1);
  loaded->load(nullptr);
  Settle();
  rf::ads::Network::SetHeld(true);
  loading->load(nullptr);
  ASSERT_TRUE(failed->isExpired());
  ASSERT_TRUE(loaded->isLoaded());
  ASSERT_TRUE(loading->isLoading());
  m->ads = {failed, loaded, loading};

  m->fetch(nullptr);
  ASSERT_EQ(m->pooled(), 3) << "the failed one was purged and one new instance started";
  EXPECT_EQ(m->ads[0], loaded);
  EXPECT_EQ(m->ads[1], loading);
  EXPECT_TRUE(m->ads[2]->isLoading());
  rf::LogCapture log;
  m->fetch(nullptr);
  EXPECT_TRUE(log.Contains("fetch nut full size"));

  // Two expired neighbours are both purged: the walk does not skip the one that moves up.
  m->ads = {failed, make(), loaded};
  m->fetch(nullptr);
  ASSERT_EQ(m->pooled(), 2);
  EXPECT_EQ(m->ads[0], loaded);
  rf::ads::Network::SetHeld(false);
}

TEST_F(AdsCacheTest, LoadingInstancesCountAgainstTheCapacity) {
  auto m = Cache(2);
  rf::ads::Network::SetHeld(true);
  m->fetch(nullptr);
  m->fetch(nullptr);
  EXPECT_EQ(m->pooled(), 2);
  rf::LogCapture log;
  m->fetch(nullptr);
  EXPECT_EQ(m->pooled(), 2);
  EXPECT_EQ(log.Count("fetch nut full size"), 1);
  rf::ads::Network::SetHeld(false);
}

TEST_F(AdsCacheTest, DispatchHandsOutOldestLoadedFirstAndNeverTwice) {
  auto m = Cache(3);
  m->fetch(nullptr);
  m->fetch(nullptr);
  Settle();
  const auto older = m->ads[0];
  const auto newer = m->ads[1];
  EXPECT_EQ(m->dispatch(), older);
  EXPECT_EQ(m->dispatch(), newer);
  EXPECT_EQ(m->dispatch(), nullptr);
  EXPECT_FALSE(m->isReady());
}

TEST_F(AdsCacheTest, ReadinessDoesNotPurgeAnAdPastItsLoadedTime) {
  rf::ads::WallClock::SetManual(1'000'000);
  auto m = Cache(1);
  m->fetch(nullptr);
  Settle();
  rf::ads::WallClock::Advance(2 * 3600000LL);
  ASSERT_TRUE(m->ads[0]->isExpired());
  EXPECT_TRUE(m->isReady()) << "only a refill purges";
  m->fetch(nullptr);  // purges and starts a fresh one
  Settle();
  EXPECT_EQ(m->pooled(), 1);
  EXPECT_FALSE(m->ads[0]->isExpired());
}

TEST_F(AdsCacheTest, RegistrationDefaultsAndMisconfiguredCachesAreSafe) {
  EXPECT_FALSE(Orv_Mediation::containsMediation("other"));
  auto m = Orv_Mediation::getMediation("other");
  EXPECT_TRUE(Orv_Mediation::containsMediation("other"));
  EXPECT_EQ(m->getSizeOfCaches(), 10);
  EXPECT_FALSE(m->target.has_value());
  EXPECT_EQ(Orv_Mediation::getMediation("other", 3), m) << "an existing cache keeps its capacity";
  rf::LogCapture log;
  m->fetch(nullptr);  // no vendor: refused with a log line, nothing pooled
  EXPECT_EQ(m->pooled(), 0);
  EXPECT_EQ(log.Count("Orv_Mediation: no vendor for this cache; nothing loaded"), 1);

  auto negative = Orv_Mediation::getMediation("negative", -4);
  EXPECT_EQ(negative->getSizeOfCaches(), 0);
  negative->setVendor(Orv_Vendor("unit/x", Orv_Vendor::Interstitial));
  negative->fetch(nullptr);
  EXPECT_EQ(negative->pooled(), 0);
}

TEST_F(AdsCacheTest, FailuresReachTheCallerWithTheSenderTypeLogged) {
  auto m = Cache(1);
  Fill(0);
  auto rec = std::make_shared<adstest::Recorder>();
  rf::LogCapture log;
  m->fetch(rec);
  Settle();
  EXPECT_EQ(rec->Calls(), std::vector<std::string>{"error:No fill"});
  EXPECT_TRUE(log.Contains("InterstitialAd"));
}

// Each pooled instance's SDK object holds the relay that points back at its cache, so a strong
// pointer there would keep a cleared cache, its instances and their SDK objects for ever. A shown
// ad whose close never comes (the SDK shut down mid-show) is let go when the caches are cleared.
TEST_F(AdsCacheTest, ClearingFreesCachesInstancesSdkAdsAndAdsLeftShownAtShutdown) {
  const std::pair<const char*, Orv_Vendor::AdType> kinds[] = {{"inter", Orv_Vendor::Interstitial},
                                                              {"reward", Orv_Vendor::RewardedVideo}};
  for (const auto& [key, type] : kinds) {
    SCOPED_TRACE(key);
    auto m = Orv_Mediation::getMediation(key, 2);
    m->setVendor(Orv_Vendor(std::string("unit/") + key, type));
    m->fetch(std::make_shared<adstest::Recorder>());
    m->fetch(nullptr);
    Settle();
    ASSERT_EQ(m->pooled(), 2);
    ASSERT_TRUE(m->isReady());
    std::vector<std::weak_ptr<void>> all = {m, m->ads[0], m->ads[1]};
    for (const auto& ad : m->ads) {
      if (auto inter = std::dynamic_pointer_cast<Orv_Interstitial>(ad)) all.push_back(inter->interstitial());
      if (auto video = std::dynamic_pointer_cast<Orv_RewardVideo>(ad)) all.push_back(video->rewardedAd());
    }
    rf::ads::Network::SetHeld(true);
    m->show(std::make_shared<adstest::Recorder>());  // the oldest, kept while shown
    m.reset();
    EXPECT_EQ(Orv_AdImplement::shownKept(), 1);
    rf::ads::Network::Shutdown();  // its opening and close are dropped
    Orv_Mediation::clearAll();
    EXPECT_EQ(Orv_AdImplement::shownKept(), 0);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(all[i].expired()) << "object " << i;
    rf::ads::Network::Initialize("test-app");
  }
}

}  // namespace
