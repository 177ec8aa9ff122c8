#pragma once
// One page of the scrolling shop: its slots in a horizontal strip that the player drags at twice
// the finger's speed, that snaps to the nearest slot, and whose centred slot is previewed, with
// its condition and a buy control while locked. Applies or reverts the choice on leaving.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "skins/shop_button.h"

enum class SkinType : int32_t { Skin = 0, Splash = 1 };

class SideScrollPanel : public rf::Component {
  RF_COMPONENT(SideScrollPanel)

  static constexpr float kSlotSpacing = 250;  // layout units between slots on the strip

  SkinType skinType = SkinType::Skin;
  rf::Ref<rf::GameObject> nativeContainer;         // where the slots stand before start
  rf::Ref<rf::RectTransform> scrollableContainer;  // the strip
  rf::Ref<rf::GameObject> applyButton;             // shown while the focused slot is unlocked
  rf::Ref<rf::GameObject> closeButton;             // shown while the apply control is hidden
  rf::Ref<rf::Button> buyButton;                   // enabled when the coins cover the price
  rf::Ref<rf::RectTransform> selectionTransform;   // frame on the slot of the applied skin
  rf::Ref<rf::GameObject> descriptionTransform;    // child 2: description; child 0's child 2: stats

  void Start() override;
  void Update() override;

  void UpdatePanel();
  void ApplySkin();
  void ResetSkin();
  void BuyItem();

  // Read by tests and the autoplay bot.
  const std::vector<rf::Ref<ShopButton>>& Buttons() const { return buttons; }
  int AppliedItemIndex() const { return appliedItemIndex; }
  float TargetX() const { return targeteCoordX; }
  bool IsSettled() const { return isFirstItemReached; }
  // The slot whose centre is nearest strip position x (halves to even), clamped to the page.
  int SlotAt(float x) const;
  // The saved key of this page: "SMenu_" and the page's kind.
  std::string MenuKey() const;

 private:
  // Page creation: the slots move onto the strip, once.
  void Create();
  void SetSelection(int itemId);
  void ShowDescription(const std::string& descriptionText, const std::string& statsText);
  void HideDescription();
  ShopButton* Button(int i) const;
  void ShowApply(bool unlocked);

  std::vector<rf::Ref<ShopButton>> buttons;
  float touchPivotCoordX = 0;
  float baseCoordX = 0;
  float targeteCoordX = 0;
  float menuWidth = 0;
  int32_t baseItemIndex = 0;
  int32_t actualItemIndex = 0;
  int32_t appliedItemIndex = 0;
  bool isBaseCoordDefined = false;
  bool isFirstItemReached = false;
  bool created_ = false;
  bool pressOnControl_ = false;  // the pointer went down on a control, not on the strip
};
