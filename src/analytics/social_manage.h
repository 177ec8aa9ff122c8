#pragma once
// Starts the social SDK, reports app activations, and stops game time while the SDK covers the game.
#include "platform/engine.h"

class SocialManage : public rf::Component {
  RF_COMPONENT(SocialManage)
 public:
  void Awake() override;
  static void InitCallback();
  // The SDK covered (false) or uncovered (true) the game: game time stops or runs again.
  static void OnCoverChanged(bool isGameShown);
};
