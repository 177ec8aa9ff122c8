#pragma once
// The challenge map scene's controller. The game scene reaches only its map flag: whether the
// map is shown at the next creation of the game scene.
#include "platform/engine.h"

class ChallengeMapManager : public rf::Component {
  RF_COMPONENT(ChallengeMapManager)

  // "MapFlag" (default 1) equals 1: the game scene opens the map at its creation.
  static bool IsMapShowingAvailable();
  // Writes "MapFlag" as 1 or 0.
  static void SetStartShowingFlag(bool isShowNeeded);
};
