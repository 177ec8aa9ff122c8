#pragma once
// Text labels. Their text may carry rich-text colour tags ("<color=#ffffffff>…</color>") when
// richText is on; the renderer draws them, and StripRichTextColorTags gives the visible text
// for measuring and tests.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"

namespace rf {

// A font asset, by name. Shared (std::shared_ptr) by every text using it.
struct Font {
  std::string name;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Where the text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component {
  RF_COMPONENT(Text)
 public:
  std::string text;
  std::shared_ptr<Font> font;  // nullptr: the renderer's default font
  int fontSize = 14;           // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool raycastTarget = true;
  // A rim drawn around every glyph so the text reads on any background; none while the width is 0.
  Color outlineColor{0, 0, 0, 0.85f};
  float outlineWidth = 0;  // canvas units

  // The text as drawn: colour tags removed when richText is on, as is otherwise.
  std::string VisibleText() const;
};

// One run of text in one colour, tags removed.
struct ColoredRun {
  std::string text;  // UTF-8
  Color color;
};
// Splits text at its well-formed colour tags: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" openings and
// the "</color>" closing each of them (they nest; the tag name in either case). Anything else (malformed or
// unmatched tags) stays as text. With rich false, one run of base.
std::vector<ColoredRun> SplitRichText(std::string_view text, const Color& base, bool rich = true);

// The text without its well-formed colour tags, as the renderer shows it (the runs joined).
std::string StripRichTextColorTags(std::string_view text);

}  // namespace rf
