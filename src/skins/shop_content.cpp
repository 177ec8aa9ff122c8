/*
 * Turns the shop's JSON into a checked list of slots. LoadShopContent walks the records in order
 * and stops at the first problem, with an error that says where it is; the helpers translate kind
 * names and compare skin numbers with the art counts. What earlier records claimed is kept in two
 * tables so that later ones can be checked against it. The result is built in a local value and
 * moved to the caller at the very end, so a failed load leaves the caller's content as it was.
 */
#include "skins/shop_content.h"

#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json_document.h"
#include "platform/texture_library.h"
#include "skins/skin_art.h"

namespace {

using nlohmann::json;

// Compares against KindName, so each spelling is kept in one place; a new kind must join this list
// as well. On false, kind is left untouched.
bool KindOf(const std::string& name, ShopSlotContent::Kind& kind) {
  for (auto k : {ShopSlotContent::Kind::Ball, ShopSlotContent::Kind::Splash, ShopSlotContent::Kind::Column})
    if (name == KindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

// Whether the skin content has a skin of this kind and number.
bool HasSkin(ShopSlotContent::Kind kind, int id) {
  switch (kind) {
    case ShopSlotContent::Kind::Ball:
      return id >= 0 && id < SkinArt::kBallSkins;
    case ShopSlotContent::Kind::Splash:
      // Numbers 1 to 11 belong to no splash. Number 12 maps to index 1, so with 9 sprites the last
      // valid number would be 19 (19 - 11 = 8).
      return id == 0 || (id >= 12 && id - 11 < SkinArt::kSplashSprites);
    case ShopSlotContent::Kind::Column:
      // Columns also start at 12 but map to index 0, so 8 textures would allow 12 to 19.
      return id == 0 || (id >= 12 && id - 12 < SkinArt::kColumnTextures);
  }
  return false;
}

}  // namespace

const char* KindName(ShopSlotContent::Kind kind) {
  switch (kind) {
    case ShopSlotContent::Kind::Ball:
      return "ball";
    case ShopSlotContent::Kind::Splash:
      return "splash";
    case ShopSlotContent::Kind::Column:
      return "column";
  }
  return "";
}

bool LoadShopContent(const std::string& dataDir, int challengeCount, ShopContent& out, std::string& error) {
  const std::string file = "shop.json";
  // Limited in size and nesting before it is parsed, as every content file.
  std::string text, problem;
  json root;
  if (!rf::ReadDocumentFile(dataDir + "/" + file, rf::DocumentLimits{}.maxBytes, text, problem) ||
      !rf::ParseJsonDocument(text, rf::DocumentLimits{}, root, problem)) {
    error = file + ": " + problem;
    return false;
  }
  const auto slots = root.is_object() ? root.find("slots") : root.end();
  if (!root.is_object() || slots == root.end() || !slots->is_array()) {
    error = file + ": slots: expected an array";
    return false;
  }
  ShopContent content;
  // Keyed by kind and number together: ball 12 and splash 12 may both be listed, a second ball 12
  // may not.
  std::set<std::pair<int, int>> seen;
  std::map<int, std::pair<int, std::string>> locks;  // number -> its lock and the slot that set it
  for (size_t i = 0; i < slots->size(); ++i) {
    const json& j = (*slots)[i];
    std::string where = file + ": slots[" + std::to_string(i) + "]";
    if (!j.is_object()) {
      error = where + ": expected an object";
      return false;
    }
    ShopSlotContent slot;
    const auto kind = j.find("kind");
    const auto id = j.find("id");
    if (id == j.end() || !id->is_number_integer()) {
      error = where + ": id: expected an integer";
      return false;
    }
    slot.id = id->get<int32_t>();
    // A missing or non-text kind becomes an empty name, so the location can still be written, with
    // "?" in its place, before KindOf refuses it.
    const std::string kindName = kind != j.end() && kind->is_string() ? kind->get<std::string>() : "";
    where += " (" + (kindName.empty() ? std::string("?") : kindName) + " " + std::to_string(slot.id) + ")";
    if (!KindOf(kindName, slot.kind)) {
      error = where + ": kind: expected \"ball\", \"splash\" or \"column\"";
      return false;
    }
    if (!HasSkin(slot.kind, slot.id)) {
      error = where + ": id: no " + kindName + " skin has this number";
      return false;
    }
    if (!seen.insert({static_cast<int>(slot.kind), slot.id}).second) {
      error = where + ": id: listed twice for this kind";
      return false;
    }
    const auto lock = j.find("challenge");
    if (slot.id == 0) {
      // Even a null value under this key is refused. The slot keeps its lock of -1, which
      // ShopButton treats as open.
      if (lock != j.end()) {
        error = where + ": challenge: the default skin has no lock";
        return false;
      }
    } else {
      // The range is checked in 64 bits before narrowing: read as 32 bits, 4294967296 could turn
      // into 0 and pass.
      if (lock == j.end() || !lock->is_number_integer() || lock->get<int64_t>() < 0 ||
          lock->get<int64_t>() >= challengeCount) {
        error = where + ": challenge: expected the number of a catalogue challenge, 0 to " +
                std::to_string(challengeCount - 1);
        return false;
      }
      slot.lockChallenge = lock->get<int32_t>();
      // One number, one lock: buying either kind records the same challenge as done.
      const auto [other, added] = locks.try_emplace(slot.id, slot.lockChallenge, kindName);
      // try_emplace keeps the first slot's entry. If ball 12 set lock 5, a column 12 with lock 5
      // passes and one with lock 6 is refused, naming the ball slot.
      if (!added && other->second.first != slot.lockChallenge) {
        error = where + ": challenge: " + std::to_string(slot.lockChallenge) + " differs from the " +
                other->second.second + " " + std::to_string(slot.id) + " slot's " +
                std::to_string(other->second.first);
        return false;
      }
    }
    // Required of each slot, the default ones included, and checked in 64 bits like the lock.
    const auto price = j.find("price");
    if (price == j.end() || !price->is_number_integer() || price->get<int64_t>() < 0 ||
        price->get<int64_t>() > INT32_MAX) {
      error = where + ": price: expected a whole number of coins, 0 or more";
      return false;
    }
    slot.price = price->get<int32_t>();
    const auto image = j.find("image");
    if (image == j.end() || !image->is_string() || image->get<std::string>().empty()) {
      error = where + ": image: missing";
      return false;
    }
    slot.image = image->get<std::string>();
    // Checking the name now makes a misspelled picture fail the load instead of surfacing when the
    // slot is drawn.
    if (!rf::Textures::Has(slot.image)) {
      error = where + ": image: no picture named \"" + slot.image + "\"";
      return false;
    }
    content.slots.push_back(std::move(slot));
  }
  out = std::move(content);
  return true;
}
