#pragma once
// The picture of a splash mark a bounce leaves: at start it takes the spot's current sprite and
// colour (so the splash skin and the spot colour show on the marks) and lies flat on the platform,
// turned about the vertical by the spin its mark was given.
#include "platform/engine.h"

class SplashMark : public rf::Component {
  RF_COMPONENT(SplashMark)

  static constexpr float kSize = 2.6f;  // world units across

  void Start() override;
};
