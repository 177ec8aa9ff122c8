/*
 * Checks that the shared reference materials follow the level index, the glow and the ball skin,
 * and that a broken colors.json is refused with the place of the mistake. The scene tests start a
 * level and compare the reference materials, property by property, with the scheme lists they are
 * filled from. The file tests need no scene: they change a copy of the shipped JSON, write it to a
 * temporary folder and load it from there.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/color_content.h"
#include "play_fixture.h"

namespace {

class ColorsTest : public PlayTest {
 protected:
  colorSchemen& colors() { return *colorSchemen::Instance(); }
  static void ExpectSameColors(const rf::Material& a, const rf::Material& b, const std::string& what) {
    for (const char* p : rf::kSchemeColorProperties)
      EXPECT_EQ(a.GetColor(p), b.GetColor(p)) << what << " " << p;
  }
};

TEST_F(ColorsTest, LevelIndexChoosesTheScheme) {
  // Pairs of level index and expected scheme. They fit a cycle of nine: 9 and 18 come back to
  // scheme 0, and 10 gives scheme 1.
  const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {18, 0}, {10, 1}, {4, 4}};
  for (auto [level, scheme] : cases) {
    Start(level);
    const std::string what = "level " + std::to_string(level);
    const auto k = static_cast<size_t>(scheme);
    ExpectSameColors(*colors().mcRef, *colors().mcC[k], what);
    ExpectSameColors(*colors().platformRef, *colors().platform[k], what);
    ExpectSameColors(*colors().baseCylinderRef, *colors().baseCylinder[k], what);
    ExpectSameColors(*colors().badassRef, *colors().badass[k], what);
    ExpectSameColors(*colors().backgroundRef, *colors().background[k], what);
    EXPECT_EQ(colors().mcCurrentMat, colors().mcC[k]) << what;
    // The trail and the spot must both carry the ball's middle colour, so it is read once and
    // compared twice.
    const rf::Color mid = colors().mcRef->GetColor("_MidColor");
    EXPECT_EQ(colors().trailRef->GetColor("_ColorMain"), mid) << what;
    EXPECT_EQ(colors().spot->color, mid) << what;
    EXPECT_EQ(colors().mcRefTransp->GetColor("_ColorMain"), colors().mcRefSuper->GetColor("_SpecColor"))
        << what;
  }
}

TEST_F(ColorsTest, MoreColoursVariantDrawsAnExtraScheme) {
  for (int run = 0; run < 6; ++run) {
    Start(run, "GAME_MORE_COLORS");
    const auto& list = colors().mcC;
    const auto it = std::find(list.begin(), list.end(), colors().mcCurrentMat);
    ASSERT_NE(it, list.end());
    // Indexes 0 to 8 are the ones the level cycle can reach, so 9 or more means an extra scheme
    // was drawn.
    EXPECT_GE(it - list.begin(), 9);
  }
}

TEST_F(ColorsTest, GlowOnTwiceChangesOnceAndGlowOffRestoresTheLevelColours) {
  Start(2);
  colors().GlowOn();
  ExpectSameColors(*colors().mcRef, *colors().mcRefSuper, "glow");
  // Green is a marker: if the second GlowOn copied the glow colours again, it would be
  // overwritten.
  colors().mcRef->SetColor("_ColorMain", rf::Colors::green);
  colors().GlowOn();
  EXPECT_EQ(colors().mcRef->GetColor("_ColorMain"), rf::Colors::green);
  colors().GlowOff();
  // Level index 2 uses scheme 2, so these are the colours to come back to.
  ExpectSameColors(*colors().mcRef, *colors().mcC[2], "after glow");
  EXPECT_EQ(colors().trailGlobal->GetColor("_ColorMain"), colors().mcC[2]->GetColor("_MidColor"));
}

TEST_F(ColorsTest, ShortSchemeListLogsAndKeepsTheOtherKinds) {
  rf::LogCapture log;
  Load(7);
  // The list is cut after the load but before the first frame. Level 7 needs index 7, and only 0
  // to 2 are left.
  colors().badass.resize(3);
  Frame();
  EXPECT_TRUE(log.Contains("Colour scheme 7 has no badass material"));
  ExpectSameColors(*colors().mcRef, *colors().mcC[7], "ball");
  ExpectSameColors(*colors().platformRef, *colors().platform[7], "pieces");
  // Play goes on: the glow still switches.
  ball().scoreInRow = 100;
  Frame();
  EXPECT_TRUE(colors().isGlowing);
}

TEST_F(ColorsTest, SpotColourOnBouncesWithBallSkinTen) {
  rf::Store::SetInt(Keys::currentSkin, 10);
  Start(0);
  const rf::Material& colored = *colors().mcRefColored;
  for (int i = 0; i < 20; ++i) {
    Touch(*Piece(0));
    ball().currentPlatform = nullptr;
    const rf::Color c = colors().spot->color;
    // Which of the three colours a bounce picks is left open; a colour from outside the set fails.
    EXPECT_TRUE(c == colored.GetColor("_ColorMain") || c == colored.GetColor("_MidColor") ||
                c == colored.GetColor("_SpecColor"));
  }
}

class ColorFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("ringfall_colors_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/colors.json");
    good_ = nlohmann::json::parse(in);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Returns an empty string on success and the error otherwise, so one comparison checks both the
  // result and the message.
  std::string Load(const nlohmann::json& j) {
    std::ofstream(dir_ / "colors.json") << j.dump();
    rf::ColorSchemesContent out;
    std::string error;
    return rf::LoadColorSchemes(dir_.string(), nullptr, out, error) ? "" : error;
  }
  std::filesystem::path dir_;
  nlohmann::json good_;
};

TEST_F(ColorFileTest, BadContentIsNamedWithItsPlace) {
  EXPECT_EQ(Load(good_), "");
  nlohmann::json few = good_;
  few["schemes"].erase(11);
  EXPECT_EQ(Load(few), "colors.json: schemes: expected 12 schemes, found 11");
  nlohmann::json missing = good_;
  missing["schemes"][3]["platform"].erase("_MidColor");
  EXPECT_EQ(Load(missing), "colors.json: schemes[3].platform: missing \"_MidColor\"");
  nlohmann::json bad = good_;
  bad["mcRefSuper"]["_SpecColor"] = "red";
  EXPECT_EQ(Load(bad),
            "colors.json: mcRefSuper._SpecColor: \"red\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  nlohmann::json noKind = good_;
  noKind["schemes"][0].erase("badass");
  EXPECT_EQ(Load(noKind), "colors.json: schemes[0]: missing \"badass\"");
  // Written directly, because Load() can only write well-formed JSON. Byte 4 is the "o" of "not".
  std::ofstream(dir_ / "colors.json") << "{ not json";
  rf::ColorSchemesContent out;
  std::string error;
  EXPECT_FALSE(rf::LoadColorSchemes(dir_.string(), nullptr, out, error));
  EXPECT_TRUE(error.starts_with("colors.json: not valid JSON (at byte 4)")) << error;
  // The brackets balance, so this is valid JSON and the depth limit has to be what refuses it.
  std::ofstream(dir_ / "colors.json") << std::string(100000, '[') << std::string(100000, ']');
  EXPECT_FALSE(rf::LoadColorSchemes(dir_.string(), nullptr, out, error));
  EXPECT_EQ(error, "colors.json: nested deeper than 16 levels");
}

}  // namespace
