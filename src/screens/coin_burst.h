#pragma once
// The coin counter comes alive: its number rolls to a new value instead of jumping, and coins won
// with a burst fly from where they were won to the counter's coin, which bumps as each lands.
// The game goes on writing the counter's text as it always did (the true balance, at once); this
// shows the way there, after the frame's updates. Draws nothing from the random generator and
// changes nothing the game reads but the counter's text while a roll runs.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

class CoinCounterRoll : public rf::Component {
  RF_COMPONENT(CoinCounterRoll)
 public:
  rf::Ref<rf::Text> text;                  // the counter's number
  rf::Ref<rf::RectTransform> icon;         // the counter's coin: where flights land; it bumps
  rf::Ref<rf::RectTransform> flightLayer;  // full-screen rectangle the flying coins are drawn in
  float seconds = 0.7f;                    // a change of the number rolls over this long
  float flightSeconds = 0.55f;             // one coin's flight
  float launchGap = 0.05f;                 // seconds between two coins of a burst
  int maxCoins = 14;

  // Sends coins (at most maxCoins) flying from screenFrom (screen pixels) to the icon. The counter
  // is lifted into the flight layer (same place, under the coins) until the coins have landed and
  // its number has rolled, so a screen that dims what is behind it does not dim it.
  void Burst(glm::vec2 screenFrom, int coins);
  void LateUpdate() override;

  // The value shown now (the true value once the roll is over).
  int shown() const { return static_cast<int>(shown_ + 0.5f); }

 private:
  rf::Co Flight(rf::Ref<rf::RectTransform> coin, glm::vec2 from, float delay, int index);
  rf::RectTransform* SpareCoin();
  void Lift();
  void PutBack();
  std::vector<rf::Ref<rf::RectTransform>> coins_;
  rf::Ref<rf::GameObject> home_;  // the parent the counter was lifted from, while lifted
  int homeIndex_ = 0;
  std::string written_;  // what this wrote last; anything else was written by the game
  float shown_ = 0, from_ = 0, t_ = 0;
  int target_ = 0;
  bool known_ = false;
  bool iconTaken_ = false;
  float bump_ = 0;  // the icon's extra scale, decaying
  glm::vec3 iconScale_{1.0f};
};
