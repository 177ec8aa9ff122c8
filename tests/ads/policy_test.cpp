// The advertising policy: stored and remote settings, interstitial pacing, banner placement,
// test mode and rate-me.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ads/orv_banner.h"
#include "ads_fixture.h"
#include "sandbox/ads_sdk/ad_position.h"
#include "sandbox/store_page.h"
#include "state/saved_keys.h"

namespace {

using adstest::AdsWorldTest;
using adstest::AllKinds;
using P = ORV::Orv_AdsManage;
namespace fs = std::filesystem;

class AdsPolicyTest : public AdsWorldTest {
 protected:
  void SetUp() override {
    AdsWorldTest::SetUp();
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("ads_policy_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    remote_ = (dir_ / "remote.json").string();
    // Points at a file that is never written, so a test starts without remote values until it
    // calls DeliverRemote.
    rf::RemoteSettings::SetSourcePath((dir_ / "missing.json").string());
    savedDevelopmentBuild_ = P::developmentBuild;
    P::developmentBuild = false;
    rf::Time::timeScale = 1;
  }
  void TearDown() override {
    P::developmentBuild = savedDevelopmentBuild_;
    rf::Time::timeScale = 1;
    AdsWorldTest::TearDown();
    // Deleted only after the base tear-down has reset RemoteSettings, whose source files live in
    // this directory.
    fs::remove_all(dir_);
  }

  // A world with a started wrapper and policy (remote settings read from sourcePath, if given).
  void StartPolicy() {
    StartWrapper(AllKinds());
    world().Create("Orv_AdsManage")->AddComponent<P>();
    // Runs the policy's Start with no time passing, so the first countdown is still whole when a
    // test begins to count frames.
    world().Step(0.0f);
    ASSERT_TRUE(rf::RemoteSettings::WaitForFetch(10000));
  }
  // The temporary stream replaces the old content and is flushed and closed at the end of the
  // statement, so the file is complete before a fetch reads it.
  void WriteRemote(const std::string& text) { std::ofstream(remote_) << text; }
  // Reads the remote file now and delivers its completion at the next frame.
  void DeliverRemote(const std::string& text) {
    WriteRemote(text);
    rf::RemoteSettings::SetSourcePath(remote_);
    rf::RemoteSettings::Fetch();
    ASSERT_TRUE(rf::RemoteSettings::WaitForFetch(10000));
    // A zero step delivers the result without moving the pacing countdown, so tests can add up
    // their Frames calls alone.
    world().Step(0.0f);
  }
  // Eight frames make one second, so the first wait of 15 s is 120 frames and an interval of 20 s
  // is 160.
  void Frames(int n) { world().RunFrames(n, 0.125f); }  // exact in binary: pacing sums exactly
  static std::shared_ptr<rf::ads::BannerView> View() {
    auto b = std::dynamic_pointer_cast<Orv_Banner>(Orv_MediationWrapper::currentBanner.load());
    return b ? b->bannerView() : nullptr;
  }

  fs::path dir_;
  std::string remote_;
  bool savedDevelopmentBuild_ = false;
};

TEST_F(AdsPolicyTest, FirstStartWithoutRemoteSettingsUsesDefaultsAndWritesNothing) {
  // The capture has to begin before the start, because the fetch that logs the missing file runs
  // during it.
  rf::LogCapture log;
  StartPolicy();
  EXPECT_EQ(P::TIME_SHOW_TRANSFER, 20);
  EXPECT_TRUE(P::REMOTE_ENABLE_BANNER);
  EXPECT_TRUE(P::REMOTE_ENABLE_RATE);
  // The defaults must stay in memory only; a stored copy would look like a value chosen earlier.
  for (auto key : {Keys::TIME_SHOW_INTERS, Keys::ENABLE_BANNER, Keys::ENABLE_RATE})
    EXPECT_FALSE(rf::Store::HasKey(key));
  EXPECT_EQ(log.Count("Remote settings: " + (dir_ / "missing.json").string() +
                      " not found; stored values stay in force"),
            1);
}

TEST_F(AdsPolicyTest, PacingPermitsAfterFifteenSecondsThenOncePerInterval) {
  StartPolicy();
  rf::LogCapture log;
  Frames(80);  // 10 s
  // 80 frames of 0.125 s use up 10 of the first 15 seconds, which leaves the 5 in the message.
  P::ShowInterstitial();
  EXPECT_TRUE(log.Contains("not enough time 5"));
  Frames(39);  // 14.875 s
  EXPECT_FALSE(P::isCanShowTransfer);
  Frames(1);  // 15 s
  EXPECT_TRUE(P::isCanShowTransfer);
  // The reload happens in the frame that grants the permission, so the second call below, made in
  // that same frame, is told the full 20.
  EXPECT_FLOAT_EQ(P::_timeShowTransfer, 20.0f) << "reloaded with the interval when it ran out";
  log.Clear();
  P::ShowInterstitial();
  P::ShowInterstitial();  // same frame
  EXPECT_EQ(log.Count("ADS: Call interstitial!"), 1);
  EXPECT_TRUE(log.Contains("not enough time 20"));
  // 159 frames are 19.875 s, one frame short of the interval.
  Frames(159);
  EXPECT_FALSE(P::isCanShowTransfer);
  Frames(1);
  EXPECT_TRUE(P::isCanShowTransfer) << "20 s after the permission was taken";
}

TEST_F(AdsPolicyTest, TimeScaleZeroStopsTheCountdown) {
  StartPolicy();
  rf::Time::timeScale = 0;
  // 400 frames would be 50 s at normal speed, more than three times the first wait.
  Frames(400);
  EXPECT_FLOAT_EQ(P::_timeShowTransfer, 15.0f);
  EXPECT_FALSE(P::isCanShowTransfer);
  rf::Time::timeScale = 1;
  Frames(120);
  EXPECT_TRUE(P::isCanShowTransfer);
}

TEST_F(AdsPolicyTest, RemoteIntervalArrivingMidCountdownAppliesFromTheNextReload) {
  StartPolicy();
  Frames(40);  // 5 s
  DeliverRemote(R"({"TIME_SHOW_INTERS": 60, "ENABLE_BANNER": true, "ENABLE_RATE": false})");
  EXPECT_EQ(P::TIME_SHOW_TRANSFER, 60);
  // 40 frames took 5 s off the first 15. The new interval of 60 must not replace the 10 s that are
  // left.
  EXPECT_FLOAT_EQ(P::_timeShowTransfer, 10.0f) << "the running countdown is not changed";
  EXPECT_EQ(rf::Store::GetInt(Keys::TIME_SHOW_INTERS, 0), 60);
  // The fallback of 9 tells a stored false, which is 0, from a key that was never written.
  EXPECT_EQ(rf::Store::GetInt(Keys::ENABLE_RATE, 9), 0);
  Frames(80);  // 15 s
  ASSERT_TRUE(P::isCanShowTransfer);
  rf::LogCapture log;
  P::ShowInterstitial();
  P::ShowInterstitial();
  // The countdown ran out after the new interval had arrived, so it was reloaded with 60, and the
  // refused second call reports that.
  EXPECT_TRUE(log.Contains("not enough time 60"));
  // The next start reads the stored copy.
  P::GetSetupConfig();
  EXPECT_EQ(P::TIME_SHOW_TRANSFER, 60);
  EXPECT_FALSE(P::REMOTE_ENABLE_RATE);
}

TEST_F(AdsPolicyTest, IntervalsOfZeroOrLessAreRefused) {
  // Written before StartPolicy, since the stored interval is read during the start.
  rf::Store::SetInt(Keys::TIME_SHOW_INTERS, -3);
  rf::LogCapture log;
  StartPolicy();
  EXPECT_EQ(P::TIME_SHOW_TRANSFER, 20);
  EXPECT_TRUE(log.Contains("ADS: stored TIME_SHOW_INTERS -3 is not positive; using 20"));
  for (int bad : {0, -60}) {
    DeliverRemote(R"({"TIME_SHOW_INTERS": )" + std::to_string(bad) + "}");
    EXPECT_EQ(P::TIME_SHOW_TRANSFER, 20);
    EXPECT_TRUE(
        log.Contains("ADS: remote TIME_SHOW_INTERS " + std::to_string(bad) + " is not positive; using 20"));
  }
  // 15 s earn the first permission and ShowInterstitial takes it. An interval of zero or less
  // would grant the next one a frame later, so a single further frame is enough to tell.
  Frames(120);
  P::ShowInterstitial();
  Frames(1);
  EXPECT_FALSE(P::isCanShowTransfer) << "pacing still holds";
}

TEST_F(AdsPolicyTest, MalformedOrMistypedRemoteSettingsKeepTheStoredValues) {
  // Both values differ from the defaults, 20 and true, so the checks can tell kept settings from a
  // fall back to the defaults.
  rf::Store::SetInt(Keys::TIME_SHOW_INTERS, 30);
  rf::Store::SetInt(Keys::ENABLE_BANNER, 0);
  StartPolicy();
  rf::LogCapture log;
  // The file stands for a server's answer: hostile documents are refused whole, with the reason,
  // before anything recursive touches them (a deep one used to overflow the main thread's stack).
  struct Hostile {
    std::string text;
    const char* reason;
  };
  // Each document meets a different refusal: broken syntax, an array at the top, 100000 nested
  // arrays against a limit of 16, and a pad of 2097152 characters. The first and last carry an
  // interval of 45, which would show up if a refused document were applied in part.
  const Hostile hostile[] = {
      {R"({"TIME_SHOW_INTERS": 45,)", "is malformed (not valid JSON"},  // cut short
      {"[1, 2]", "is malformed (not an object)"},
      {R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 16 levels"},
      {R"({"TIME_SHOW_INTERS": 45, "pad": ")" + std::string(size_t{2} << 20, 'x') + R"("})",
       "more than the limit"},
  };
  for (const Hostile& h : hostile) {
    log.Clear();
    DeliverRemote(h.text);
    int refused = 0;
    // The path, the reason and the closing words must all be in one line, and exactly one such
    // line may appear for each delivery.
    for (const rf::LogLine& line : log.Lines())
      if (line.text.starts_with("Remote settings: " + remote_ + " ") &&
          line.text.find(h.reason) != std::string::npos &&
          line.text.ends_with("; stored values stay in force"))
        ++refused;
    EXPECT_EQ(refused, 1) << h.reason;
    EXPECT_EQ(P::TIME_SHOW_TRANSFER, 30) << h.reason;
    EXPECT_FALSE(P::REMOTE_ENABLE_BANNER) << h.reason;
  }
  // This document is well formed, so it is judged key by key: the interval keeps its stored 30,
  // while the unusable boolean replaces the stored 0 with true.
  DeliverRemote(R"({"TIME_SHOW_INTERS": "soon", "ENABLE_BANNER": "yes", "EXTRA": [1]})");
  EXPECT_EQ(P::TIME_SHOW_TRANSFER, 30) << "a text is no interval";
  EXPECT_TRUE(P::REMOTE_ENABLE_BANNER) << "the remote default for a bad boolean";
  EXPECT_TRUE(log.Contains("Remote settings: \"TIME_SHOW_INTERS\" is not a 32-bit integer; using 30"));
}

TEST_F(AdsPolicyTest, BannerPositionAndTheRemoteSwitch) {
  StartPolicy();
  // The argument given to ShowBanner and the PositionCode the view must then report.
  struct Case {
    int position, code;
  };
  for (Case c : {Case{0, rf::ads::AdPosition::Bottom}, Case{1, rf::ads::AdPosition::Top},
                 Case{2, rf::ads::AdPosition::Top}}) {
    P::ShowBanner(c.position);
    Settle();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->PositionCode(), c.code) << c.position;
    EXPECT_TRUE(View()->IsVisible());
  }
  DeliverRemote(R"({"ENABLE_BANNER": false})");
  rf::LogCapture log;
  // Position 0 means the bottom, and the loop above left the banner at the top, so any move would
  // be visible in the checks below.
  P::ShowBanner(0);
  EXPECT_TRUE(log.Contains("ADS: [Banner Show] 1 REMOTE_ENABLE_BANNER False"));
  EXPECT_TRUE(log.Contains("ADS: [Banner Show] 3"));
  EXPECT_EQ(View()->PositionCode(), rf::ads::AdPosition::Top) << "nothing moved";
  EXPECT_TRUE(View()->IsVisible()) << "a visible banner is not hidden";
  // Hiding still works while the remote switch is off; the switch only stops ShowBanner.
  P::HideBanner();
  EXPECT_FALSE(View()->IsVisible());
}

TEST_F(AdsPolicyTest, TestModeShowsNoFullScreenAdAndKeepsTheBanner) {
  StartPolicy();
  P::TEST = true;
  rf::LogCapture log;
  // Nothing has been loaded yet, so outside test mode the rewarded question would be answered with
  // false.
  EXPECT_TRUE(P::isHadRewarded());
  EXPECT_TRUE(P::isHadInterstitial());
  std::vector<std::string> calls;
  P::ShowRewardedVideo([&] { calls.push_back("reward"); }, [&] { calls.push_back("close"); });
  // Checked before any Settle, so callbacks that went through the main-thread queue would still be
  // missing here.
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"})) << "both at once, on the caller's thread";
  P::ShowBanner(0);
  Settle();
  ASSERT_NE(View(), nullptr);
  P::HideBanner();
  EXPECT_TRUE(View()->IsVisible());
  EXPECT_TRUE(log.Contains("ADS: [Banner Hide] TEST not use"));
  // 15 s earn a permission first; without it the false checked below would prove nothing.
  Frames(120);
  P::ShowInterstitial();
  EXPECT_TRUE(log.Contains("ADS: [Inter Show] TEST not use"));
  EXPECT_FALSE(P::isCanShowTransfer) << "the permission is consumed in test mode too";
  Settle();
  EXPECT_FALSE(Orv_Mediation::getMediation("reward")->pooled())
      << "test mode never touched the rewarded cache";
}

TEST_F(AdsPolicyTest, RewardedVideoOutsideTestModeRunsTheActionsOnTheMainThread) {
  StartPolicy();
  EXPECT_FALSE(P::isHadRewarded()) << "the first question starts a load";
  Settle();
  ASSERT_TRUE(P::isHadRewarded());
  int rewards = 0, closes = 0;
  P::ShowRewardedVideo([&] { ++rewards; }, [&] { ++closes; });
  // Settle drains the main-thread queue on this thread, so the plain counters need no lock.
  Settle();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
}

TEST_F(AdsPolicyTest, RateMeOpensTheStorePageAndIsRemembered) {
  StartPolicy();
  EXPECT_FALSE(P::isRatedMe());
  P::RateMe();
  EXPECT_TRUE(P::isRatedMe());
  EXPECT_EQ(rf::Store::GetInt(Keys::RATED, 0), 1);
  EXPECT_EQ(rf::StorePage::LastOpened(), "market://details?id=" + rf::StorePage::PackageIdentifier());
  // An ampersand would start a second parameter in the address built from the identifier, so the
  // setter has to refuse it.
  EXPECT_FALSE(rf::StorePage::SetPackageIdentifier("com.x&id=evil")) << "cannot change the address's meaning";
  EXPECT_FALSE(rf::StorePage::OpenUrl("market://details?id=a b"));
}

}  // namespace
