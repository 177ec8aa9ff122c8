#pragma once
// The autoplay bot's visits to the shop: now and then, on the start screen, it opens the shop and
// picks a tab or page. In the grid shop it buys a locked skin it can afford through the purchase
// dialog (which applies it) or applies one it owns, and closes the shop. On the scrolling pages it
// drags the strip to such a slot, buys it with the page's buy control when locked, and leaves with
// the apply control (or, with nothing to do, with the close control, which reverts the preview).
// Taps and drags go through the bot, so they are recorded like any other input.
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "core/autoplay.h"
#include "platform/random.h"

class AutoplayShop {
 public:
  // Where the active, interactable button named name is, if there is one.
  using Finder = std::function<std::optional<glm::vec2>(std::string_view name)>;

  explicit AutoplayShop(Finder find) : find_(std::move(find)) {}

  // One decision on the start screen; true when the bot tapped or is inside the shop (the caller
  // leaves the rest of the flow alone this time).
  bool Decide(AutoplayBot& bot, rf::RandomStream& rng, int sceneLoads);

 private:
  enum class Step { Closed, Opened, Offer, Leave };
  bool Tap(AutoplayBot& bot, std::string_view name);
  bool TapSlot(AutoplayBot& bot, rf::RandomStream& rng);
  bool Scroll(AutoplayBot& bot, rf::RandomStream& rng);

  Finder find_;
  Step step_ = Step::Closed;
  int visitedLoad_ = -1;
  bool tabPicked_ = false;
  int idle_ = 0;
  int target_ = -1;  // the scrolling page's slot it is bringing to the centre, -1 before choosing
};
