/*
 * Checks text before accepting it: a package identifier before it is stored, an address before it
 * is logged and written to the events file. A refused value leaves the previous identifier or last
 * address as it was.
 */
#include "sandbox/store_page.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "sandbox/events_file.h"

namespace rf::StorePage {
namespace {
std::string identifier = "com.ringfall.game";
std::string lastOpened;

bool ValidIdentifier(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
      return false;
  return true;
}
}  // namespace

std::string PackageIdentifier() {
  return identifier;
}

bool SetPackageIdentifier(std::string_view id) {
  if (!ValidIdentifier(id)) {
    Debug::LogError("Store page: package identifier refused: only letters, digits, '_' and '.' are allowed");
    return false;
  }
  identifier = std::string(id);
  return true;
}

bool OpenUrl(std::string_view url) {
  for (char c : url) {
    // The cast matters where char is signed: the byte 0xC3 would be -61 there and be refused as a
    // control character, though bytes above 0x7f are let through.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      Debug::LogError("Store page: address refused (spaces or control characters)");
      return false;
    }
  }
  if (url.empty()) {
    Debug::LogError("Store page: empty address refused");
    return false;
  }
  lastOpened = std::string(url);
  Debug::Log("Opening store address " + lastOpened);
  EventsFile::Append("platform", "open_url", {{"url", lastOpened}});
  return true;
}

std::string LastOpened() {
  return lastOpened;
}

}  // namespace rf::StorePage
