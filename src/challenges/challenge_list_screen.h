#pragma once
// Fills the game scene's challenges screen: the list of task buttons, its header and close
// control. screen is the screen controller's ChallengesUI object.
#include "platform/engine.h"

void BuildChallengeList(rf::GameObject& screen);
