/*
 * Fills one shared dialog and carries out its buttons. ShowPopUp stores the item id, the caller
 * and whether the coins suffice; OK and BuySkin act on those stored values, so it has to run
 * first.
 */
#include "screens/pop_up.h"

#include "core/mc.h"
#include "screens/task_manager.h"
#include "screens/ui.h"
#include "skins/shop_button.h"

void popUp::ShowPopUp(rf::Component* button, const std::string& strT, const std::string& strS, int, int id,
                      int price) {
  gameObject()->SetActive(true);
  if (type) type->text = strT;
  if (score) score->text = strS;
  itemid = id;
  priceLocal = price;
  mc* ball = mc::Instance();
  // Without a ball the coins count as 0, which still covers a price of -1. The answer is taken
  // once, on opening.
  isPurchaseAvailable = (ball ? ball->currency : 0) >= price;
  if (BuyButton) {
    rf::Transform& t = BuyButton->transform();
    if (t.ChildCount() > 2)
      if (auto* priceText = t.GetChild(2)->gameObject()->GetComponent<rf::Text>())
        priceText->text = std::to_string(price);
    if (t.ChildCount() > 3) t.GetChild(3)->gameObject()->SetActive(!isPurchaseAvailable);
    // A dialog without a price (a task, a claim) has nothing to buy: no "-1" on a buy button.
    BuyButton->gameObject()->SetActive(price >= 0);
  }
  callerButton = button;
  // A shop offer has nothing for OK to start.
  if (Ok) Ok->gameObject()->SetActive(!dynamic_cast<ShopButton*>(button));
  if (Back) Back->gameObject()->SetActive(true);
}

void popUp::OK() {
  if (TaskManager* tasks = TaskManager::GetInstance()) tasks->StartTask(itemid);
  Close();
}

void popUp::BuySkin() {
  if (!isPurchaseAvailable) return;
  // The cast gives null when no shop slot opened the dialog; it then just closes.
  if (auto* slot = dynamic_cast<ShopButton*>(callerButton.get())) slot->BuySkin();
  Close();
}

void popUp::Close() {
  gameObject()->SetActive(false);
  if (UI* ui = UI::Instance(); ui && ui->click) ui->click->Play();
}
