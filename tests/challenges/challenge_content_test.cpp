/*
 * Checks the loader of the challenge catalogue from both sides. The shipped data must load
 * completely, and its description keys must match the rows of the localization table. For the
 * failures, a fixture reads the shipped JSON once per test, and each case damages one spot in a
 * copy, writes it to a temporary folder and compares the whole error text. Because the starting
 * document is a good one, a reported error can only come from that one change.
 */
#include "challenges/challenge_content.h"

#include "screens/localization_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using Task = ChallengeManager::ChallengeTask;

TEST(ChallengeCatalogue, ShippedCatalogueLoadsEveryKindWithTranslatedDescriptions) {
  std::vector<Task> tasks;
  std::string error;
  ASSERT_TRUE(LoadChallengeCatalogue(RINGFALL_DATA_DIR, tasks, error)) << error;
  ASSERT_EQ(tasks.size(), 19u);
  std::set<int> kinds;
  for (const Task& t : tasks) {
    kinds.insert(t.challengeType);
    EXPECT_GE(t.value, 1);
  }
  EXPECT_EQ(kinds, (std::set<int>{ChallengeManager::CT_Level, ChallengeManager::CT_Score,
                                  ChallengeManager::CT_Game_Start, ChallengeManager::CT_Days,
                                  ChallengeManager::CT_Skins}));

  // Every description key has a text in all nine languages, with the target's placeholder
  // wherever the number means something.
  std::map<std::string, std::vector<std::string>> rows;
  std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/localization.csv");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = LocalizationManager::SplitCsvLine(line);
    // Rows are stored under their first column, the key; if a key appears twice, the later row
    // wins.
    if (!fields.empty()) rows[fields[0]] = fields;
  }
  for (const Task& t : tasks) {
    ASSERT_TRUE(rows.count(t.description)) << t.description;
    const std::vector<std::string>& row = rows[t.description];
    // Ten fields are the key and nine languages. Column 1 is therefore language 0, which is why
    // the messages print lang - 1.
    ASSERT_EQ(row.size(), 10u) << t.description;
    for (size_t lang = 1; lang < row.size(); ++lang) {
      EXPECT_FALSE(row[lang].empty()) << t.description << " language " << lang - 1;
      // Skin challenges are left out of the placeholder check, since their texts need not show a
      // target.
      if (t.challengeType != ChallengeManager::CT_Skins) {
        EXPECT_THAT(row[lang], ::testing::HasSubstr("XXX")) << t.description << " language " << lang - 1;
      }
    }
  }
}

// Works on a private copy of the catalogue in a temporary folder, so the shipped file is only
// read.
class MalformedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rf_challenges_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/challenges.json");
    shipped_ = json::parse(in);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the text as the folder's catalogue, expects loading to fail without leaving any task
  // behind, and returns the error. The stream is a temporary that closes at the end of its
  // statement, so the loader sees the complete file.
  std::string Load(const std::string& text) {
    std::ofstream(dir_ / "challenges.json") << text;
    std::vector<Task> tasks;
    std::string error;
    EXPECT_FALSE(LoadChallengeCatalogue(dir_.string(), tasks, error));
    EXPECT_TRUE(tasks.empty());
    return error;
  }

  fs::path dir_;
  json shipped_;
};

TEST_F(MalformedCatalogue, EachErrorNamesTheFileTheEntryAndTheProblem) {
  // The expected text leaves out the file path, which differs from run to run and is put in front
  // when comparing.
  struct Case {
    std::function<void(json&)> mutate;
    const char* expected;
  };
  // The cases include the edges of the rules: target 0 is just below the minimum of 1, 5000000000
  // is above the 32-bit maximum of 2147483647, and erasing index 18 of 19 entries leaves 18, one
  // too few.
  const Case cases[] = {
      {[](json& j) { j["challenges"][4]["kind"] = "CT_Coins"; },
       "challenges[4]: kind \"CT_Coins\" is not one of \"CT_Level\", \"CT_Score\", \"CT_Game_Start\", "
       "\"CT_Days\", \"CT_Skins\""},
      {[](json& j) { j["challenges"][7]["target"] = -5; }, "challenges[7]: target -5 must be at least 1"},
      {[](json& j) { j["challenges"][0]["target"] = 0; }, "challenges[0]: target 0 must be at least 1"},
      {[](json& j) { j["challenges"][2].erase("description"); },
       "challenges[2]: missing field \"description\""},
      {[](json& j) { j["challenges"][3]["description"] = ""; },
       "challenges[3]: \"description\" must be a non-empty string"},
      {[](json& j) { j["challenges"][5]["category"] = "CG_Extreme"; },
       "challenges[5]: category \"CG_Extreme\" is not one of \"CG_Easy\", \"CG_Medium\", \"CG_Hard\""},
      {[](json& j) { j["challenges"][1]["target"] = 2.5; },
       "challenges[1]: \"target\" must be a 32-bit integer, got 2.5"},
      {[](json& j) { j["challenges"][1]["target"] = 5000000000; },
       "challenges[1]: \"target\" must be a 32-bit integer, got 5000000000"},
      {[](json& j) { j["challenges"][6]["reward"] = -1; }, "challenges[6]: reward -1 is negative"},
      {[](json& j) { j["challenges"][8]["goal"] = 3; }, "challenges[8]: unknown field \"goal\""},
      {[](json& j) { j["challenges"].erase(18); },
       "challenges: has 18 entries; the shop slots need at least 19"},
      {[](json& j) { j.erase("challenges"); }, "missing field \"challenges\""},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh copy, so the changes do not add up.
    json doc = shipped_;
    c.mutate(doc);
    EXPECT_EQ(Load(doc.dump(1)), (dir_ / "challenges.json").string() + ": " + c.expected);
  }
  // Broken syntax is reported for the file as a whole, without an entry index, because no entries
  // could be read.
  EXPECT_EQ(Load("{\"challenges\": [}"), (dir_ / "challenges.json").string() + ": not valid JSON");
}

}  // namespace
