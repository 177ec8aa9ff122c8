#pragma once
// One slot of the shop: a skin of one kind, locked until its catalogue challenge is done or the
// player buys it. A tap on a locked grid slot opens the purchase dialog; on an unlocked one it
// applies the skin. The lock comes with the slot's content (data/shop.json); slot 0 has none.
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/ui/ui_image.h"

// State of a challenge list button; set in the scene.
enum ShopBtnState : int32_t { ST_Active = 0, ST_Inactive = 1 };

class ShopButton : public rf::Component {
  RF_COMPONENT(ShopButton)

  int32_t iD = 0;
  rf::Ref<rf::Image> overlay;        // lock overlay, shown while locked
  rf::Ref<rf::GameObject> selectBg;  // grid selection marker, moved onto the applied slot
  bool isPlatform = false;           // sells a splash skin
  bool isColumn = false;             // sells a column skin (a ball skin when neither)
  int32_t price = 0;
  bool interactable = true;    // false for slots in a scrolling page
  int32_t lockChallenge = -1;  // catalogue challenge that locks the slot; buying records it done

  // Skins bought, and changes of a kept skin (stored by a slot: a tap, a purchase, a page's apply),
  // through any slot since ResetRunState (the simulation's summary).
  static inline int purchases = 0, applications = 0;

  void Start() override;
  void Update() override;

  void Clicked();
  bool IsUnblocked() const;
  void ApplySkin();
  void PreviewSkin();
  void BuySkin();
  std::string GetDescription() const;
  std::string GetStats() const;

  // The skin of this slot's kind that is applied now.
  int AppliedSkin() const;

 private:
  rf::Ref<rf::GameObject> progressionBar;  // child 4: the track, shown while the lock's challenge runs
  rf::Ref<rf::Image> progressionBarImage;  // the track's fill
  rf::Ref<rf::GameObject> priceBlock;      // child 5; its child 0 is the price text
  bool isNewSkinMenu = false;
  bool isWofTest = false;
};
