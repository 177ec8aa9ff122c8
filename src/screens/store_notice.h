#pragma once
// The short notice that the player's progress is not being saved: when the store cannot be
// written (standard error and the exit status say why), a small line fades in at the top edge,
// above the heads-up display and clear of every control, stays a few seconds and fades out. Once
// per run, whatever the scene loads or the later failed writes.
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

class StoreNotice : public rf::Component {
  RF_COMPONENT(StoreNotice)
 public:
  rf::Ref<rf::GameObject> box;    // what is shown: the pill, the pictogram and the line
  rf::Ref<rf::Image> background;  // a dark pill behind the line
  rf::Ref<rf::Text> icon;         // the warning pictogram
  rf::Ref<rf::Text> label;        // "STORE_NOT_SAVED" from the string table
  float fadeIn = 0.3f;            // seconds
  float hold = 4.0f;              // seconds fully shown
  float fadeOut = 0.6f;           // seconds
  float elapsed = -1;             // since it appeared; below 0 while waiting for a failure

  // A run's notice has been shown (the run setup clears it).
  static inline bool shownThisRun = false;

  void Start() override;   // the box hidden, its text from the string table
  void Update() override;  // watches the store; fades the notice in and out once

 private:
  void SetAlpha(float a);
  float backgroundAlpha_ = 1, iconAlpha_ = 1, labelAlpha_ = 1, outlineAlpha_ = 1;
};
