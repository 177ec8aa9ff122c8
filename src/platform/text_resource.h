#pragma once
// Text resources loaded by name ("Localization"): each name maps to a file, or, in tests, to a
// text held in memory. A process-wide table; main thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace rf::TextResources {

// Serves name from the file at path (read on each Load).
void RegisterFile(std::string name, std::string path);
// Serves name from text (tests, generated content). Replaces a file registration.
void RegisterText(std::string name, std::string text);
// Forgets every registration.
void Clear();

// Files larger than this are refused unread: a table is a few kilobytes, and its reader splits
// and copies what it is given.
inline constexpr size_t kMaxTextResourceBytes = size_t{4} << 20;

// Reads resource name into text. False when the name is unknown or its file cannot be read or is
// too large; source then still names what was tried ("<path>" or "resource <name>") and problem
// says what went wrong ("cannot be read", "is N bytes, more than the limit of M"), for the error
// line.
bool Load(std::string_view name, std::string& text, std::string& source, std::string& problem);

}  // namespace rf::TextResources
