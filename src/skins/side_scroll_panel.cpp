/*
 * Drives one page of shop slots through three indices: actualItemIndex is the slot at the target
 * position, appliedItemIndex the focused slot whose preview and controls are already up to date,
 * and baseItemIndex the saved slot read at the last refresh. Update turns the pointer into a
 * target position, eases the strip towards it and refreshes preview and controls when the focus
 * changes. Applying and buying act on appliedItemIndex. Create has to fill buttons and menuWidth
 * before slot positions mean anything, so both Start and UpdatePanel lead to it.
 */
#include "skins/side_scroll_panel.h"

#include <algorithm>
#include <cmath>

#include "core/mc.h"
#include "platform/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "skins/skin_manager.h"

namespace {

void Show(rf::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Null when the child is missing or carries no text, so callers test the result; i must not be
// negative.
rf::Text* TextAt(rf::Transform& t, int i) {
  return i < t.ChildCount() ? t.GetChild(i)->gameObject()->GetComponent<rf::Text>() : nullptr;
}

}  // namespace

std::string SideScrollPanel::MenuKey() const {
  return std::string("SMenu_") + (skinType == SkinType::Skin ? "Skin" : "Splash");
}

// The range check lets callers pass computed or saved indices directly and treat null as no such
// slot.
ShopButton* SideScrollPanel::Button(int i) const {
  return i >= 0 && i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)].get() : nullptr;
}

// With 4 slots menuWidth is 1000, so x is held between -750 and 0 and the result between 0 and 3.
int SideScrollPanel::SlotAt(float x) const {
  const float clamped = std::clamp(x, kSlotSpacing - menuWidth, 0.0f);
  // Halves go to the even slot: -375 and -625 both give slot 2.
  return -static_cast<int>(std::nearbyint(clamped / kSlotSpacing));
}

void SideScrollPanel::Start() {
  Create();
}

void SideScrollPanel::Create() {
  if (created_) return;
  // Set before the UpdatePanel call below, which calls Create again while this is false and would
  // otherwise recurse without end.
  created_ = true;
  if (nativeContainer)
    for (ShopButton* b : nativeContainer->GetComponentsInChildren<ShopButton>(true)) buttons.emplace_back(b);
  for (size_t k = 0; k < buttons.size(); ++k) {
    ShopButton* b = buttons[k].get();
    b->interactable = false;
    if (scrollableContainer) b->transform().SetParent(&scrollableContainer->transform(), false);
    // Slot k stands at 250 * k, so the strip focuses it at the opposite offset: slot 3 at 750
    // belongs to strip position -750.
    if (auto* rect = b->gameObject()->GetComponent<rf::RectTransform>())
      rect->anchoredPosition = {kSlotSpacing * static_cast<float>(k), 0};
  }
  menuWidth = static_cast<float>(buttons.size()) * kSlotSpacing;
  UpdatePanel();
}

void SideScrollPanel::ShowApply(bool unlocked) {
  // The buy control stands in for the apply control while the focused slot is locked.
  if (buyButton) Show(buyButton->gameObject(), !unlocked);
  Show(applyButton.get(), unlocked);
  // Reads the apply control's state just set above rather than the argument, so a page without an
  // apply control keeps its close control.
  Show(closeButton.get(), !(applyButton && applyButton->activeSelf()));
}

void SideScrollPanel::UpdatePanel() {
  // A page opened in the frame it first shows has not started yet: lay its slots out first.
  if (!created_) {
    Create();
    return;
  }
  // Drags are ignored until Update finds the strip within 5 units of its target again.
  isFirstItemReached = false;
  baseItemIndex = actualItemIndex = rf::Store::GetInt(MenuKey(), 0);
  ShopButton* applied = Button(appliedItemIndex);
  ShowApply(applied && applied->IsUnblocked());
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return;
  if (skinType == SkinType::Skin) {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] && buttons[i]->iD == skins->currentSkin) {
        SetSelection(static_cast<int>(i));
        break;
      }
  } else {
    // Splash slots are found by arithmetic, not by iD: 0 is slot 0 and 12 is slot 1. A result
    // outside the page leaves the frame where it is.
    const int slot = skins->currentSkinPlatform == 0 ? 0 : skins->currentSkinPlatform - 11;
    if (Button(slot)) SetSelection(slot);
  }
}

void SideScrollPanel::Update() {
  if (!scrollableContainer) return;
  rf::RectTransform& strip = *scrollableContainer;
  // Pointer pixels in the strip's layout units.
  const rf::Canvas* canvas = rf::CanvasOf(*gameObject());
  const float unitsPerPixel = canvas && canvas->scaleFactor > 0 ? 1.0f / canvas->scaleFactor : 1.0f;
  const float pointerX = rf::Input::MousePosition().x * unitsPerPixel;
  // A press on one of the page's controls (buy, apply, close, a tab) is a tap, not a drag: dragging
  // there would move the focus off the slot the control acts on.
  if (rf::Input::GetMouseButtonDown(0)) {
    const rf::Button* under = rf::EventSystem::ButtonAt(rf::Input::MousePosition());
    pressOnControl_ =
        under && under->gameObject() != gameObject() && !under->gameObject()->GetComponent<ShopButton>();
  }
  // The first frame of a drag records pointer and strip position; later targets are measured from
  // that pair, so a 125 unit move shifts the target by 250, one slot.
  if (rf::Input::GetMouseButton(0) && isFirstItemReached && !pressOnControl_) {
    if (!isBaseCoordDefined) {
      isBaseCoordDefined = true;
      touchPivotCoordX = pointerX;
      baseCoordX = strip.anchoredPosition.x;
    }
    targeteCoordX = baseCoordX + 2 * (pointerX - touchPivotCoordX);
  } else if (isBaseCoordDefined) {
    // On release the target snaps to the slot found in the previous update, and the cleared flag
    // makes the next drag record a new pivot.
    isBaseCoordDefined = false;
    targeteCoordX = -kSlotSpacing * static_cast<float>(actualItemIndex);
  }
  targeteCoordX = std::clamp(targeteCoordX, kSlotSpacing - menuWidth, 0.0f);
  actualItemIndex = SlotAt(targeteCoordX);
  // Covers a fifth of the remaining distance per update, not per second: from 250 units away it
  // takes 18 updates to come within 5.
  strip.anchoredPosition = {strip.anchoredPosition.x + 0.2f * (targeteCoordX - strip.anchoredPosition.x), 0};
  if (std::fabs(strip.anchoredPosition.x - targeteCoordX) < 5) isFirstItemReached = true;
  // Everything below runs once per focus change, judged by the target, so the preview can change
  // mid-drag before the strip has caught up.
  if (actualItemIndex == appliedItemIndex) return;
  appliedItemIndex = actualItemIndex;
  ShopButton* focused = Button(appliedItemIndex);
  if (!focused) return;
  const bool unlocked = focused->IsUnblocked();
  if (unlocked) {
    HideDescription();
  } else {
    ShowDescription(focused->GetDescription(), focused->GetStats());
    const mc* ball = mc::Instance();
    if (buyButton) buyButton->interactable = ball && ball->currency >= focused->price;
  }
  focused->PreviewSkin();
  ShowApply(unlocked);
}

void SideScrollPanel::ApplySkin() {
  ShopButton* focused = Button(appliedItemIndex);
  if (!focused) return;
  focused->ApplySkin();
  SetSelection(appliedItemIndex);
  rf::Store::SetInt(MenuKey(), appliedItemIndex);
}

// Goes back to the slot that was saved at the last UpdatePanel; ApplySkin stores a new choice but
// leaves baseItemIndex alone.
void SideScrollPanel::ResetSkin() {
  gameObject()->SetActive(true);
  if (ShopButton* b = Button(baseItemIndex)) b->ApplySkin();
}

void SideScrollPanel::BuyItem() {
  ShopButton* focused = Button(appliedItemIndex);
  if (!focused) return;
  focused->BuySkin();
  // The controls are switched here because Update skips its refresh while the focus stays on the
  // same slot.
  if (buyButton) Show(buyButton->gameObject(), false);
  Show(applyButton.get(), true);
  Show(closeButton.get(), false);
  HideDescription();
  SetSelection(appliedItemIndex);
}

void SideScrollPanel::SetSelection(int itemId) {
  ShopButton* b = Button(itemId);
  if (!b || !selectionTransform) return;
  // As a child of the slot, the frame moves along with the strip.
  selectionTransform->transform().SetParent(&b->transform(), false);
  selectionTransform->anchoredPosition = {0, 0};
}

void SideScrollPanel::ShowDescription(const std::string& descriptionText, const std::string& statsText) {
  if (!descriptionTransform) return;
  rf::Transform& t = descriptionTransform->transform;
  if (rf::Text* d = TextAt(t, 2)) d->text = descriptionText;
  if (t.ChildCount() > 0)
    if (rf::Text* s = TextAt(*t.GetChild(0), 2)) s->text = statsText;
  Show(descriptionTransform.get(), true);
}

void SideScrollPanel::HideDescription() {
  Show(descriptionTransform.get(), false);
}
