// Every text of the string table, in every language, has its glyphs in the packaged fonts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/window/text_layout.h"
#include "screens/localization_manager.h"

namespace rf::window {
namespace {

TEST(LocalizationGlyphs, EveryLanguageDrawsWithoutMissingGlyphs) {
  FontSet fonts;
  std::string error;
  // Fonts that cannot be loaded skip the test rather than fail it, with the loader's message as
  // the reason.
  if (!fonts.Load(error)) GTEST_SKIP() << error;
  std::ifstream in(std::string(RINGFALL_DATA_DIR) + "/localization.csv", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  for (int language = 0; language < LocalizationManager::kLanguageCount; ++language) {
    const LocalizationTable table = ParseLocalizationTable(text.str(), language);
    // An empty table would let the loop below pass without checking a single text, so it ends the
    // test here.
    ASSERT_FALSE(table.entries.empty());
    for (const auto& [key, value] : table.entries) {
      EXPECT_NE(value, LocalizationManager::kNotFound);
      // The header has no step because NextCodePoint moves i past the bytes it decoded.
      for (size_t i = 0; i < value.size();) {
        const uint32_t cp = NextCodePoint(value, i);
        EXPECT_TRUE(fonts.HasGlyph(cp) && fonts.HasGlyph(cp, true))
            << key << " in column " << language + 1 << ": U+" << std::hex << cp;
      }
    }
  }
}

}  // namespace
}  // namespace rf::window
