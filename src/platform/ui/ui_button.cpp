#include "platform/ui/ui_button.h"

namespace rf {

void ClickEvent::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void ClickEvent::RemoveAllListeners() {
  listeners_.clear();
}

void ClickEvent::Invoke() const {
  // A copy, so listeners can change the list, or destroy its owner at once, while it runs.
  const std::vector<std::function<void()>> snapshot = listeners_;
  for (const auto& listener : snapshot) listener();
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();  // runs from a snapshot: safe even if a listener destroys this button
  return true;
}

}  // namespace rf
