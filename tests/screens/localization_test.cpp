/*
 * Follows a text from the CSV string table to a label: a line is cut into fields, a locale picks
 * the language column, the table is parsed, a key is looked up and a widget shows the result. The
 * tests of line cutting, locales and UTF-8 call plain functions and need no world. The later ones
 * share a fixture that registers a table under one resource name, then load it through the manager
 * or parse its text directly. A table must be served before the load or lookup meant to see it.
 * The resource and the language override are process-wide, so the fixture puts them back after
 * each test.
 */
#include "screens/localization_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/device_language.h"
#include "platform/text_resource.h"
#include "platform/ui/ui_text.h"
#include "platform/utf8.h"
#include "screens/localized_text.h"
#include "state/saved_keys.h"

namespace {

using Fields = std::vector<std::string>;

// Binary mode keeps the bytes as they are on disk, so carriage returns and byte offsets reach the
// parser unchanged. A file that cannot be opened gives an empty string.
std::string RealTable() {
  std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/localization.csv", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SplitCsvLine, CutsFieldsAsTheTableFormatSays) {
  // A quote opens a quoted field only if a closing one follows. In the "never closed" row none
  // does, so the quote stays as an ordinary character and the comma after "open" cuts as usual,
  // giving three fields.
  const struct {
    const char* line;
    Fields fields;
  } cases[] = {
      {"KEY,en,de", {"KEY", "en", "de"}},
      {"KEY,\"one, two\",de", {"KEY", "one, two", "de"}},  // quoted comma; the next field is still German
      {"KEY,en,,it", {"KEY", "en", "", "it"}},             // two commas in a row: an empty field
      {"KEY,\"say \"\"hi\"\"\",de", {"KEY", "say \"\"hi\"\"", "de"}},  // doubled quotes stay doubled
      {"KEY,en,de\r", {"KEY", "en", "de", ""}},        // a carriage return adds one empty field
      {"KEY,en,", {"KEY", "en"}},                      // a final comma adds none
      {"KEY,\"\",de", {"KEY", "\"\"", "de"}},          // an empty quoted field is two quotes
      {"KEY,\"ab\"cd,de", {"KEY", "ab", "cd", "de"}},  // text after the closing quote is a field
      {",en", {"", "en"}},
      {"KEY, spaced ,de", {"KEY", " spaced ", "de"}},  // spaces are kept
      {"KEY,\"open, never closed", {"KEY", "\"open", " never closed"}},
      {"KEY,\"ab\"\"", {"KEY", "ab", "\""}},     // the last quote pair backs off to a closing quote
      {"KEY,\"a\rb\",c", {"KEY", "a\rb", "c"}},  // a quoted field may hold a carriage return
      {"\r", {""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizationManager::SplitCsvLine(c.line), c.fields) << c.line;
}

// Column 0 is English and also the fallback: Korean, plain "zh" and the traditional Chinese
// locales have no column of their own and land there. Only simplified Chinese gets column 6.
TEST(DeviceLanguage, LocalesPickTheirColumn) {
  const struct {
    const char* locale;
    int column;
  } cases[] = {
      {"de_DE.UTF-8", 1}, {"it_IT", 2},
      {"es_MX.UTF-8", 3}, {"pt_BR.UTF-8", 4},
      {"pt_PT", 4},       {"ja_JP.UTF-8", 5},
      {"zh_CN.UTF-8", 6}, {"zh-Hans", 6},
      {"zh_SG", 6},       {"fr_CA", 7},
      {"ru_RU.UTF-8", 8}, {"en_GB", 0},
      {"C", 0},           {"C.UTF-8", 0},
      {"POSIX", 0},       {"zh_TW.UTF-8", 0},
      {"zh-Hant-HK", 0},  {"zh_HK", 0},
      {"zh", 0},          {"ko_KR.UTF-8", 0},
      {"de_AT@euro", 1},  {"", 0},
  };
  for (const auto& c : cases) {
    const auto language = rf::LanguageFromLocale(c.locale);
    // The result is an optional, so it is checked before the dereference below.
    ASSERT_TRUE(language) << c.locale;
    EXPECT_EQ(LocalizationManager::LanguageIndex(*language), c.column) << c.locale;
  }
  // Text not shaped like a locale gives no language at all, unlike a well-formed locale without a
  // column, which gives 0.
  EXPECT_FALSE(rf::LanguageFromLocale("/etc/passwd"));
  EXPECT_FALSE(rf::LanguageFromLocale("12"));
}

TEST(Utf8, UpperCasesTheTableAlphabetsAndChecksEncoding) {
  // The sharp s has no single capital in common use and stays as it is, while the letters around
  // it change.
  EXPECT_EQ(rf::Utf8ToUpper("réussi ça über straße"), "RÉUSSI ÇA ÜBER STRAßE");
  EXPECT_EQ(rf::Utf8ToUpper("испытание ёж"), "ИСПЫТАНИЕ ЁЖ");
  // Kana and ideographs have no case. Markup is not spared: tag names and hex digits are raised
  // too, which the capitalized label further down shows again.
  EXPECT_EQ(rf::Utf8ToUpper("クリア 已完成 <color=#ffffffff>"), "クリア 已完成 <COLOR=#FFFFFFFF>");
  EXPECT_TRUE(rf::IsValidUtf8("ÀÖ ж 日本 😀"));
  size_t at = 0;
  // The offset counts from 0: "ok" fills bytes 0 and 1, so the lead byte with nothing after it is
  // reported at 2.
  EXPECT_FALSE(rf::IsValidUtf8("ok\xC3", &at));
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(rf::IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(rf::IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(rf::IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

// A world with the string table's manager; each test serves the table it needs.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty in-memory store keeps the language index that a load saves away from other tests
    // and from real saved data.
    rf::Store::SetBackend(rf::MakeMemoryStore());
    LocalizationManager::ResetInstance();
    world_ = std::make_unique<rf::World>();
    RegisterGameManagerTemplate<LocalizationManager>();
    // The default table; a test that needs another serves its own before it first asks the manager
    // for a text.
    Serve(RealTable());
  }
  void TearDown() override {
    world_.reset();
    LocalizationManager::ResetInstance();
    // Later tests in the same program would otherwise run in the last language set here.
    rf::SetDeviceLanguageOverride(rf::SystemLanguage::English);
    // Replaces whatever text the test served with the shipped file, under the same name.
    rf::TextResources::RegisterFile(LocalizationManager::kResourceName,
                                    std::string(RINGFALL_DATA_DIR) + "/localization.csv");
  }
  // Only registers the text. A test whose manager has already loaded a table calls
  // LoadLocalization afterwards to have the new one read.
  static void Serve(std::string text) {
    rf::TextResources::RegisterText(LocalizationManager::kResourceName, std::move(text));
  }
  // Dereferences without a check, so it relies on the world and the manager template made in
  // SetUp.
  static LocalizationManager& Manager() { return *LocalizationManager::GetInstance(); }
  std::unique_ptr<rf::World> world_;
};

TEST_F(LocalizationTest, RealTableIsCompleteInEveryLanguage) {
  const std::string text = RealTable();
  const LocalizationTable english = ParseLocalizationTable(text, 0);
  // The message is evaluated only when the check fails, so front() is reached only with at least
  // one problem in the list.
  EXPECT_TRUE(english.problems.empty()) << english.problems.front();
  // Keys the game's code and content ask for.
  for (const char* key :
       {"BEST_SCORE", "NEW_RECORD", "COMPLETED", "SKIN_UNLOCKED", "TAP_TO_PLAY", "TAP_TO_RESTART", "REVIVE",
        "SPIN", "OK", "BACK", "BUY", "LEVEL_PASSED", "CHALLENGE_PASSED", "CHALLENGE_FAILED", "COMING_SOON",
        "TASK_GRAVITY_HIGH_DESCR", "TASK_TINY_HOLES_DESCR"})
    EXPECT_TRUE(english.entries.count(key)) << key;
  for (int language = 1; language < LocalizationManager::kLanguageCount; ++language) {
    const LocalizationTable t = ParseLocalizationTable(text, language);
    EXPECT_TRUE(t.problems.empty());
    // Stops here on a mismatch, since the loop below looks up each key in the English entries and
    // at() throws on one that is absent.
    ASSERT_EQ(t.entries.size(), english.entries.size());
    int translated = 0;
    for (const auto& [key, value] : t.entries) {
      translated += value != english.entries.at(key);
      // A number placeholder survives translation.
      EXPECT_EQ(value.find("XXX") != std::string::npos,
                english.entries.at(key).find("XXX") != std::string::npos)
          << key << " in column " << language + 1;
    }
    // Some words are the same in two languages, so not every entry has to differ, but more than
    // three quarters must. The division is whole: 10 entries give 30 / 4 = 7, so at least 8 must
    // differ.
    EXPECT_GT(translated, static_cast<int>(t.entries.size()) * 3 / 4) << "column " << language + 1;
  }
  EXPECT_EQ(english.entries.at("LEVEL_PASSED"), "Level XXX passed");
  EXPECT_EQ(english.entries.at("NEW_RECORD"), "NEW RECORD");
}

TEST_F(LocalizationTest, DeviceLanguagePicksTheColumnAndIsStored) {
  const struct {
    rf::SystemLanguage language;
    int index;
    const char* spin;
  } cases[] = {
      {rf::SystemLanguage::Portuguese, 4, "GIRAR"},       {rf::SystemLanguage::Japanese, 5, "回す"},
      {rf::SystemLanguage::ChineseSimplified, 6, "转动"}, {rf::SystemLanguage::ChineseTraditional, 0, "SPIN"},
      {rf::SystemLanguage::Russian, 8, "КРУТИТЬ"},        {rf::SystemLanguage::Unknown, 0, "SPIN"},
  };
  // One manager serves all cases, so an index saved by an earlier load must not win over the
  // device: Japanese stores 5, and the next load, for simplified Chinese, must store 6.
  for (const auto& c : cases) {
    rf::SetDeviceLanguageOverride(c.language);
    Manager().LoadLocalization();
    EXPECT_EQ(Manager().GetCurrentLanguage(), c.index);
    EXPECT_EQ(rf::Store::GetInt(Keys::currentLanguage), c.index);
    EXPECT_EQ(Manager().GetString("SPIN"), c.spin);
  }
}

TEST_F(LocalizationTest, LookupsConvertMarkupAndFillPlaceholders) {
  Serve("K,Tap <<here>> now\nP,XXX of YYY <<x>>\n");
  // Only the lookup without arguments turns double angle brackets into a colour tag. With
  // arguments the markup is left alone, placeholders without a value stay, and a text without
  // placeholders ignores the argument.
  EXPECT_EQ(Manager().GetString("K"), "Tap <color=#ffffffff>here</color> now");
  EXPECT_EQ(Manager().GetString("K", "1"), "Tap <<here>> now");
  EXPECT_EQ(Manager().GetString("P", "3"), "3 of YYY <<x>>");
  EXPECT_EQ(Manager().GetString("P", "3", "19"), "3 of 19 <<x>>");
  EXPECT_EQ(Manager().GetString("MISSING"), "String not found!");
  EXPECT_EQ(Manager().GetString("MISSING", "1", "2"), "String not found!");
}

TEST_F(LocalizationTest, CarriageReturnLineEndsLeaveNoCarriageReturnInValues) {
  // Each row has exactly ten fields before its line end. SplitCsvLine makes an extra empty field
  // of a final carriage return, so the empty log checked below shows that the loader does not take
  // these rows for eleven fields.
  Serve("A,alpha,Alpha-de,a,a,a,a,a,a,a\r\nB,\"be, ta\",Beta-de,b,b,b,b,b,b,b\r\n");
  rf::LogCapture log;
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::German);
  EXPECT_EQ(Manager().GetString("A"), "Alpha-de");
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::English);
  // A new language override takes effect at the next load, not at the next lookup.
  Manager().LoadLocalization();
  EXPECT_EQ(Manager().GetString("B"), "be, ta");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, FaultyTablesLogOneLineAndFallBackToEnglish) {
  const std::string good = "OK,OK,OK,OK,OK,OK,OK,确定,OK,ОК\n";
  const struct {
    std::string table;
    std::string error;    // the one error line
    std::string russian;  // what "X" shows in Russian
  } cases[] = {
      {good + "X,yes,ja,si,si,sim,はい,是,oui\n",
       "resource Localization: line 2: expected 10 fields (key and 9 "
       "languages), found 9; those rows show their English text",
       "yes"},
      {good + "X,yes\n",
       "resource Localization: line 2: expected 10 fields (key and 9 languages), found 2; "
       "those rows show their English text",
       "yes"},
      {good + "X,yes,ja,si,si,sim,はい,是,oui,\xD0\n",
       "resource Localization: line 2: invalid UTF-8 at byte 35; those rows show their English text", "yes"},
      {good + "X,yes,ja,si,si,sim,はい,是,oui,да\nX,no,nein,no,no,não,いいえ,否,non,нет\nX\n",
       "resource Localization: line 3: key X repeated; the first one stands (and 1 more); those rows show "
       "their English text",
       "да"},
      // A key that is not UTF-8 names no text the game asks for: its row is left out.
      {good + "X,yes,ja,si,si,sim,はい,是,oui,да\n\xD0X,yes,ja,si,si,sim,はい,是,oui,да\n",
       "resource Localization: line 3: invalid UTF-8 at byte 1; those rows show their English text", "да"},
  };
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::Russian);
  for (const auto& c : cases) {
    Serve(c.table);
    rf::LogCapture log;
    Manager().LoadLocalization();
    ASSERT_EQ(log.Lines().size(), 1u) << c.table;
    EXPECT_EQ(log.Lines()[0].level, rf::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, c.error);
    EXPECT_EQ(Manager().GetString("X"), c.russian);
    // One bad row must not cost the sound rows their translation.
    EXPECT_EQ(Manager().GetString("OK"), "ОК");
    for (const auto& [key, text] : *Manager().localization)
      EXPECT_TRUE(rf::IsValidUtf8(key) && rf::IsValidUtf8(text)) << c.table;
  }
}

TEST_F(LocalizationTest, AnUnreadableOrOversizedTableShowsNotFoundAndSaysWhy) {
  // The process id keeps test programs running at the same time from sharing the file.
  const std::string big = ::testing::TempDir() + "/big_localization_" + std::to_string(getpid()) + ".csv";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string row = "OK,OK,OK,OK,OK,OK,OK,OK,OK,OK\n";
    // Counting up to and including the limit makes the file end just past it. With a limit of 100
    // the 30-byte row would be written at 0, 30, 60 and 90, giving 120 bytes.
    for (size_t n = 0; n <= rf::TextResources::kMaxTextResourceBytes; n += row.size()) out << row;
  }
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {"/nonexistent/localization.csv", "cannot be read"},
      {big, "more than the limit of " + std::to_string(rf::TextResources::kMaxTextResourceBytes)},
  };
  for (const Case& c : cases) {
    rf::TextResources::RegisterFile(LocalizationManager::kResourceName, c.path);
    // Drops the loaded table so that the next lookup has to read the resource again and log why it
    // failed.
    Manager().localization.reset();
    rf::LogCapture log;
    EXPECT_EQ(Manager().GetString("OK"), "String not found!") << c.path;
    ASSERT_EQ(log.Lines().size(), 1u) << c.path;
    const std::string line = log.Lines()[0].text;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(line.rfind(c.path + ": cannot read the string table (", 0), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("; texts show \"String not found!\""), std::string::npos) << line;
  }
  std::remove(big.c_str());
}

TEST_F(LocalizationTest, LocalizedTextFillsItsWidgetOnEveryEnable) {
  Serve("T,Win XXX <<levels>>,Gewinne XXX Level,,,,,,,\n");
  rf::GameObject* go = rf::World::Current().Create("label");
  auto* text = go->AddComponent<rf::Text>();
  auto* localized = go->AddComponent<LocalizedText>();
  localized->textID = "T";
  localized->XXX = "5";
  localized->randomColor = true;
  // Both ends of the range are red, so a random pick from it has a known result.
  localized->colorRange.keys = {{0, rf::Colors::red}, {1, rf::Colors::red}};
  localized->UpdateText();
  EXPECT_EQ(text->text, "Win 5 <color=#ffffffff>levels</color>");
  EXPECT_EQ(text->color, rf::Colors::red);
  localized->capitalized = true;
  // The flag alone does not redraw the label; switching the object off and on fills it again.
  // Capitals are applied after the markup is converted, so the tag is raised too, and VisibleText
  // must still strip it.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(text->text, "WIN 5 <COLOR=#FFFFFFFF>LEVELS</COLOR>");
  EXPECT_EQ(text->VisibleText(), "WIN 5 LEVELS");
  localized->textID = "NOPE";
  localized->UpdateText();
  EXPECT_EQ(text->text, "STRING NOT FOUND!");
}

// Random edits of the real table (bytes dropped, doubled, flipped, quotes and line breaks put in)
// never crash the loader, and whatever it loads is well-formed text.
TEST_F(LocalizationTest, MutatedTablesLoadSafely) {
  const std::string base = RealTable();
  // A fixed seed repeats the same edits on each run, so a failing table can be produced again.
  rf::Random::InitState(7);
  // Separators, quotes, line breaks and markup brackets, plus a UTF-8 lead byte without its
  // follower and a byte that UTF-8 never uses. The bound of 8 in the pick below must match the
  // number of entries.
  const char specials[] = {',', '"', '\r', '\n', '\xC3', '\xFF', '<', '>'};
  for (int round = 0; round < 400; ++round) {
    std::string t = base;
    const int edits = rf::Random::Range(1, 12);
    // Erasing can empty the text, and then there is no position left to pick.
    for (int e = 0; e < edits && !t.empty(); ++e) {
      const size_t at = static_cast<size_t>(rf::Random::Range(0, static_cast<int32_t>(t.size())));
      switch (rf::Random::Range(0, 4)) {
        case 0:
          // erase and substr both stop at the end of the string, so a length running past it is
          // harmless.
          t.erase(at, static_cast<size_t>(rf::Random::Range(1, 40)));
          break;
        case 1:
          t.insert(at, 1, specials[rf::Random::Range(0, 8)]);
          break;
        case 2:
          t[at] = static_cast<char>(rf::Random::Range(0, 256));
          break;
        default:
          t.insert(at, t.substr(at, static_cast<size_t>(rf::Random::Range(1, 60))));
      }
    }
    const LocalizationTable table = ParseLocalizationTable(t, rf::Random::Range(0, 9));
    // Faulty rows may be dropped or fall back to English, but what stays must have a key and a
    // valid, non-empty text.
    for (const auto& [key, value] : table.entries) {
      ASSERT_FALSE(key.empty());
      ASSERT_TRUE(rf::IsValidUtf8(value)) << value;
      ASSERT_FALSE(value.empty());
    }
  }
}

}  // namespace
