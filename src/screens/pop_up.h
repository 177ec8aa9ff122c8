#pragma once
// The game's one generic dialog: a title, a second line, OK / back / buy buttons. Used for
// tasks, the skin-unlocked announcement and shop offers.
#include <string>

#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

class popUp : public rf::Component {
  RF_COMPONENT(popUp)

  rf::Ref<rf::Text> type;   // first line
  rf::Ref<rf::Text> score;  // second line
  rf::Ref<rf::Button> Ok, Back, BuyButton;
  int32_t itemid = -1;
  int32_t priceLocal = 0;
  bool isPurchaseAvailable = false;
  rf::Ref<rf::Component> callerButton;  // the shop slot that opened the dialog, or none

  void ShowPopUp(rf::Component* button, const std::string& strT, const std::string& strS, int spriteId,
                 int id, int price);
  void OK();
  // The buy action of a shop offer: the calling slot buys its skin when the coins cover the price,
  // then the dialog closes; otherwise nothing happens (the cover says why).
  void BuySkin();
  void Close();
};
