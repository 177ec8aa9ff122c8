#pragma once
// The shop's slots, read from data/shop.json: which skin each sells (kind and number), the catalogue
// challenge that locks it, its price in coins and its picture. The default skin of a kind (number 0)
// has no lock; slots of different kinds with one number share one lock.
#include <cstdint>
#include <string>
#include <vector>

struct ShopSlotContent {
  enum class Kind { Ball, Splash, Column };
  Kind kind = Kind::Ball;
  int32_t id = 0;              // the skin number, also the slot identifier
  int32_t lockChallenge = -1;  // catalogue challenge whose completion unlocks it; -1 for number 0
  int32_t price = 0;           // coins
  std::string image;           // texture library picture shown in the slot
};

struct ShopContent {
  std::vector<ShopSlotContent> slots;  // in the file's order, which is the shop's order per kind
};

// Reads dataDir/shop.json against a catalogue of challengeCount challenges. False with error
// "shop.json: slots[i] (kind id): problem" naming the slot when a record is malformed: an unknown
// kind, a number the kind has no skin for, a lock that is missing, given to a default skin, outside
// the catalogue or different from another slot's of that number, a negative price, a missing
// picture, a number listed twice for one kind.
bool LoadShopContent(const std::string& dataDir, int challengeCount, ShopContent& out, std::string& error);

const char* KindName(ShopSlotContent::Kind kind);
