#pragma once
// Screens ease in when shown and out when hidden. The screen controller and the game show and hide
// screens at once, as before (what is active is what the game, the pointer and the bot see); this
// only changes how that looks: a screen just shown fades in while its parts grow to their size,
// and a screen just hidden is still drawn for a moment, fading and shrinking a little. Draws
// nothing from the random generator and changes nothing the game reads.
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas_group.h"

class ScreenTransitions : public rf::Component {
  RF_COMPONENT(ScreenTransitions)
 public:
  struct Screen {
    rf::Ref<rf::GameObject> screen;            // shown and hidden by others; gets a CanvasGroup
    std::vector<rf::Ref<rf::GameObject>> pop;  // parts that grow from fromScale as it comes in
    float fromScale = 0.85f;
  };
  std::vector<Screen> screens;
  float inSeconds = 0.25f;
  float outSeconds = 0.18f;

  // Adds a screen (the builder's call, or a page's when it is first made: a screen added after
  // Start starts hidden). Returns it for its pop parts.
  Screen& Add(rf::GameObject* screen, std::vector<rf::GameObject*> pop = {}, float fromScale = 0.85f);
  void Start() override;       // the screens shown from the start come in too
  void LateUpdate() override;  // starts the motion of each screen shown or hidden this frame

  // The screen's CanvasGroup, or nullptr.
  static rf::CanvasGroup* GroupOf(const Screen& s);

 private:
  rf::Co In(size_t i);
  rf::Co Out(size_t i);
  void Settle(size_t i);  // alpha 1, parts at full size, nothing drawn while hidden
  std::vector<char> shown_;
  std::vector<rf::CoroutineHandle> running_;
  uint64_t seenVersion_ = ~uint64_t{0};  // the world's structure when the screens were last looked at
};
