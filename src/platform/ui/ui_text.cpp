/*
 * Splits tagged text into coloured runs in one pass, with a stack of colours for nesting.
 * Stripping joins the runs of that same split, so both agree on what counts as a tag. VisibleText
 * goes through it only when richText is on.
 */
#include "platform/ui/ui_text.h"

namespace rf {

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Tag names match in either case: an upper-cased label keeps its colours.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only text is folded, so prefix must itself be lower case.
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

std::vector<ColoredRun> SplitRichText(std::string_view text, const Color& base, bool rich) {
  std::vector<ColoredRun> runs(1, {std::string(), base});
  if (!rich) {
    runs[0].text = std::string(text);
    return runs;
  }
  std::vector<Color> stack{base};
  const auto start = [&](const Color& c) {
    // A run still empty is recoloured, so adjacent tags leave no empty runs between them.
    if (runs.back().text.empty())
      runs.back().color = c;
    else
      runs.push_back({std::string(), c});
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      if (StartsWithNoCase(rest, kOpen)) {
        const size_t end = rest.find('>');
        if (end != std::string_view::npos) {
          if (auto c = ParseHtmlColor(rest.substr(kOpen.size(), end - kOpen.size()))) {
            stack.push_back(*c);
            start(*c);
            i += end + 1;
            continue;
          }
        }
      } else if (stack.size() > 1 && StartsWithNoCase(rest, kClose)) {
        // The size test above keeps base on the stack, so back() is valid after the pop.
        stack.pop_back();
        start(stack.back());
        i += kClose.size();
        continue;
      }
    }
    runs.back().text.push_back(text[i]);
    ++i;
  }
  // A closing tag at the very end starts an empty run: "a<color=#ff0000>b</color>" leaves "a", "b"
  // and "", and the last is dropped. Empty text keeps its single run.
  if (runs.size() > 1 && runs.back().text.empty()) runs.pop_back();
  return runs;
}

std::string StripRichTextColorTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const ColoredRun& run : SplitRichText(text, Color{}, true)) out += run.text;
  return out;
}

std::string Text::VisibleText() const {
  return richText ? StripRichTextColorTags(text) : text;
}

}  // namespace rf
