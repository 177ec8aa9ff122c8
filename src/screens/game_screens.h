#pragma once
// The screens of the game scene, laid out for a 720 x 1280 portrait screen: the start screen,
// the heads-up display, the death and win screens, the revive offer, the wheel of fortune, the
// coin collection, the dialogs and the trophies road. Part of the game scene builder.
#include "platform/engine.h"

class mc;

// Adds the templates the screens copy at run time (the score pop-ups). world must be current.
void AddScreenTemplates(rf::World& world);

// Builds the canvas with the screen controller and its widgets in world, and points the ball
// controller's screen references at them.
void BuildGameScreens(rf::World& world, mc& ball);
