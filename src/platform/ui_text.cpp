/*
 * Strips colour tags in a single pass, copying everything else byte by byte. A depth counter is
 * enough because the colours themselves are discarded.
 */
#include "platform/ui_text.h"

namespace rf {

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
}  // namespace

std::string StripRichTextColorTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;  // open colour tags not yet closed
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      // The comparison is exact, so an upper-case tag stays as text.
      if (rest.substr(0, kOpen.size()) == kOpen) {
        const size_t end = rest.find('>');
        if (end != std::string_view::npos &&
            ParseHtmlColor(rest.substr(kOpen.size(), end - kOpen.size())).has_value()) {
          ++depth;
          i += end + 1;
          continue;
        }
      } else if (depth > 0 && rest.substr(0, kClose.size()) == kClose) {
        --depth;
        i += kClose.size();
        continue;
      }
    }
    // Also reached by a '<' that opened no valid tag; scanning resumes at the next byte.
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

std::string Text::VisibleText() const {
  return richText ? StripRichTextColorTags(text) : text;
}

}  // namespace rf
