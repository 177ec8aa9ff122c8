#include "core/autoplay_shop.h"

#include <algorithm>
#include <vector>

#include "core/mc.h"
#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "skins/shop_button.h"
#include "skins/side_scroll_panel.h"

namespace {

constexpr float kVisitChance = 0.3f;  // per scene load, on the start screen
constexpr int kMostSlotsPerDrag = 3;  // a drag that stays well inside the screen's width
constexpr int kDragFrames = 8;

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

// The scrolling shop, one step a call: a page, a slot to aim at, drags until it is focused, then
// buy and apply, or leave.
bool AutoplayShop::Scroll(AutoplayBot& bot, rf::RandomStream& rng) {
  UI& ui = *UI::Instance();
  const bool skinsPage = Visible(ui.scrollingSkinShop);
  SideScrollPanel* page =
      (skinsPage ? ui.scrollingSkinShop : ui.scrollingSplashShop)->GetComponent<SideScrollPanel>();
  if (step_ == Step::Leave || !page || page->Buttons().empty()) {
    step_ = Step::Leave;
    return Tap(bot, "shopPlayButton") || Tap(bot, "shopCloseButton") || true;
  }
  if (!tabPicked_) {
    tabPicked_ = true;
    if (rng.Value() < 0.5f && Tap(bot, skinsPage ? "splashShopTab" : "skinShopTab")) return true;
  }
  if (!page->IsSettled()) return true;  // the strip only takes a drag once it has come to rest
  const std::vector<rf::Ref<ShopButton>>& slots = page->Buttons();
  if (target_ < 0) {
    // A locked slot it can afford, else (now and then) an owned one not applied yet.
    const mc* ball = mc::Instance();
    const int coins = ball ? ball->currency : 0;
    std::vector<int> affordable, owned;
    for (size_t i = 0; i < slots.size(); ++i) {
      const ShopButton* slot = slots[i].get();
      if (!slot) continue;
      if (!slot->IsUnblocked() && slot->price <= coins) affordable.push_back(static_cast<int>(i));
      if (slot->IsUnblocked() && slot->AppliedSkin() != slot->iD) owned.push_back(static_cast<int>(i));
    }
    const std::vector<int>& pick = !affordable.empty() ? affordable : owned;
    if (pick.empty() || (affordable.empty() && rng.Value() < 0.5f)) {
      step_ = Step::Leave;
      return Tap(bot, "shopCloseButton") || Tap(bot, "shopPlayButton") || true;
    }
    target_ = pick[static_cast<size_t>(rng.Range(0, static_cast<int>(pick.size())))];
  }
  const int focused = page->AppliedItemIndex();
  ShopButton* centre =
      focused >= 0 && focused < static_cast<int>(slots.size()) ? slots[focused].get() : nullptr;
  auto* rect = centre ? centre->gameObject()->GetComponent<rf::RectTransform>() : nullptr;
  if (!rect) {
    step_ = Step::Leave;
    return true;
  }
  if (focused != target_) {
    // The strip moves twice as far as the finger: half a slot's spacing of pointer per slot.
    const int slotsToGo = std::clamp(target_ - focused, -kMostSlotsPerDrag, kMostSlotsPerDrag);
    const rf::Canvas* canvas = rf::CanvasOf(*page->gameObject());
    const float pixelsPerUnit = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
    const glm::vec2 from = rf::ScreenRectOf(*rect).center();
    const float dx = -0.5f * SideScrollPanel::kSlotSpacing * static_cast<float>(slotsToGo) * pixelsPerUnit;
    bot.Drag(from, from + glm::vec2(dx, 0), kDragFrames);
    return true;
  }
  if (!centre->IsUnblocked()) {
    step_ = Step::Leave;  // bought or not, the next step leaves
    return Tap(bot, "buy") || true;
  }
  step_ = Step::Leave;
  return Tap(bot, "shopPlayButton") || true;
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
      target_ = -1;
      if (!Tap(bot, "shopButton")) return false;
      step_ = Step::Opened;
      return true;
    }
  }
  if (!grid && !scrolling) {  // the shop closed
    step_ = Step::Closed;
    target_ = -1;
    return false;
  }
  if (++idle_ > (scrolling ? 40 : 12)) step_ = Step::Leave;  // never stay stuck inside
  if (scrolling) return Scroll(bot, rng);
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
