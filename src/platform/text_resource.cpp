#include "platform/text_resource.h"

#include <fstream>
#include <map>
#include <sstream>

namespace rf::TextResources {
namespace {

struct Entry {
  bool inMemory = false;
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

bool Load(std::string_view name, std::string& text, std::string& source) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    source = "resource " + std::string(name);
    return false;
  }
  if (it->second.inMemory) {
    source = "resource " + std::string(name);
    text = it->second.pathOrText;
    return true;
  }
  source = it->second.pathOrText;
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  text = buf.str();
  return true;
}

}  // namespace rf::TextResources
