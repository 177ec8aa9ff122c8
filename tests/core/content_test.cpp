/*
 * Loads the shipped tower content and checks the rules that level building relies on, then breaks
 * one file at a time and checks the error text. The first two tests read the data folder directly
 * and look at the loaded structures. The malformed tests work on parsed copies of the five tower
 * files: a case changes one document, all five are written to a temporary folder, and the load
 * must fail with a message that starts with the path of the changed file. Since the other four
 * files stay as shipped, the error can be traced to that one change.
 */
#include "core/content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace rf {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char* const kFiles[] = {"counts.json", "platforms.json", "objects.json", "tutorials.json",
                              "tasks.json"};

// json::parse throws on text it cannot read, so a missing or broken shipped file stops the test
// here, before a case is built on it.
json ReadShipped(const std::string& file) {
  std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/tower/" + file);
  return json::parse(in);
}

// Turns the four counts of a level into a number of layers, three to a layer. The division is done
// per table, so remainders are dropped before the sum: counts of 4 and 5 give 1 + 1 = 2 layers,
// not 9 / 3 = 3.
int Layers(const TowerContent& c, int n) {
  return c.beginCount[n] / 3 + c.easyCount[n] / 3 + c.midCount[n] / 3 + c.hardCount[n] / 3;
}

TEST(TowerContent, ShippedDataLoads) {
  TowerContent c;
  std::string error;
  ASSERT_TRUE(LoadTowerContent(RINGFALL_DATA_DIR, c, error)) << error;

  // Equal table sizes come first, because Layers() reads all four tables with the same index.
  for (const auto* table : {&c.beginCount, &c.easyCount, &c.midCount, &c.hardCount})
    EXPECT_EQ(table->size(), static_cast<size_t>(kCountTableSize));
  // A short first level, a long last one, never shorter than the level before, a growing hard share.
  EXPECT_LE(Layers(c, 0), 8);
  // Index 90 is the last entry of the 91 in a table.
  EXPECT_GE(Layers(c, 90), 35);
  for (int n = 1; n < kCountTableSize; ++n) EXPECT_GE(Layers(c, n), Layers(c, n - 1)) << "level " << n;
  // The count is first cut to whole layers, then the cast makes the second division keep its
  // fraction: 10 hard counts in a level of 12 layers give 3 / 12 = 0.25, where integer division
  // would give 0.
  auto hardShare = [&](int n) { return static_cast<double>(c.hardCount[n] / 3) / Layers(c, n); };
  EXPECT_EQ(hardShare(0), 0.0);
  EXPECT_LT(hardShare(10), hardShare(30));
  EXPECT_LT(hardShare(30), hardShare(90));

  for (std::string_view name : TowerGroupNames()) {
    const auto* group = c.Group(name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_GE(group->size(), 2u) << name;
    for (const LayerContent& layer : *group) {
      for (const PieceContent& p : layer.pieces) {
        // The vertex count is kept beside the shape it follows from, so the two must agree for
        // each piece.
        EXPECT_EQ(p.vertexCount, RingSectorVertexCount(p.shape));
        // In the level groups the tag is bound to the kind: fail pieces carry "Fail" and the
        // others an empty tag.
        EXPECT_EQ(p.tag, p.kind == PieceKind::Fail ? "Fail" : "");
        // Comparing the first five letters covers every group whose name starts with "begin", and
        // none of those may hold a fail piece.
        if (name.substr(0, 5) == "begin") {
          EXPECT_NE(p.kind, PieceKind::Fail) << layer.name;
        }
      }
    }
  }
  // An unknown name gives a null pointer and not an empty group, so callers have to test the
  // result. The real group is called "mid".
  EXPECT_EQ(c.Group("medium"), nullptr);

  const auto& sp = c.objects.startingPlatform;
  EXPECT_GE(sp.pieces.size(), 3u);
  EXPECT_FALSE(sp.coinHolder.active);
  for (const auto& p : c.objects.finish.pieces) EXPECT_EQ(p.tag, "Finish");
  EXPECT_EQ(c.objects.boost.tag, "Boost");
  EXPECT_EQ(c.objects.coin.tag, "CN");
  EXPECT_FLOAT_EQ(c.settings.rotateSpeed, 270.0f);

  EXPECT_GE(c.tutorials.size(), 3u);
  for (const auto& t : c.tutorials) {
    // This has to stop the test on failure, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(t.children.empty());
    EXPECT_EQ(t.children.back().layer.pieces.front().kind, PieceKind::Finish) << t.name;
  }
  // One task per rule, every task tower ends in the finish.
  std::set<int32_t> types;
  for (const auto& t : c.tasks) {
    types.insert(t.taskType);
    EXPECT_EQ(t.tower.children.back().type, TowerChildContent::Type::Layer);
    EXPECT_EQ(t.tower.children.back().layer.pieces.front().tag, "Finish");
  }
  // The set drops duplicates, so eleven types from eleven tasks proves that no rule is used twice.
  EXPECT_EQ(types.size(), 11u);
  EXPECT_EQ(c.tasks.size(), 11u);
}

TEST(TowerContent, TaskTowerBoostsAndTemplateReferences) {
  TowerContent c;
  std::string error;
  ASSERT_TRUE(LoadTowerContent(RINGFALL_DATA_DIR, c, error)) << error;
  // Points into c.tasks, so it is valid only while that vector is left unchanged. It stays null if
  // no task has the type, which the assert below catches.
  const TaskContent* platforms = nullptr;
  for (const auto& t : c.tasks)
    if (t.taskTypeName == "TASK_PLATFORMS") platforms = &t;
  ASSERT_NE(platforms, nullptr);
  // Boosts and layers are counted apart because a boost takes no step in the default spacing. The
  // third layer is expected at -18 * 2 = -36 even if a boost stands before it.
  int boosts = 0, layers = 0;
  for (const auto& child : platforms->tower.children) {
    if (child.type == TowerChildContent::Type::Boost) {
      ++boosts;
      EXPECT_EQ(child.tag, "Boost");
    } else {
      // Layers default to 18 apart, counting layers only.
      EXPECT_FLOAT_EQ(child.layer.y, -18.0f * layers);
      ++layers;
    }
  }
  EXPECT_EQ(boosts, 1);
  // A layer naming a group template carries a copy of its pieces.
  const TaskContent& first = c.tasks.front();
  // The copied layer also takes the template's name, which shows where its pieces came from.
  EXPECT_EQ(first.tower.children[1].layer.name, "easy[0]");
  EXPECT_EQ(first.tower.children[1].layer.pieces.size(), c.easy[0].pieces.size());
}

// Each case breaks one shipped file; the error must name the file and the problem.
struct BadCase {
  const char* file;
  // Gets the parsed document by reference and changes it in place.
  std::function<void(json&)> mutate;
  // A part of the message without the path. The path is checked separately, because the temporary
  // folder differs from run to run.
  const char* expected;
};

// Gives each test its own data folder and a parsed copy of the shipped files. Write() and
// WriteAll() put text on disk, and Load() reads it back through the real loader.
class MalformedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests apart when several run at once, so one
    // TearDown cannot delete a folder that another test is using.
    dir_ = fs::temp_directory_path() / ("rf_content_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "tower");
    for (const char* f : kFiles) docs_[f] = ReadShipped(f);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load() opens the file.
    std::ofstream(dir_ / "tower" / file) << text;
  }
  void WriteAll() {
    for (const char* f : kFiles) Write(f, docs_[f].dump(1));
  }
  // Expects the load to fail and hands back the message. If the load succeeds, the test is marked
  // as failed but goes on, so the remaining cases still run.
  std::string Load() {
    TowerContent c;
    std::string error;
    EXPECT_FALSE(LoadTowerContent(dir_.string(), c, error));
    return error;
  }
  // The prefix an error must begin with: the full path of the file, a colon and a space.
  std::string Path(const char* file) const { return (dir_ / "tower" / file).string() + ": "; }

  fs::path dir_;
  std::map<std::string, json> docs_;
};

// Builds a "pieces" array from kind, start and end in degrees. A start greater than the end means
// the piece runs across 0: 300 to 20 covers 80 degrees.
json Pieces(std::initializer_list<std::tuple<const char*, int, int>> list) {
  json out = json::array();
  for (auto [kind, start, end] : list) out.push_back({{"kind", kind}, {"start", start}, {"end", end}});
  return out;
}

// The table goes through the files in turn. Most mutations touch a single field, so that no second
// problem can be reported in place of the expected one.
TEST_F(MalformedContent, EachErrorNamesFileAndProblem) {
  const BadCase cases[] = {
      // counts
      {"counts.json", [](json& j) { j["beginCount"].erase(90); },
       "beginCount has 90 entries, needs 91 (entries 0 to 90)"},
      {"counts.json", [](json& j) { j["easyCount"][5] = -3; },
       "easyCount[5] is -3; counts cannot be negative"},
      {"counts.json", [](json& j) { j["midCount"][2] = 2.5; },
       "midCount[2] must be an integer, got number 2.5"},
      {"counts.json", [](json& j) { j["midCount"][2] = "7"; }, "midCount[2] must be an integer, got string"},
      {"counts.json", [](json& j) { j["hardCount"][90] = 100000; }, "hardCount[90] is 100000; at most 600"},
      {"counts.json", [](json& j) { j.erase("hardCount"); }, "missing field \"hardCount\""},
      {"counts.json", [](json& j) { j["beginCount"] = "lots"; },
       "\"beginCount\" must be an array, got string"},
      {"counts.json", [](json& j) { j["bonusCount"] = json::array(); }, "unknown field \"bonusCount\""},
      // platforms: pieces
      {"platforms.json", [](json& j) { j["groups"]["easy"][2]["pieces"][1]["start"] = 400; },
       "template easy[2] piece 1: start 400 is outside 0..360"},
      {"platforms.json", [](json& j) { j["groups"]["mid"][0]["pieces"][0]["end"] = -5; },
       "template mid[0] piece 0: end -5 is outside 0..360"},
      {"platforms.json", [](json& j) { j["groups"]["hard"][1]["pieces"][0].erase("end"); },
       "template hard[1] piece 0: missing field \"end\""},
      {"platforms.json", [](json& j) { j["groups"]["begin"][0]["pieces"][2]["kind"] = 3; },
       "template begin[0] piece 2: \"kind\" must be a string, got number"},
      {"platforms.json", [](json& j) { j["groups"]["easy"][0]["pieces"][0]["kind"] = "lava"; },
       "template easy[0] piece 0: kind \"lava\" is not one of"},
      {"platforms.json", [](json& j) { j["groups"]["easy"][0]["pieces"][0]["kind"] = "finish"; },
       "template easy[0]: piece 0 is of kind \"finish\"; this layer takes safe and fail pieces only"},
      {"platforms.json", [](json& j) { j["groups"]["hard"][1]["pieces"][0]["innerRadius"] = 12; },
       "template hard[1] piece 0: innerRadius 12 must be less than outerRadius 12"},
      {"platforms.json", [](json& j) { j["groups"]["hard"][1]["thickness"] = 0; },
       "template hard[1]: thickness 0 must be positive"},
      {"platforms.json", [](json& j) { j["groups"]["mid"][1]["pieces"][0]["innerRaduis"] = 4; },
       "template mid[1] piece 0: unknown field \"innerRaduis\""},
      {"platforms.json",
       [](json& j) {
         // Equal angles are read as an empty piece and not as a full circle.
         j["groups"]["easy"][1]["pieces"] = Pieces({{"safe", 10, 10}});
       },
       "template easy[1] piece 0: start 10 equals end: the piece covers no angle"},
      {"platforms.json",
       [](json& j) {
         // The two pieces share the ten degrees from 90 to 100.
         j["groups"]["easy"][1]["pieces"] = Pieces({{"safe", 0, 100}, {"fail", 90, 180}});
       },
       "template easy[1]: piece 1 overlaps piece 0"},
      // gaps: closed, too narrow (10 degrees against about 16.9), and closed across 0
      {"platforms.json",
       [](json& j) {
         // Touching edges are no overlap, so these two pieces pass that check and close the ring,
         // which leaves a widest gap of 0.
         j["groups"]["easy"][0]["pieces"] = Pieces({{"safe", 0, 180}, {"fail", 180, 360}});
       },
       "template easy[0]: no gap for the ball: the widest gap is 0 degrees"},
      {"platforms.json",
       [](json& j) {
         // The free space is 355 to 360 and 0 to 5. It has to be joined across 0 to give the 10
         // degrees in the message; measured apart, the parts would be 5 each.
         j["groups"]["mid"][3]["pieces"] = Pieces({{"safe", 5, 355}});
       },
       "template mid[3]: no gap for the ball: the widest gap is 10 degrees"},
      {"platforms.json",
       [](json& j) {
         // The first piece crosses 0 and ends at 20, so the gaps are 20 to 30 and 290 to 300, both
         // 10 degrees wide.
         j["groups"]["hard"][0]["pieces"] = Pieces({{"safe", 300, 20}, {"fail", 30, 290}});
       },
       "template hard[0]: no gap for the ball: the widest gap is 10 degrees"},
      {"platforms.json", [](json& j) { j["groups"]["begin"][0]["pieces"] = json::array(); },
       "template begin[0]: has no pieces"},
      // platforms: groups and ball
      {"platforms.json", [](json& j) { j["groups"]["medium"] = json::array(); },
       "groups: unknown group \"medium\""},
      {"platforms.json", [](json& j) { j["groups"]["mid"] = json::array(); }, "groups: group mid is empty"},
      {"platforms.json", [](json& j) { j["groups"].erase("hardAddnew"); },
       "groups: missing field \"hardAddnew\""},
      {"platforms.json", [](json& j) { j["groups"]["easy"] = json::object(); },
       "groups: \"easy\" must be an array, got object"},
      {"platforms.json", [](json& j) { j["ball"]["pathRadius"] = 20; },
       "ball: pathRadius 20 is outside the ring"},
      {"platforms.json", [](json& j) { j["ball"]["radius"] = "big"; },
       "ball: \"radius\" must be a number, got string"},
      {"platforms.json", [](json& j) { j["ring"]["innerRadius"] = 13; },
       "ring: innerRadius 13 must be less than outerRadius 12"},
      // objects
      {"objects.json", [](json& j) { j["startingPlatform"]["coinHolder"]["childIndex"] = 2; },
       "startingPlatform coinHolder: childIndex is 2; the bonus-level builder takes child 3"},
      {"objects.json",
       [](json& j) {
         // Both pieces are well formed and leave half the ring open, so the number of pieces is
         // what gets refused.
         j["startingPlatform"]["pieces"] = Pieces({{"safe", 0, 90}, {"safe", 90, 180}});
       },
       "startingPlatform: has 2 pieces; it needs at least 3"},
      {"objects.json",
       [](json& j) {
         j["startingPlatform"]["coinHolder"]["coinPoint"] = json::array({1, 2});
       },
       "startingPlatform coinHolder: \"coinPoint\" must be an array of three numbers"},
      {"objects.json",
       [](json& j) {
         // The pieces cover 0 to 270, so 360 - 270 = 90 degrees are missing, and the message gives
         // the angle where the gap begins.
         j["finish"]["pieces"] = Pieces({{"finish", 0, 180}, {"finish", 180, 270}});
       },
       "finish: gap of 90 degrees at 270; it must be a full ring"},
      {"objects.json", [](json& j) { j["finish"]["pieces"][0]["kind"] = "safe"; },
       "finish: piece 0 is of kind \"safe\"; this layer takes finish pieces only"},
      {"objects.json", [](json& j) { j["reviveBlock"]["pieces"][0]["kind"] = "fail"; },
       "reviveBlock: piece 0 is of kind \"fail\"; this layer takes safe pieces only"},
      {"objects.json", [](json& j) { j["mainBranch"]["height"] = 1; }, "mainBranch: height 1 must be 2"},
      {"objects.json", [](json& j) { j["mainBranch"]["radius"] = 1; },
       "mainBranch: radius 1 (x 9.9 = 9.9) would reach the ball"},
      {"objects.json", [](json& j) { j["confettiEffects"] = 0; }, "confettiEffects is 0"},
      {"objects.json", [](json& j) { j["settings"].erase("rotateSpeed"); },
       "settings: missing field \"rotateSpeed\""},
      {"objects.json", [](json& j) { j["settings"]["maxRotSpeed"] = -1; },
       "settings: maxRotSpeed -1 must be positive"},
      {"objects.json", [](json& j) { j["coin"]["visual"] = ""; }, "coin: \"visual\" must not be empty"},
      {"objects.json", [](json& j) { j["finishCoinSet"]["coins"] = json::array(); },
       "finishCoinSet: has no coins"},
      // tutorials
      {"tutorials.json", [](json& j) { j["towers"][0]["layers"].erase(j["towers"][0]["layers"].size() - 1); },
       "tower 0 child 2 (the finish): piece 0 is of kind \"safe\"; this layer takes finish pieces only"},
      {"tutorials.json",
       [](json& j) {
         j["towers"][1]["layers"][1] = {{"type", "boost"}, {"y", -20}};
       },
       "tower 1 child 1: boosts belong in task towers only"},
      {"tutorials.json",
       [](json& j) {
         // The group exists but has indexes 0 to 3, so the message adds its size to help find the
         // right one.
         j["towers"][3]["layers"][2] = {{"template", "mid[9]"}};
       },
       "tower 3 child 2: unknown template \"mid[9]\" (mid has 4)"},
      {"tutorials.json",
       [](json& j) {
         // Here the group itself is unknown, so there is no size to report.
         j["towers"][3]["layers"][2] = {{"template", "medium[0]"}};
       },
       "tower 3 child 2: unknown template \"medium[0]\""},
      {"tutorials.json",
       [](json& j) {
         // An empty "pieces" array still counts as given, so this layer has both fields and is
         // refused before its pieces are looked at.
         j["towers"][3]["layers"][2] = {{"template", "easy[0]"}, {"pieces", json::array()}};
       },
       "tower 3 child 2: needs exactly one of \"template\" and \"pieces\""},
      {"tutorials.json", [](json& j) { j["towers"][0]["layers"][2]["y"] = 10; },
       "tower 0 child 2: y 10 is not below the layer above it (-18)"},
      {"tutorials.json", [](json& j) { j["towers"] = json::array(); }, "\"towers\" is empty"},
      // tasks
      {"tasks.json", [](json& j) { j["tasks"][0]["taskType"] = "TASK_NONE"; },
       "task 0: taskType \"TASK_NONE\" is not a task type"},
      {"tasks.json", [](json& j) { j["tasks"][3]["value"] = -1; }, "task 3: value -1 is negative"},
      {"tasks.json", [](json& j) { j["tasks"][2].erase("description"); },
       "task 2: missing field \"description\""},
      {"tasks.json",
       [](json& j) {
         // The name "finish" is found as a template, but a finish layer is accepted only as the
         // last child, and this is child 1.
         j["tasks"][0]["tower"][1] = {{"template", "finish"}};
       },
       "task 0 child 1: piece 0 is of kind \"finish\"; this layer takes safe and fail pieces only"},
      {"tasks.json",
       [](json& j) {
         // A boost is allowed in a task tower and y -500 is a valid field, so what is refused is
         // its place after the finish.
         j["tasks"][0]["tower"].push_back({{"type", "boost"}, {"y", -500}});
       },
       "task 0: the last child must be the finish layer"},
      {"tasks.json",
       [](json& j) {
         // Layers have a default height and boosts do not, so a boost without "y" is an error.
         j["tasks"][0]["tower"][0] = {{"type", "boost"}};
       },
       "task 0 child 0: missing field \"y\""},
      {"tasks.json", [](json& j) { j["tasks"][0]["tower"][0]["type"] = "coin"; },
       "task 0 child 0: type \"coin\" is not \"layer\" or \"boost\""},
  };
  for (const BadCase& c : cases) {
    // Fresh copies for each case; otherwise the change of one case would stay in the documents and
    // could cause the error of the next.
    docs_.clear();
    for (const char* f : kFiles) docs_[f] = ReadShipped(f);
    c.mutate(docs_[c.file]);
    // All five files are rewritten, which also repairs the one that the case before broke.
    WriteAll();
    const std::string error = Load();
    // The expected text is printed on failure because the path alone would not tell which of the
    // many cases for one file went wrong.
    EXPECT_THAT(error, ::testing::StartsWith(Path(c.file))) << c.expected;
    EXPECT_THAT(error, ::testing::HasSubstr(c.expected)) << error;
  }
}

TEST_F(MalformedContent, UnreadableFilesNameTheFile) {
  // Covers contents that cannot be made by changing a parsed document: cut-off text, a wrong top
  // level, an empty file and no file at all.
  struct RawCase {
    const char* file;
    const char* text;  // nullptr: the file is missing
    const char* expected;
  };
  const RawCase cases[] = {
      {"counts.json", R"({"beginCount": [1, 2,)", "not valid JSON"},
      {"tasks.json", "[1, 2, 3]", "the top level must be an object, got array"},
      {"objects.json", nullptr, "cannot open the file"},
      {"platforms.json", "", "not valid JSON"},
  };
  for (const RawCase& c : cases) {
    // Puts back the file that the previous case overwrote or removed, so that one file is bad at a
    // time.
    WriteAll();
    if (c.text)
      Write(c.file, c.text);
    else
      fs::remove(dir_ / "tower" / c.file);
    const std::string error = Load();
    EXPECT_THAT(error, ::testing::StartsWith(Path(c.file))) << error;
    EXPECT_THAT(error, ::testing::HasSubstr(c.expected)) << error;
  }
}

}  // namespace
}  // namespace rf
