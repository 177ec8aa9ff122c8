#pragma once
// Reading JSON documents that come from outside the program (recordings, remote settings,
// content): a size limit on the file and a nesting limit checked by a flat scan before any
// value is built, so a hostile document is refused with a reason instead of exhausting the stack
// of the recursive copies, comparisons and dumps that work on parsed values. Never throws.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rf {

struct DocumentLimits {
  size_t maxBytes = size_t{16} << 20;  // larger files are refused unread
  int maxDepth = 64;                   // arrays and objects inside each other, the outermost counting 1
};

// Reads the whole file at path into text. False with problem ("cannot be read", "is N bytes, more
// than the limit of M") otherwise. Any thread.
bool ReadDocumentFile(const std::string& path, size_t maxBytes, std::string& text, std::string& problem);

// Parses text into out. False with problem ("not valid JSON (at byte N): ...", "nested deeper
// than N levels") otherwise; out is then null. Any thread.
bool ParseJsonDocument(std::string_view text, const DocumentLimits& limits, nlohmann::json& out,
                       std::string& problem);

// Both of the above: the file's problem comes back as "<path>: <problem>".
bool LoadJsonDocument(const std::string& path, const DocumentLimits& limits, nlohmann::json& out,
                      std::string& error);

}  // namespace rf
