#pragma once
// Fills the game scene's challenges screen: the list of task buttons, its header and close
// control, the first time it shows (its list manager at once). screen is the screen controller's
// ChallengesUI object, in a running world.
#include "platform/engine.h"

void BuildChallengeList(rf::GameObject& screen);
