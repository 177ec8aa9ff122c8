// The sandbox ad network: configuration from file and options, its own event thread,
// reproducible runs from a seed.
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "ads/orv_params.h"
#include "platform/log.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/interstitial_ad.h"
#include "sandbox/ads_sdk/rewarded_ad.h"

namespace {

using namespace rf::ads;

// The network is shared by the whole process, so it is shut down on both sides of a test: before,
// to drop whatever ran earlier, and after, so that no event reaches handlers whose captured locals
// are gone.
class AdsNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Network::Shutdown(); }
  void TearDown() override { Network::Shutdown(); }
};

TEST_F(AdsNetworkTest, BadNetworkSettingsAreLoggedAndMadeSafe) {
  AdNetworkConfig c;
  rf::LogCapture log;
  const auto json = nlohmann::json::parse(R"({
    "seed": -1, "colour": "blue",
    "banner": {"loadLatencyMinMs": -50, "loadLatencyMaxMs": -10, "fillRate": 3, "bogus": 1},
    "interstitial": {"showDurationMs": -1, "failureMessages": [], "rewardMode": "sometimes"},
    "rewarded": 7
  })");
  // Returns true although nearly every entry is bad: each one is clamped, replaced or skipped by
  // itself. Only a root that is not an object, like the array at the end, makes the call return
  // false.
  EXPECT_TRUE(ApplyNetworkJson(c, json, "test"));
  EXPECT_EQ(c.seed, 1u);
  EXPECT_EQ(c.banner.loadLatencyMinMs, 0);
  // Both bounds were negative, -50 and -10, and both end at 0, which keeps the range valid.
  EXPECT_EQ(c.banner.loadLatencyMaxMs, 0);
  EXPECT_EQ(c.banner.fillRate, 1.0);
  EXPECT_EQ(c.interstitial.showDurationMs, 0);
  // An empty list is replaced by one default message, so a simulated failure still has a text to
  // report.
  EXPECT_EQ(c.interstitial.failureMessages, std::vector<std::string>{"No fill"});
  EXPECT_EQ(c.interstitial.rewardMode, RewardMode::BeforeClose);
  EXPECT_TRUE(log.Contains("Ads network config (test): unknown key \"colour\" ignored"));
  EXPECT_TRUE(log.Contains("Ads network config (test): unknown key \"banner.bogus\" ignored"));
  EXPECT_TRUE(
      log.Contains("Ads network config (test): \"banner.loadLatencyMinMs\" = -50 is below 0; using 0"));
  EXPECT_TRUE(log.Contains("Ads network config (test): \"rewarded\" is not an object; ignored"));
  EXPECT_FALSE(ApplyNetworkJson(c, nlohmann::json::array(), "test"));
}

TEST_F(AdsNetworkTest, OptionsAdjustOneSetting) {
  AdNetworkConfig c;
  EXPECT_TRUE(ApplyNetworkOption(c, "rewarded.rewardMode=twice"));
  EXPECT_TRUE(ApplyNetworkOption(c, "interstitial.fillRate=0.25"));
  // This shorthand sets the lower and upper latency together, giving a fixed delay of 40 ms.
  EXPECT_TRUE(ApplyNetworkOption(c, "banner.loadLatencyMs=40"));
  EXPECT_TRUE(ApplyNetworkOption(c, "seed=7"));
  EXPECT_EQ(c.rewarded.rewardMode, RewardMode::Twice);
  EXPECT_EQ(c.interstitial.fillRate, 0.25);
  EXPECT_EQ(c.banner.loadLatencyMinMs, 40);
  EXPECT_EQ(c.banner.loadLatencyMaxMs, 40);
  EXPECT_EQ(c.seed, 7u);
  // Typed by hand, so refused rather than clamped, and a refused option changes nothing.
  const AdNetworkConfig before = c;
  // Covers a missing separator, an empty key, an empty value, numbers out of range or not finite,
  // an unknown mode and an unknown field. All of them run against the same config, so a partial
  // write by one would still be visible in the comparisons after the loop.
  for (const char* bad :
       {"no equals sign", "=3", "rewarded.fillRate=", "rewarded.fillRate=-5", "rewarded.fillRate=NaN",
        "rewarded.rewardMode=sometimes", "banner.colour=3", "interstitial.loadLatencyMs=-1"}) {
    std::string problem;
    EXPECT_FALSE(ApplyNetworkOption(c, bad, &problem)) << bad;
    EXPECT_FALSE(problem.empty()) << bad;
  }
  EXPECT_EQ(c.rewarded.fillRate, before.rewarded.fillRate);
  EXPECT_EQ(c.rewarded.rewardMode, before.rewarded.rewardMode);
  EXPECT_EQ(c.interstitial.loadLatencyMinMs, before.interstitial.loadLatencyMinMs);
}

TEST_F(AdsNetworkTest, TheShippedAdsFileReadsCleanly) {
  rf::LogCapture log;
  const AdsFile file = LoadAdsFile(std::string(RINGFALL_DATA_DIR) + "/ads.json");
  EXPECT_TRUE(file.read);
  ASSERT_TRUE(file.android.has_value());
  EXPECT_TRUE(file.android->inter_Enable);
  EXPECT_FALSE(file.android->Inter_ID.empty());
  // Any captured line counts as a failure, so a misspelt key or a clamped value in the shipped
  // file is caught here even though loading would succeed.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(AdsNetworkTest, BadAdsFilesLeaveAdvertisingOffOrClamped) {
  rf::LogCapture log;
  EXPECT_FALSE(ParseAdsFile("{\"android\": {", "cut").android.has_value());
  const std::string deep = "{\"network\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_FALSE(ParseAdsFile(deep, "deep").read) << "refused before anything recursive runs";
  int refused = 0;
  // Counts lines that have one of the two prefixes and also the shared ending; exactly one is
  // expected from each refused text.
  for (const auto& line : log.Lines())
    refused += (line.text.starts_with("Ads config (cut): malformed (not valid JSON") ||
                line.text.starts_with("Ads config (deep): malformed (nested deeper than 16 levels")) &&
               line.text.ends_with("; advertising stays off");
  EXPECT_EQ(refused, 2);
  EXPECT_FALSE(LoadAdsFile("/nonexistent/ads.json").read);
  // Numbers out of range move to the nearest limit, so -2 becomes 0 and 100000 becomes kMaxCaches.
  // Values of the wrong type are not converted: "yes" does not enable banners and the number 5
  // does not become an id.
  const AdsFile f = ParseAdsFile(
      R"({"android": {"inter_caches": -2, "reward_caches": 100000, "banner_Enable": "yes", "Inter_ID": 5, "x": 1},
          "web": {}})",
      "bad");
  ASSERT_TRUE(f.android.has_value());
  EXPECT_EQ(f.android->inter_caches, 0);
  EXPECT_EQ(f.android->reward_caches, Orv_Params::kMaxCaches);
  EXPECT_FALSE(f.android->banner_Enable);
  EXPECT_TRUE(f.android->Inter_ID.empty());
  EXPECT_TRUE(log.Contains("Ads config (bad android): \"inter_caches\" = -2 is outside 0..50; using 0"));
  EXPECT_TRUE(log.Contains("Ads config (bad android): unknown key \"x\" ignored"));
  EXPECT_TRUE(log.Contains("Ads config (bad): unknown key \"web\" ignored"));
}

// Load outcomes for one seed, by request, as '+' (filled) and '-' (answers may arrive in any order).
std::string Pattern(uint64_t seed) {
  AdNetworkConfig c;
  c.seed = seed;
  c.interstitial.loadLatencyMinMs = 0;
  c.interstitial.loadLatencyMaxMs = 3;
  c.interstitial.fillRate = 0.5;
  Network::Configure(c);
  Network::Initialize("seeded");
  // A '?' that survives marks a request that was never answered.
  std::string out(40, '?');
  std::mutex m;
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 40; ++i) {
    auto ad = InterstitialAd::Create("x");
    // The index is captured by value, so each answer lands in its own request's slot even when the
    // 0 to 3 ms latencies deliver them out of order.
    ad->OnAdLoaded.Add(nullptr, [&, i](AdObject&, const EventArgs&) {
      std::lock_guard lock(m);
      out[i] = '+';
    });
    ad->OnAdFailedToLoad.Add(nullptr, [&, i](AdObject&, const AdFailedToLoadEventArgs&) {
      std::lock_guard lock(m);
      out[i] = '-';
    });
    ad->LoadAd(AdRequest::Builder().Build());
    // Keeps every ad alive until its answer has arrived; the loop's own pointer goes away at the
    // end of each pass.
    ads.push_back(ad);
  }
  EXPECT_TRUE(Network::WaitIdle(20000));
  // Stops the network so that the next call starts its random sequence from the seed again instead
  // of continuing this one.
  Network::Shutdown();
  return out;
}

TEST_F(AdsNetworkTest, ASeedGivesTheSameRun) {
  const std::string a = Pattern(42);
  EXPECT_EQ(a, Pattern(42));
  // With 40 requests filled at even odds, two unrelated seeds would agree by chance only about
  // once in 2^40 runs.
  EXPECT_NE(a, Pattern(43));
  // Both outcomes have to occur, otherwise a network that ignored its seed and fill rate could
  // pass the equality check with a constant string.
  EXPECT_NE(a.find('+'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(AdsNetworkTest, EventsComeOnTheSdkThreadAndWaitWhileHeld) {
  AdNetworkConfig c;
  c.rewarded.loadLatencyMinMs = c.rewarded.loadLatencyMaxMs = 0;
  c.rewarded.showDurationMs = 0;
  Network::Configure(c);
  Network::Initialize("threads");
  auto ad = RewardedAd::Create("r");
  std::atomic<int> loaded{0};
  std::thread::id eventThread;
  ad->OnAdLoaded.Add(nullptr, [&](AdObject& sender, const EventArgs&) {
    eventThread = std::this_thread::get_id();
    EXPECT_EQ(sender.TypeName(), "RewardedAd");
    EXPECT_TRUE(Network::OnEventThread());
    // Incremented last: once the test reads 1 from this atomic, the plain eventThread written
    // before it can be read without a race.
    ++loaded;
  });
  Network::SetHeld(true);
  ad->LoadAd(AdRequest::Builder().Build());
  // With zero latency the load would be answered at once, so running into the 50 ms limit shows
  // that holding really keeps the event back.
  EXPECT_FALSE(Network::WaitIdle(50));
  EXPECT_EQ(loaded.load(), 0);
  Network::SetHeld(false);
  ASSERT_TRUE(Network::WaitIdle(20000));
  EXPECT_EQ(loaded.load(), 1);
  EXPECT_NE(eventThread, std::this_thread::get_id());

  std::atomic<int> failedToShow{0};
  ad->OnAdFailedToShow.Add(nullptr, [&](AdObject&, const AdErrorEventArgs& e) {
    EXPECT_EQ(e.message, "Ad is not ready to be shown");
    ++failedToShow;
  });
  // One load pays for one show. The first call uses up the ad, so exactly one failure is expected
  // from the pair.
  ad->Show();
  ad->Show();  // the second finds nothing loaded
  ASSERT_TRUE(Network::WaitIdle(20000));
  EXPECT_EQ(failedToShow.load(), 1);
}

TEST_F(AdsNetworkTest, LoadsBeforeInitialisationFail) {
  AdNetworkConfig c;
  c.interstitial.loadLatencyMinMs = c.interstitial.loadLatencyMaxMs = 0;
  // Configured but deliberately not initialised. The refusal still arrives as a failure event
  // through the queue, which is why the test waits before reading the message.
  Network::Configure(c);
  auto ad = InterstitialAd::Create("x");
  std::string message;
  ad->OnAdFailedToLoad.Add(nullptr,
                           [&](AdObject&, const AdFailedToLoadEventArgs& e) { message = e.message; });
  ad->LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(Network::WaitIdle(20000));
  EXPECT_EQ(message, "Ads SDK not initialized");
}

}  // namespace
