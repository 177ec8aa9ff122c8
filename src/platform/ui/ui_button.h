#pragma once
// A pressable widget. The window (or a test) calls Click when a press is released over it.
#include <functional>
#include <vector>

#include "platform/component.h"

namespace rf {

// The actions a button runs when clicked, in the order they were added.
// Copying (Instantiate) copies the listeners as they are: a listener that captured a pointer to
// an object of the original hierarchy still acts on the original, not on its copy. Listeners
// that must act on the copy are added after Instantiate.
class ClickEvent {
 public:
  // Appends a listener; it runs on the main thread at every Invoke.
  void AddListener(std::function<void()> listener);
  // Drops every listener.
  void RemoveAllListeners();
  // Runs every listener present when the call began, in order. A listener may add or remove
  // listeners; that takes effect from the next Invoke.
  void Invoke() const;
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
  RF_COMPONENT(Button)
 public:
  bool interactable = true;
  ClickEvent onClick;

  // Runs onClick when the button is interactable, enabled and on an active object; true when
  // it ran.
  bool Click();
};

}  // namespace rf
