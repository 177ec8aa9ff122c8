#include "skins/shop_screens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/localization_manager.h"
#include "screens/localized_text.h"
#include "screens/ui.h"
#include "skins/shop_button.h"
#include "skins/side_scroll_panel.h"
#include "skins/skin_art.h"
#include "skins/skin_choose.h"

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
const rf::Color kSlot{0.16f, 0.18f, 0.28f, 1};
const rf::Color kGold{1, 0.82f, 0.25f, 1};

rf::GameObject* Box(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  return go;
}

rf::Image* Fill(rf::GameObject& go, const std::string& sprite, rf::Color color) {
  auto* image = go.AddComponent<rf::Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

rf::Text* Caption(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                  std::string text, int fontSize) {
  auto* t = Box(parent, std::move(name), anchor, pos, size)->AddComponent<rf::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->fontStyle = rf::FontStyle::Bold;
  t->color = rf::Colors::white;
  t->alignment = rf::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// A caption from the string table, rewritten whenever it shows (the language may change).
rf::Text* Words(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                const std::string& key, int fontSize) {
  rf::Text* t = Caption(parent, std::move(name), anchor, pos, size, LocalizationManager::Text(key), fontSize);
  t->gameObject()->AddComponent<LocalizedText>()->textID = key;
  return t;
}

// The scrolling page's buy control: the focused slot's price beside a coin, dimmed while the page
// holds the control disabled (the coins fall short of the price, which the coin count above shows).
class PageBuyLook : public rf::Component {
  RF_COMPONENT(PageBuyLook)

  rf::Ref<SideScrollPanel> page;
  rf::Ref<rf::Text> price;
  rf::Ref<rf::GameObject> cover;

  void Update() override {
    if (!page || !page->buyButton) return;
    const int focused = page->AppliedItemIndex();
    const auto& slots = page->Buttons();
    if (price && focused >= 0 && focused < static_cast<int>(slots.size()) && slots[focused])
      price->text = std::to_string(slots[focused]->price);
    if (cover) cover->SetActive(!page->buyButton->interactable);
  }
};

void PlayClick() {
  if (UI* ui = UI::Instance(); ui && ui->click) ui->click->Play();
}

int FontSize(int size, float k) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * k)));
}

// One slot, on its own background, its fixed parts (bar, price, padlock) scaled by k with the grid.
// Children: 0 shade, 1 picture, 2 lock overlay, 3 name plate, 4 progress bar (a track; child 0 the
// fill), 5 price block (child 0 the price text).
ShopButton* Slot(rf::GameObject& parent, const ShopSlotContent& c, glm::vec2 pos, float size, float k = 1) {
  rf::GameObject* go = Box(parent, std::string("slot_") + KindName(c.kind) + "_" + std::to_string(c.id),
                           kCentre, pos, {size, size});
  auto* slot = go->AddComponent<ShopButton>();
  slot->iD = c.id;
  slot->lockChallenge = c.lockChallenge;
  slot->isPlatform = c.kind == ShopSlotContent::Kind::Splash;
  slot->isColumn = c.kind == ShopSlotContent::Kind::Column;
  slot->price = c.price;
  Fill(*go, "", kSlot);
  Fill(*Box(*go, "shade", kBottom, {0, size * 0.2f}, {size, size * 0.4f}), "", {0, 0, 0, 0.14f})
      ->raycastTarget = false;
  Fill(*Box(*go, "picture", kCentre, {0, 8 * k}, {size * 0.72f, size * 0.72f}), c.image, rf::Colors::white)
      ->raycastTarget = false;
  rf::GameObject* overlay = Box(*go, "overlay", kCentre, {0, 0}, {size, size});
  slot->overlay = Fill(*overlay, "", {0, 0, 0, 0.55f});
  slot->overlay->raycastTarget = false;
  Fill(*Box(*overlay, "padlock", kCentre, {0, 18 * k}, {size * 0.32f, size * 0.32f}), SkinArt::kPadlock,
       {1, 1, 1, 0.9f})
      ->raycastTarget = false;
  Box(*go, "plate", kBottom, {0, 0}, {size, 4 * k})->AddComponent<rf::Image>()->color = {1, 1, 1, 0.08f};
  // The bar is a faint track with the fill inside it, so a little progress reads as a bar, not a mark.
  rf::GameObject* bar = Box(*go, "progress", kBottom, {0, 10 * k}, {size * 0.8f, 10 * k});
  Fill(*bar, "", {1, 1, 1, 0.16f})->raycastTarget = false;
  auto* fill = Fill(*Box(*bar, "fill", kCentre, {0, 0}, {size * 0.8f, 10 * k}), "", {0.35f, 0.9f, 0.5f, 1});
  fill->type = rf::ImageType::Filled;
  fill->raycastTarget = false;
  bar->SetActive(false);
  rf::GameObject* priceBlock = Box(*go, "price", kBottom, {0, 38 * k}, {size * 0.8f, 40 * k});
  Caption(*priceBlock, "value", kCentre, {14 * k, 0}, {size * 0.6f, 40 * k}, std::to_string(c.price),
          FontSize(28, k))
      ->color = kGold;
  Fill(*Box(*priceBlock, "coin", kCentre, {-size * 0.26f, 0}, {28 * k, 28 * k}), SkinArt::kCoin,
       rf::Colors::white)
      ->raycastTarget = false;
  priceBlock->SetActive(false);
  rf::Ref<ShopButton> self(slot);
  auto* button = go->AddComponent<rf::Button>();
  button->onClick.AddListener([self] {
    if (!self) return;
    PlayClick();
    self->Clicked();
  });
  return slot;
}

bool IsKind(const ShopSlotContent& c, ShopSlotContent::Kind kind) {
  return c.kind == kind;
}

// The grid shop's own controls on its panel (made with the scene, so that code which asks the panel
// for them finds them shown or not).
SkinChoose* AddGridControls(rf::GameObject& shop) {
  shop.AddComponent<rf::Button>();  // a tap beside the controls stays in the shop
  return shop.AddComponent<SkinChoose>();
}

// The grid shop as laid out for 9:16 (canvas units): the page's frame, its top just under the title
// ribbon, holds the tabs and the grids; what the frame holds is placed from its top.
constexpr float kFrameWidth = 660;
constexpr float kFrameHeight = 1020;
constexpr float kFrameTop = 170;      // from the screen's top, where the ribbon ends
constexpr float kFrameBottom = 90;    // room kept below the frame
constexpr float kSideMargin = 30;     // each side of the frame
constexpr float kTabsBelowTop = 105;  // the tab strip's centre below the frame's top
constexpr float kTabsGap = 45;        // the tab strip's top below the frame's top, kept at any scale
constexpr float kGridBelowTop = 560;  // the grids' centre below the frame's top

// The page's size in canvas units (the page covers the screen).
glm::vec2 CanvasSize(rf::GameObject& page) {
  auto* rect = page.GetComponent<rf::RectTransform>();
  const rf::Canvas* canvas = rf::CanvasOf(page);
  if (!rect || !canvas || !(canvas->scaleFactor > 0)) return {kFrameWidth + 2 * kSideMargin, 1280};
  return rf::ScreenRectOf(*rect).size() / canvas->scaleFactor;
}

// How much the shop shrinks to keep its side margins on a narrower screen (9:21) and its height on
// a shorter one; 1 on 9:16 and anything wider and taller, which then look exactly as laid out.
float GridScale(glm::vec2 canvas) {
  const float k = std::min({1.0f, (canvas.x - 2 * kSideMargin) / kFrameWidth,
                            (canvas.y - kFrameTop - kFrameBottom) / kFrameHeight});
  // A screen a rounding away from 9:16 keeps the layout as made; nothing vanishes on a tiny one.
  return k > 0.995f ? 1.0f : std::max(k, 0.2f);
}

// The tabs and grids, made when the shop first shows, sized for the screen then.
void BuildGrid(rf::GameObject& shop, SkinChoose* choose, const ShopContent& content) {
  rf::Ref<SkinChoose> chooser(choose);
  const glm::vec2 canvas = CanvasSize(shop);
  const float k = GridScale(canvas);
  // The frame keeps its top under the ribbon, so nothing of the game shows between the two.
  const float frameTop = canvas.y / 2 - kFrameTop;
  // The strip's gap under the frame's top does not shrink: the coin count overlaps the frame there.
  const float lower = kTabsGap * (1 - k);
  if (rf::Transform* frame = shop.transform.FindChild("frame"))
    if (auto* rect = frame->gameObject()->GetComponent<rf::RectTransform>()) {
      rect->sizeDelta = {kFrameWidth * k, kFrameHeight * k + lower};
      rect->anchoredPosition = {0, frameTop - rect->sizeDelta.y / 2};
    }

  struct Tab {
    const char* name;
    const char* key;
    ShopSlotContent::Kind kind;
    std::string icon;
    rf::Ref<rf::GameObject>* grid;
    rf::Ref<rf::RectTransform>* tab;
    void (SkinChoose::*open)();
  };
  const Tab tabs[] = {
      {"ballsTab", "SHOP_SKINS", ShopSlotContent::Kind::Ball, SkinArt::BallIcon(3), &choose->menuBalls,
       &choose->ballsTransform, &SkinChoose::OpenBalls},
      {"platformsTab", "SHOP_SPLASHES", ShopSlotContent::Kind::Splash, SkinArt::SplashIcon(0),
       &choose->menuPlatforms, &choose->platformsTransform, &SkinChoose::OpenPlatforms},
      {"branchesTab", "SHOP_COLUMNS", ShopSlotContent::Kind::Column, SkinArt::ColumnIcon(1),
       &choose->menuBranches, &choose->branchesTransform, &SkinChoose::OpenBranches},
  };
  // On the frame like its grids, and low enough to clear the coin count at the top right.
  rf::GameObject* strip =
      Box(shop, "tabs", kCentre, {0, frameTop - lower - kTabsBelowTop * k}, glm::vec2{660, 120} * k);
  for (int i = 0; i < 3; ++i) {
    const Tab& t = tabs[i];
    rf::GameObject* tab =
        Box(*strip, t.name, kCentre, glm::vec2{-220.0f + 220.0f * static_cast<float>(i), 0} * k,
            glm::vec2{200, 110} * k);
    Fill(*tab, "", kSlot);
    Fill(*Box(*tab, "icon", kCentre, glm::vec2{0, 14} * k, glm::vec2{64, 64} * k), t.icon, rf::Colors::white)
        ->raycastTarget = false;
    Words(*tab, "label", kBottom, glm::vec2{0, 16} * k, glm::vec2{200, 32} * k, t.key, FontSize(24, k));
    auto open = t.open;
    tab->AddComponent<rf::Button>()->onClick.AddListener([chooser, open] {
      if (!chooser) return;
      PlayClick();
      ((*chooser).*open)();
    });
    *t.tab = tab->GetComponent<rf::RectTransform>();

    // The grid of this kind: three across, from the top.
    rf::GameObject* grid = Box(shop, std::string(t.name) + "Grid", kCentre,
                               {0, frameTop - lower - kGridBelowTop * k}, glm::vec2{660, 780} * k);
    *t.grid = grid;
    rf::GameObject* marker = Box(*grid, "selectBg", kCentre, {0, 0}, glm::vec2{190, 190} * k);
    Fill(*marker, SkinArt::kSelectFrame, kGold)->raycastTarget = false;
    int n = 0;
    for (const ShopSlotContent& c : content.slots) {
      if (!IsKind(c, t.kind)) continue;
      const glm::vec2 pos{-220.0f + 220.0f * static_cast<float>(n % 3),
                          252.0f - 195.0f * static_cast<float>(n / 3)};
      Slot(*grid, c, pos * k, 175 * k, k)->selectBg = marker;
      ++n;
    }
    grid->SetActive(i == 0);
  }
  rf::GameObject* selector =
      Box(*strip, "selector", kCentre, glm::vec2{-220, -62} * k, glm::vec2{170, 8} * k);
  Fill(*selector, "", kGold);
  choose->selector = selector->GetComponent<rf::RectTransform>();
}

// A scrolling page's own controls (made with the scene, as the grid's are).
SideScrollPanel* AddPageControls(UI& ui, rf::GameObject& page, SkinType type) {
  page.AddComponent<rf::Button>();  // taps and drags on the page stay on it
  auto* panel = page.AddComponent<SideScrollPanel>();
  panel->skinType = type;
  // The scrolling shop's own ways out serve as the page's apply and close controls.
  panel->applyButton = ui.shopPlayButton;
  panel->closeButton = ui.shopCloseButton;
  return panel;
}

// A page's slots, strip, description and buy control, made when the page first shows.
void BuildPage(rf::GameObject& page, SideScrollPanel* panel, ShopSlotContent::Kind kind,
               const ShopContent& content) {
  rf::GameObject* native = Box(page, "slots", kCentre, {0, 0}, {0, 0});
  for (const ShopSlotContent& c : content.slots)
    if (IsKind(c, kind)) Slot(*native, c, {0, 0}, 220);
  panel->nativeContainer = native;
  // The strip moves along its row (its y stays 0) inside a row set above the page's centre.
  rf::GameObject* row = Box(page, "row", kCentre, {0, 130}, {0, 0});
  rf::GameObject* strip = Box(*row, "strip", kCentre, {0, 0}, {0, 0});
  panel->scrollableContainer = strip->GetComponent<rf::RectTransform>();
  rf::GameObject* frame = Box(page, "selection", kCentre, {0, 130}, {240, 240});
  Fill(*frame, SkinArt::kSelectFrame, kGold)->raycastTarget = false;
  panel->selectionTransform = frame->GetComponent<rf::RectTransform>();

  // Description: child 0 the statistics row (its child 2 the text), child 2 the description.
  rf::GameObject* description = Box(page, "description", kCentre, {0, -50}, {620, 130});
  Fill(*description, "panel", {0.16f, 0.18f, 0.3f, 0.96f})->type = rf::ImageType::Sliced;
  rf::GameObject* stats = Box(*description, "stats", kBottom, {0, 28}, {620, 44});
  Box(*stats, "spacer", kCentre, {0, 0}, {0, 0});
  Fill(*Box(*stats, "progressIcon", kCentre, {-120, 0}, {34, 34}), SkinArt::kPadlock, kGold)->raycastTarget =
      false;
  Caption(*stats, "value", kCentre, {20, 0}, {240, 50}, "", 30)->color = kGold;
  Fill(*Box(*description, "lock", kTop, {-270, -36}, {36, 36}), SkinArt::kPadlock, {1, 1, 1, 0.8f})
      ->raycastTarget = false;
  Caption(*description, "text", kTop, {20, -40}, {520, 60}, "", 26);
  description->SetActive(false);
  panel->descriptionTransform = description;

  rf::Ref<SideScrollPanel> self(panel);
  rf::GameObject* buy = Box(page, "buy", kBottom, {0, 470}, {360, 100});
  Fill(*buy, "button_pill", {0.95f, 0.6f, 0.15f, 1})->type = rf::ImageType::Sliced;
  Fill(*Box(*buy, "coin", kCentre, {-120, 2}, {56, 56}), SkinArt::kCoin, rf::Colors::white)->raycastTarget =
      false;
  Words(*buy, "label", kCentre, {-10, 4}, {170, 90}, "BUY", 32);
  rf::Text* price = Caption(*buy, "price", kCentre, {112, 4}, {100, 90}, "", 32);
  rf::GameObject* cover = Box(*buy, "cover", kCentre, {0, 0}, {360, 100});
  rf::Image* shade = Fill(*cover, "button_pill", {0, 0, 0, 0.55f});
  shade->type = rf::ImageType::Sliced;
  shade->raycastTarget = false;
  cover->SetActive(false);
  auto* look = buy->AddComponent<PageBuyLook>();
  look->page = panel;
  look->price = price;
  look->cover = cover;
  panel->buyButton = buy->AddComponent<rf::Button>();
  panel->buyButton->onClick.AddListener([self] {
    if (!self || !self->buyButton || !self->buyButton->interactable) return;
    PlayClick();
    self->BuyItem();
  });
}

}  // namespace

void BuildShopScreens(rf::World& world, UI& ui, const ShopContent& content) {
  // Most runs never open the shop, and its pages are nearly half the scene's objects: what the pages
  // hold is made when each first shows.
  const ShopContent* slots = &content;
  if (ui.ShopUINew) {
    rf::Ref<SkinChoose> choose(AddGridControls(*ui.ShopUINew));
    world.BuildOnFirstActive(ui.ShopUINew.get(), [choose, slots](rf::GameObject& shop) {
      if (choose) BuildGrid(shop, choose.get(), *slots);
    });
  }
  const struct {
    rf::GameObject* page;
    SkinType type;
    ShopSlotContent::Kind kind;
  } pages[] = {{ui.scrollingSkinShop.get(), SkinType::Skin, ShopSlotContent::Kind::Ball},
               {ui.scrollingSplashShop.get(), SkinType::Splash, ShopSlotContent::Kind::Splash}};
  for (const auto& p : pages) {
    if (!p.page) continue;
    rf::Ref<SideScrollPanel> panel(AddPageControls(ui, *p.page, p.type));
    world.BuildOnFirstActive(p.page, [panel, slots, kind = p.kind](rf::GameObject& page) {
      if (panel) BuildPage(page, panel.get(), kind, *slots);
    });
  }

  // The grid shop's backdrop hides the game: even a faint start screen under it (its buttons below a
  // tall screen's grid) reads as clutter. The scrolling pages keep theirs: they preview skins on the
  // ball beneath.
  if (auto* backdrop = ui.ShopUINew ? ui.ShopUINew->GetComponent<rf::Image>() : nullptr)
    backdrop->color.a = 1;

  // The coin count stays readable over the shop's panels.
  rf::GameObject& root = *ui.gameObject();
  if (ui.currencyBlock) {
    ui.currencyBlock->transform.SetParent(&root.transform, false);
    for (rf::Image* icon : ui.currencyBlock->GetComponentsInChildren<rf::Image>(true))
      if (icon->sprite == "coin") icon->sprite = SkinArt::kCoin;
  }
}
