#pragma once
// The challenge map's small animations, driven by the state the map controller sets: a cloud
// that blows away on its "CD" trigger, a flag that waves once its animator is enabled, the
// ball's landing squash, and the tap bar's pulse.
#include "platform/animator.h"
#include "platform/engine.h"

class MapCloud : public rf::Component {
  RF_COMPONENT(MapCloud)
 public:
  float clearSeconds = 0.8f;
  void Update() override;

 private:
  float cleared_ = 0;  // seconds since the trigger
};

class MapFlagWave : public rf::Component {
  RF_COMPONENT(MapFlagWave)
 public:
  void Update() override;

 private:
  float time_ = 0;
};

class MapBallLanding : public rf::Component {
  RF_COMPONENT(MapBallLanding)
 public:
  void Update() override;

 private:
  float time_ = 0;
};

class MapTapBarPulse : public rf::Component {
  RF_COMPONENT(MapTapBarPulse)
 public:
  void Update() override;

 private:
  float time_ = 0;
};
