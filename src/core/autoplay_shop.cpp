#include "core/autoplay_shop.h"

#include <vector>

#include "core/mc.h"
#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "skins/shop_button.h"

namespace {

constexpr float kVisitChance = 0.3f;  // per scene load, on the start screen

bool Visible(const rf::Ref<rf::GameObject>& go) {
  return go && go->activeInHierarchy();
}

}  // namespace

bool AutoplayShop::Tap(AutoplayBot& bot, std::string_view name) {
  const std::optional<glm::vec2> at = find_(name);
  if (!at) return false;
  bot.Tap(*at);
  return true;
}

// A locked slot it can afford, else (now and then) an owned one not applied yet.
bool AutoplayShop::TapSlot(AutoplayBot& bot, rf::RandomStream& rng) {
  const mc* ball = mc::Instance();
  const int coins = ball ? ball->currency : 0;
  std::vector<ShopButton*> affordable, owned;
  for (ShopButton* slot : rf::World::Current().FindObjectsOfType<ShopButton>()) {
    if (!slot->interactable || !slot->gameObject()->activeInHierarchy()) continue;
    if (!slot->IsUnblocked() && slot->price <= coins) affordable.push_back(slot);
    if (slot->IsUnblocked() && slot->AppliedSkin() != slot->iD) owned.push_back(slot);
  }
  std::vector<ShopButton*>& pick = !affordable.empty() ? affordable : owned;
  if (pick.empty() || (affordable.empty() && rng.Value() < 0.5f)) return false;
  ShopButton* slot = pick[static_cast<size_t>(rng.Range(0, static_cast<int>(pick.size())))];
  auto* rect = slot->gameObject()->GetComponent<rf::RectTransform>();
  if (!rect) return false;
  bot.Tap(rf::ScreenRectOf(*rect).center());
  step_ = affordable.empty() ? Step::Leave : Step::Offer;
  return true;
}

bool AutoplayShop::Decide(AutoplayBot& bot, rf::RandomStream& rng, int sceneLoads) {
  UI* ui = UI::Instance();
  if (!ui) return false;
  const bool grid = Visible(ui->ShopUINew);
  const bool scrolling = Visible(ui->scrollingSkinShop) || Visible(ui->scrollingSplashShop);
  if (step_ == Step::Closed) {
    if (grid || scrolling)
      step_ = Step::Opened;  // opened by someone else: still leave it closed
    else {
      if (visitedLoad_ == sceneLoads || !Visible(ui->MM)) return false;
      visitedLoad_ = sceneLoads;
      if (rng.Value() >= kVisitChance) return false;
      tabPicked_ = false;
      idle_ = 0;
      if (!Tap(bot, "shopButton")) return false;
      step_ = Step::Opened;
      return true;
    }
  }
  if (!grid && !scrolling) {  // the shop closed
    step_ = Step::Closed;
    return false;
  }
  if (++idle_ > 12) step_ = Step::Leave;  // never stay stuck inside
  if (scrolling) {
    step_ = Step::Leave;
    return Tap(bot, "shopPlayButton") || true;
  }
  switch (step_) {
    case Step::Opened:
      if (!tabPicked_) {
        tabPicked_ = true;
        const char* tabs[] = {"ballsTab", "platformsTab", "branchesTab"};
        if (Tap(bot, tabs[rng.Range(0, 3)])) return true;
      }
      if (TapSlot(bot, rng)) return true;
      step_ = Step::Leave;
      return true;
    case Step::Offer:
      step_ = Step::Leave;
      if (Tap(bot, "BuyButton")) return true;
      [[fallthrough]];
    case Step::Leave:
    case Step::Closed:
      if (ui->popUp && ui->popUp->gameObject()->activeSelf() && Tap(bot, "Back")) return true;
      Tap(bot, "backButton");
      return true;
  }
  return true;
}
