/*
 * Checks the path from a string to glyph quads: splitting colour tags into runs, decoding UTF-8,
 * then laying glyphs out from a shared atlas. The atlas fills as texts are laid out, and a range
 * of dirty rows tells what has to be sent again until ClearDirty empties it. Tests that need real
 * fonts use a fixture that skips when none load; one test loads from a missing directory on
 * purpose.
 */
#include "platform/window/text_layout.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace rf::window {
namespace {

TEST(SplitRichText, RunsJoinToTheVisibleTextAndCarryTheirColours) {
  const Color base = Colors::gray;
  const char* cases[] = {
      "plain",
      "<color=#ff0000>red</color> and <color=#00ff00ff>green</color>",
      "outer <color=#112233>a <color=#445566>b</color> c</color> d",
      "<color=#zzzzzz>bad</color>",             // malformed opening stays text
      "unmatched</color> <color=#ffffff>open",  // unmatched closing stays; open runs to the end
      "",
  };
  // Each text is split twice. With true the tags are taken out, so the joined runs must equal the
  // stripped text; with false the runs must join back to the input, tags included.
  for (const char* text : cases) {
    std::string joined;
    for (const ColoredRun& r : SplitRichText(text, base, true)) joined += r.text;
    EXPECT_EQ(joined, StripRichTextColorTags(text)) << text;
    std::string raw;
    for (const ColoredRun& r : SplitRichText(text, base, false)) raw += r.text;
    EXPECT_EQ(raw, text);
  }
  // Colours nest: closing the inner tag returns to the outer colour, and closing the outer one
  // returns to the base, which gives five runs.
  const auto runs = SplitRichText("outer <color=#112233>a <color=#445566>b</color> c</color> d", base, true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].color, *ParseHtmlColor("#112233"));
  EXPECT_EQ(runs[2].color, *ParseHtmlColor("#445566"));
  EXPECT_EQ(runs[3].color, *ParseHtmlColor("#112233"));
  EXPECT_EQ(runs[4].text, " d");
  EXPECT_EQ(runs[4].color, base);
}

TEST(NextCodePoint, DecodesUtf8AndReplacesBrokenSequences) {
  const std::string s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x99\x82\xFF\xE4\xB8";
  size_t i = 0;
  // The first four are sequences of one to four bytes. The stray byte and the cut-off sequence at
  // the end give one replacement character each, so six calls use up the string.
  const uint32_t expected[] = {'a', 0xE9, 0x4E2D, 0x1F642, 0xFFFD, 0xFFFD};
  for (uint32_t cp : expected) {
    ASSERT_LT(i, s.size());
    EXPECT_EQ(NextCodePoint(s, i), cp);
  }
  EXPECT_EQ(i, s.size());
}

class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A skip raised in SetUp keeps the test body from running, so the tests below can count on
    // loaded fonts.
    if (!fonts.Load(error)) GTEST_SKIP() << error;
  }
  FontSet fonts;
};

TEST_F(FontSetTest, LaysTextOutInsideItsRectangleWithWrappingAndAlignment) {
  Text t;
  t.text = "The quick brown fox jumps over the lazy dog";
  t.fontSize = 20;
  const UiRect rect{{100, 100}, {300, 400}};
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    t.alignment = a;
    std::vector<GlyphQuad> quads;
    fonts.Layout(t, rect, 1.0f, Colors::white, quads);
    ASSERT_FALSE(quads.empty());
    float minY = 1e9f, maxY = -1e9f;
    for (const GlyphQuad& q : quads) {
      EXPECT_GE(q.x0, rect.min.x - 4);  // the distance-field padding may overhang a little
      EXPECT_LE(q.x1, rect.max.x + 4);
      minY = std::min(minY, q.y0);
      maxY = std::max(maxY, q.y1);
    }
    // One line at size 20 would not spread over 40 units, so this shows the text took more than
    // one.
    EXPECT_GT(maxY - minY, 40.0f) << "wrapped onto several lines";
    // Y grows upwards here: upper text is measured from rect.max.y, lower text from rect.min.y and
    // middle text between the two centres.
    const float expected = a == TextAnchor::UpperLeft    ? maxY - rect.max.y
                           : a == TextAnchor::LowerRight ? minY - rect.min.y
                                                         : (minY + maxY) / 2 - rect.center().y;
    EXPECT_NEAR(expected, 0.0f, 12.0f) << static_cast<int>(a);
  }
  // The canvas scale multiplies the size.
  std::vector<GlyphQuad> small, large;
  t.text = "W";
  fonts.Layout(t, rect, 1.0f, Colors::white, small);
  fonts.Layout(t, rect, 2.0f, Colors::white, large);
  ASSERT_EQ(small.size(), 1u);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_NEAR((large[0].y1 - large[0].y0) / (small[0].y1 - small[0].y0), 2.0f, 0.01f);
}

TEST_F(FontSetTest, EveryLanguageOfTheStringTableHasGlyphs) {
  // Latin with accents, Cyrillic, Chinese and Japanese: each glyph gets atlas pixels of its own.
  const char* samples[] = {"Größe é ñ ç", "Привет мир", "你好世界", "こんにちは", "\xEF\xBC\x81"};
  for (const char* s : samples) {
    std::vector<GlyphQuad> quads;
    fonts.LayoutPlain(s, 0, 100, 24, TextAnchor::UpperLeft, Colors::white, quads);
    size_t expected = 0;
    // Spaces produce no quad, so a sample of ten code points with one space expects nine. The loop
    // ends at the string's terminating zero.
    for (size_t i = 0; s[i];) expected += NextCodePoint(s, i) != ' ';
    EXPECT_EQ(quads.size(), expected) << s;
    // A glyph missing from every font would be drawn as '?': all quads the same shape.
    bool varied = false;
    // A sample of one glyph has nothing to differ from, which is why fewer than two quads also
    // pass.
    for (const GlyphQuad& q : quads) varied |= q.u0 != quads[0].u0;
    EXPECT_TRUE(varied || quads.size() < 2) << s;
  }
}

TEST_F(FontSetTest, NewGlyphsMarkOnlyTheirRowsToBeSentAgain) {
  // Loaded: the whole atlas is to be sent. Once sent, a new glyph marks its own rows only.
  EXPECT_TRUE(fonts.dirty());
  EXPECT_EQ(fonts.dirtyTop(), 0);
  EXPECT_EQ(fonts.dirtyBottom(), fonts.atlasHeight());
  std::vector<GlyphQuad> quads;
  fonts.LayoutPlain("Score 0123456789", 0, 100, 24, TextAnchor::UpperLeft, Colors::white, quads);
  fonts.ClearDirty();
  EXPECT_EQ(fonts.dirtyTop(), fonts.dirtyBottom());
  quads.clear();
  fonts.LayoutPlain("Wq", 0, 100, 24, TextAnchor::UpperLeft, Colors::white, quads);
  ASSERT_EQ(quads.size(), 2u);
  for (const GlyphQuad& q : quads) {
    // The rows and the v coordinates share one scale. The smaller and larger v are taken so the
    // check holds whichever way up the quad is stored.
    EXPECT_LE(fonts.dirtyTop(), std::min(q.v0, q.v1));
    EXPECT_GE(fonts.dirtyBottom(), std::max(q.v0, q.v1));
  }
  EXPECT_LT(fonts.dirtyBottom() - fonts.dirtyTop(), fonts.atlasHeight());
}

TEST_F(FontSetTest, GlyphsBakedAfterTheFontPagesAreLetGoMatchAFreshBake) {
  // Each upload lets the font files' pages go; the next new glyphs read them again and must come
  // out exactly as from fonts that were never let go, in every face.
  const char* first = "Score 0123";
  const char* later = "Wxyz \xE4\xBD\xA0\xE5\xA5\xBD \xEE\xA2\xB8";  // Latin, CJK, an icon
  std::vector<GlyphQuad> quads;
  fonts.LayoutPlain(first, 0, 100, 24, TextAnchor::UpperLeft, Colors::white, quads);
  // Only this font set goes through ClearDirty between the two texts; the fresh one below lays out
  // both without it.
  fonts.ClearDirty();
  fonts.LayoutPlain(later, 0, 100, 24, TextAnchor::UpperLeft, Colors::white, quads, true);
  EXPECT_TRUE(fonts.dirty());

  FontSet fresh;
  std::string error;
  ASSERT_TRUE(fresh.Load(error)) << error;
  std::vector<GlyphQuad> freshQuads;
  // The same texts in the same order, so that glyphs land at the same atlas positions and the
  // atlases can be compared whole.
  fresh.LayoutPlain(first, 0, 100, 24, TextAnchor::UpperLeft, Colors::white, freshQuads);
  fresh.LayoutPlain(later, 0, 100, 24, TextAnchor::UpperLeft, Colors::white, freshQuads, true);
  ASSERT_EQ(quads.size(), freshQuads.size());
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].u0, freshQuads[i].u0) << i;
    EXPECT_EQ(quads[i].x1 - quads[i].x0, freshQuads[i].x1 - freshQuads[i].x0) << i;
  }
  EXPECT_EQ(fonts.atlas(), fresh.atlas());
}

TEST(FontSetMissing, NoFontIsAClearErrorNotACrash) {
  FontSet fonts;
  std::string error;
  EXPECT_FALSE(fonts.Load(error, "/nonexistent-font-dir"));
  EXPECT_NE(error.find("no font found"), std::string::npos);
  std::vector<GlyphQuad> quads;
  Text t;
  t.text = "x";
  // A set whose load failed must still accept a layout call and add no quads.
  fonts.Layout(t, UiRect{{0, 0}, {10, 10}}, 1, Colors::white, quads);
  EXPECT_TRUE(quads.empty());
}

}  // namespace
}  // namespace rf::window
