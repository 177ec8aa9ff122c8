#pragma once
// UTF-8 text helpers the game needs without a Unicode library: checking a byte string and upper
// casing the alphabets the string table uses (Latin, Greek, Cyrillic). Pure functions.
#include <cstddef>
#include <string>
#include <string_view>

namespace rf {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). When false and badOffset is given, it receives the byte offset of the first fault.
bool IsValidUtf8(std::string_view text, size_t* badOffset = nullptr);

// text in upper case: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters are mapped;
// everything else (CJK, digits, markup, malformed bytes) is copied unchanged.
std::string Utf8ToUpper(std::string_view text);

}  // namespace rf
