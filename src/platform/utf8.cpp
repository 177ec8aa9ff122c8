/*
 * Validates UTF-8 and upper-cases it one code point at a time. Both public functions walk the text
 * through Decode, whose returned length is the step to the next code point and whose 0 marks
 * malformed bytes: validation stops there, while upper-casing copies the byte and goes on.
 */
#include "platform/utf8.h"

namespace rf {
namespace {

// Decodes one code point at text[i]; returns its length in bytes, 0 when malformed.
size_t Decode(std::string_view text, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = b(0);
  size_t len = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // A lead of F4 can still reach past 0x10FFFF, hence the last test.
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return len;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Maps one code point to one, so a letter whose upper form is several, such as ß, stays as it is.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;  // Latin-1 letters
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: upper even, lower odd, except the two runs that start on odd.
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;  // no simple upper form
    // 0x13A is even and becomes 0x139 here; 0x101 is odd and becomes 0x100 below.
    if (oddRun) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek
  if (c == 0x3C2) return 0x3A3;                                 // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic basic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;                // Cyrillic ё, є, і ...
  return c;
}

}  // namespace

bool IsValidUtf8(std::string_view text, size_t* badOffset) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const size_t len = Decode(text, i, cp);
    if (len == 0) {
      if (badOffset) *badOffset = i;
      return false;
    }
    i += len;
  }
  return true;
}

std::string Utf8ToUpper(std::string_view text) {
  std::string out;
  // Every mapping in Upper keeps the encoded length, so this reservation is enough.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const size_t len = Decode(text, i, cp);
    if (len == 0) {
      // Steps a single byte, so decoding can resume right after the bad one.
      out += text[i++];
      continue;
    }
    Encode(Upper(cp), out);
    i += len;
  }
  return out;
}

}  // namespace rf
