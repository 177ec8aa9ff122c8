#pragma once
// Small motions of the interface that only change how it looks: a pulse, a steady turn, the rise
// and fade of score pop-ups (stacked, never over one another) and confetti falling over the win
// screen. None draws from the random generator, so runs replay alike with or without them.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

// A fixed spread in [0, 1) for piece i (a hash of i and salt): varied, uncorrelated between salts,
// the same every run; for scattering decorations without a draw from the random generator.
float FixedSpread(int i, float salt);

// Scales its object up and down around 1.
class UiPulse : public rf::Component {
  RF_COMPONENT(UiPulse)
 public:
  float amplitude = 0.06f;  // share of the size
  float period = 1.2f;      // seconds per beat
  void Update() override;

 private:
  float t_ = 0;
};

// Turns its object steadily about the screen's normal.
class UiSpinner : public rf::Component {
  RF_COMPONENT(UiSpinner)
 public:
  float degreesPerSecond = 20.0f;
  void Update() override;

 private:
  float angle_ = 0;
};

// A score pop-up: rises from where it was placed and fades out over its life. A newer pop-up
// pushes the older ones still up one slot higher, so the points of one pass read as a column.
class ScorePopUpMotion : public rf::Component {
  RF_COMPONENT(ScorePopUpMotion)
 public:
  float rise = 120.0f;  // canvas units over the life
  float life = 0.95f;   // seconds (the pop-up is destroyed by its owner about then)
  float slot = 64.0f;   // canvas units between stacked pop-ups
  void Start() override;
  void Update() override;

 private:
  void Place();
  static void FadeTexts(rf::GameObject& go, float alpha);
  glm::vec2 base_{0.0f};
  float t_ = 0;
  float stacked_ = 0;
  bool placed_ = false;
};

// Confetti over the win screen: pieces of the given colours fall and flutter while it is active.
class UiConfetti : public rf::Component {
  RF_COMPONENT(UiConfetti)
 public:
  int pieces = 48;
  std::vector<rf::Color> colours;
  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    rf::Ref<rf::RectTransform> rect;
    glm::vec2 start{0.0f};
    float speed = 0, sway = 0, phase = 0, spin = 0;
  };
  void MakePieces();  // once, the first time they are drawn
  std::vector<Piece> pieces_;
  float t_ = 0;
};
