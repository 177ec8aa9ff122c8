/*
 * Resolves resource names through one table to a text held in memory or to a file path, which Load
 * then reads.
 */
#include "platform/text_resource.h"

#include <map>

#include "platform/json_document.h"

namespace rf::TextResources {
namespace {

struct Entry {
  bool inMemory = false;
  // The text itself when inMemory is true, otherwise the path of the file.
  std::string pathOrText;
};

std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}

}  // namespace

void RegisterFile(std::string name, std::string path) {
  Table()[std::move(name)] = Entry{false, std::move(path)};
}

void RegisterText(std::string name, std::string text) {
  Table()[std::move(name)] = Entry{true, std::move(text)};
}

void Clear() {
  Table().clear();
}

bool Load(std::string_view name, std::string& text, std::string& source, std::string& problem) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    source = "resource " + std::string(name);
    problem = "is not registered";
    return false;
  }
  if (it->second.inMemory) {
    source = "resource " + std::string(name);
    text = it->second.pathOrText;
    return true;
  }
  // Filled before the read, so it names the file on failure too. The size limit applies on this
  // branch only, not to texts in memory.
  source = it->second.pathOrText;
  return ReadDocumentFile(source, kMaxTextResourceBytes, text, problem);
}

}  // namespace rf::TextResources
