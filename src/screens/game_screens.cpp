#include "screens/game_screens.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/mc.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/particle_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/coin_burst.h"
#include "screens/drag_hint.h"
#include "screens/localized_text.h"
#include "screens/pop_up.h"
#include "screens/screen_motion.h"
#include "screens/screen_shot_maker.h"
#include "screens/screen_transitions.h"
#include "screens/store_notice.h"
#include "screens/trophies_road_manager.h"
#include "screens/ui.h"
#include "screens/ui_scaler.h"

namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// A widget rectangle at pos (from the anchor point) of size, under parent.
rf::GameObject* Widget(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, bool active = true) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  go->SetActive(active);
  return go;
}

// A widget stretched over the whole of its parent.
rf::GameObject* FullScreen(rf::GameObject& parent, std::string name, bool active = true) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  go->SetActive(active);
  return go;
}

// Readable on any background: white bold text with a dark rim.
constexpr rf::Color kInk{0.12f, 0.1f, 0.2f, 0.9f};

rf::Text* Label(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                std::string text, int fontSize, bool active = true) {
  auto* t = Widget(parent, std::move(name), anchor, pos, size, active)->AddComponent<rf::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->fontStyle = rf::FontStyle::Bold;
  t->color = rf::Colors::white;
  t->alignment = rf::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  t->outlineColor = kInk;
  t->outlineWidth = std::max(2.5f, static_cast<float>(fontSize) * 0.08f);
  return t;
}

// A label whose text comes from the string table under key.
rf::Text* Localized(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    std::string key, int fontSize, bool active = true) {
  rf::Text* t = Label(parent, std::move(name), anchor, pos, size, "", fontSize, active);
  t->gameObject()->AddComponent<LocalizedText>()->textID = std::move(key);
  return t;
}

rf::Image* Picture(rf::GameObject& go, std::string sprite, rf::Color color = rf::Colors::white,
                   rf::ImageType type = rf::ImageType::Simple) {
  auto* image = go.AddComponent<rf::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->type = type;
  return image;
}

rf::Button* Press(rf::GameObject& go, std::function<void()> action) {
  auto* button = go.AddComponent<rf::Button>();
  button->onClick.AddListener(std::move(action));
  return button;
}

// Colours of the interface: saturated enough that a white pictogram or label reads on them.
namespace palette {
constexpr rf::Color kGreen{0.13f, 0.66f, 0.38f, 1};
constexpr rf::Color kRed{0.86f, 0.22f, 0.3f, 1};
constexpr rf::Color kBlue{0.16f, 0.45f, 0.86f, 1};
constexpr rf::Color kPurple{0.47f, 0.3f, 0.86f, 1};
constexpr rf::Color kOrange{0.93f, 0.45f, 0.1f, 1};
constexpr rf::Color kTeal{0.05f, 0.58f, 0.62f, 1};
constexpr rf::Color kSlate{0.3f, 0.36f, 0.47f, 1};
constexpr rf::Color kGold{1.0f, 0.78f, 0.2f, 1};
}  // namespace palette

// A round button with a pictogram from the icon font.
rf::GameObject* IconButton(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           float size, rf::Color tint, const char* icon, bool active = true) {
  rf::GameObject* go = Widget(parent, std::move(name), anchor, pos, {size, size}, active);
  Picture(*go, "button_round", tint);
  rf::Text* glyph =
      Label(*go, "icon", kCentre, {0, size * 0.03f}, {size, size}, icon, static_cast<int>(size * 0.5f));
  glyph->fontStyle = rf::FontStyle::Normal;
  glyph->outlineWidth = 2;
  return go;
}

// A wide rounded button with a label from the string table (nine-sliced, so any width keeps its
// round ends).
rf::GameObject* PillButton(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, rf::Color tint, std::string key, int fontSize,
                           bool active = true) {
  rf::GameObject* go = Widget(parent, std::move(name), anchor, pos, size, active);
  Picture(*go, "button_pill", tint, rf::ImageType::Sliced);
  Localized(*go, "label", kCentre, {0, 4}, size - glm::vec2(24, 0), std::move(key), fontSize);
  return go;
}

// A labelled button (a text from the string table on a tinted pill) that calls action.
rf::GameObject* TextButton(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, std::string key, rf::Color color, std::function<void()> action,
                           bool active = true) {
  rf::GameObject* go =
      PillButton(parent, std::move(name), anchor, pos, size, color, std::move(key), 34, active);
  Press(*go, std::move(action));
  return go;
}

// A small round marker at a button's corner (new item, something to see).
rf::GameObject* Badge(rf::GameObject& parent, std::string name, glm::vec2 pos, const char* text,
                      bool active = false) {
  rf::GameObject* go = Widget(parent, std::move(name), kCentre, pos, {44, 44}, active);
  Picture(*go, "badge", palette::kRed);
  Label(*go, "mark", kCentre, {0, 1}, {44, 44}, text, 24);
  return go;
}

// A bar: a track with a fill over it, inset a little; the fill is returned.
rf::Image* Bar(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
               rf::Color fillColour) {
  rf::GameObject* track = Widget(parent, name, anchor, pos, size);
  Picture(*track, "bar_track", rf::Colors::white, rf::ImageType::Sliced);
  rf::GameObject* fill = FullScreen(*track, name + "Fill");
  auto* rect = fill->GetComponent<rf::RectTransform>();
  rect->sizeDelta = {-8, -8};
  rf::Image* image = Picture(*fill, "bar_fill", fillColour, rf::ImageType::Filled);
  image->raycastTarget = false;
  return image;
}

// A pop-up made from a template: an animated rectangle whose child 0 is its text. Its pivot puts
// it above the point it is placed at (the ball sits near the screen's middle).
std::unique_ptr<rf::GameObject> PopUpTemplate(std::string name, int fontSize, glm::vec2 size,
                                              glm::vec2 pivot) {
  auto go = std::make_unique<rf::GameObject>(std::move(name));
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->sizeDelta = size;
  rect->pivot = pivot;
  go->AddComponent<rf::Animator>();
  go->AddComponent<ScorePopUpMotion>();
  rf::GameObject* child = go->CreateChild("text");
  auto* childRect = child->AddComponent<rf::RectTransform>();
  childRect->anchorMin = {0, 0};
  childRect->anchorMax = {1, 1};
  childRect->sizeDelta = {0, 0};
  auto* text = child->AddComponent<rf::Text>();
  text->fontSize = fontSize;
  text->fontStyle = rf::FontStyle::Bold;
  text->color = rf::Colors::white;
  text->alignment = rf::TextAnchor::MiddleCenter;
  text->outlineColor = kInk;
  text->outlineWidth = 4;
  return go;
}

// What a dialog offers: the task dialog starts its task (OK) and sells nothing; the claim and shop
// dialog sells (buy) and starts nothing.
enum class DialogKind { Task, Offer };

// A dialog: title, second line, back, and OK or buy (buy: children 0 to 3, 2 the price, 3 the cover).
// The panel is centred, so the controls sit on it as direct children of the dialog. The holder and
// its dialog component are made with the scene (others ask for them); the rest is made the first
// time the dialog shows (ShowPopUp shows it before it fills the texts), with the parts its
// transition grows.
popUp* Dialog(rf::GameObject& parent, std::string name, DialogKind kind) {
  rf::GameObject* holder = FullScreen(parent, name, false);
  Picture(*holder, "", {0.04f, 0.03f, 0.1f, 0.6f});  // dims the game behind the dialog
  holder->AddComponent<rf::Button>();  // a tap beside the dialog's buttons reaches nothing beneath
  auto* dialog = holder->AddComponent<popUp>();
  rf::Ref<popUp> self(dialog);
  holder->world()->BuildOnFirstActive(holder, [self, kind](rf::GameObject& go) {
    if (!self) return;
    popUp* d = self.get();
    rf::GameObject* panel = Widget(go, "panel", kCentre, {0, 0}, {600, 560});
    Picture(*panel, "panel", rf::Colors::white, rf::ImageType::Sliced);
    rf::GameObject* header = Widget(*panel, "header", kTop, {0, -70}, {520, 100});
    Picture(*header, "button_pill", palette::kPurple, rf::ImageType::Sliced);
    d->type = Label(*header, "type", kCentre, {0, 4}, {500, 90}, "", 34);
    d->score = Label(*panel, "score", kCentre, {0, 50}, {520, 140}, "", 30);
    d->score->color = {0.2f, 0.18f, 0.3f, 1};
    d->score->outlineWidth = 0;
    std::vector<rf::GameObject*> grow{panel};
    if (kind == DialogKind::Task) {
      rf::GameObject* ok = PillButton(go, "Ok", kCentre, {-135, -190}, {240, 100}, palette::kGreen, "OK", 34);
      d->Ok = Press(*ok, [self] {
        if (self) self->OK();
      });
      grow.push_back(ok);
    }
    const glm::vec2 backAt = kind == DialogKind::Task ? glm::vec2{135, -190} : glm::vec2{0, -190};
    rf::GameObject* back = PillButton(go, "Back", kCentre, backAt, {240, 100}, palette::kRed, "BACK", 34);
    d->Back = Press(*back, [self] {
      if (self) self->Close();
    });
    grow.push_back(back);
    if (kind == DialogKind::Offer) {
      rf::GameObject* buy = Widget(go, "BuyButton", kCentre, {0, -70}, {300, 100}, false);
      Picture(*buy, "button_pill", palette::kOrange, rf::ImageType::Sliced);
      Picture(*Widget(*buy, "icon", kCentre, {-100, 2}, {60, 60}), "coin");
      // Room for the longest word for "buy" on one line between the coin and the price.
      Localized(*buy, "label", kCentre, {-2, 4}, {180, 90}, "BUY", 30);
      Label(*buy, "price", kCentre, {108, 4}, {80, 90}, "", 30);
      rf::GameObject* cover = FullScreen(*buy, "cover", false);
      Picture(*cover, "button_pill", {0, 0, 0, 0.45f}, rf::ImageType::Sliced);
      // Just above the control, clear of the back button below it.
      Localized(*cover, "notEnough", kTop, {0, 26}, {380, 40}, "NOT_ENOUGH_COINS", 24);
      d->BuyButton = Press(*buy, [self] {
        if (self) self->BuySkin();
      });
      grow.push_back(buy);
    }
    // The screen transitions were set up with the scene; the parts that grow join the dialog's.
    rf::GameObject* canvas = go.transform.parent() ? go.transform.parent()->gameObject() : nullptr;
    if (auto* transitions = canvas ? canvas->GetComponent<ScreenTransitions>() : nullptr)
      for (ScreenTransitions::Screen& screen : transitions->screens)
        if (screen.screen == &go)
          for (rf::GameObject* part : grow) screen.pop.emplace_back(part);
  });
  return dialog;
}

// A full-screen page (shop, challenges): a dimmed backdrop, a framed panel with a title ribbon from
// the string table, and a back button; the page's own contents go onto the page.
rf::GameObject* Panel(rf::GameObject& parent, std::string name, std::string titleKey,
                      std::function<void()> back) {
  rf::GameObject* page = FullScreen(parent, std::move(name), false);
  Picture(*page, "", {0.04f, 0.03f, 0.1f, 0.8f});
  rf::GameObject* frame = Widget(*page, "frame", kCentre, {0, -40}, {660, 1020});
  Picture(*frame, "panel", {0.93f, 0.94f, 1, 1}, rf::ImageType::Sliced);
  rf::GameObject* ribbon = Widget(*page, "ribbon", kTop, {30, -120}, {440, 104});
  Picture(*ribbon, "button_pill", palette::kPurple, rf::ImageType::Sliced);
  Localized(*ribbon, "title", kCentre, {0, 4}, {410, 96}, std::move(titleKey), 44);
  Press(*IconButton(*page, "backButton", kTop, {-270, -120}, 96, palette::kRed, rf::icons::kClose),
        std::move(back));
  return page;
}

// The direct child of parent named name, or nullptr.
rf::GameObject* Part(const rf::GameObject* parent, std::string_view name) {
  const rf::Transform* child = parent ? parent->transform.FindChild(name) : nullptr;
  return child ? child->gameObject() : nullptr;
}

// How each screen comes and goes: the whole fades, the parts named here grow into place (never a
// part whose scale something else moves, like a pulsing button).
void AddTransitions(rf::GameObject& root, UI& ui, mc& ball) {
  auto* t = root.AddComponent<ScreenTransitions>();
  rf::GameObject* menu = ui.MM.get();
  t->Add(menu,
         {Part(menu, "title"), ui.shopButton.get(), ui.challengeButton.get(), ui.settingsButton.get(),
          ui.gcButton.get(), ui.mapButton.get(), ui.rateMeButton.get()},
         0.8f);
  rf::GameObject* restart = ball.restartMenu.get();
  t->Add(restart, {Part(restart, "restartPercentage"), Part(restart, "newRecord")}, 0.7f);
  t->Add(ui.reviveBlock.get(), {ui.reviveBlock.get()}, 0.6f);
  t->Add(ui.reviveBlockCoins.get(), {ui.reviveBlockCoins.get()}, 0.6f);
  rf::GameObject* win = ball.winMenu.get();
  t->Add(win, {Part(win, "levelText"), Part(win, "rays")}, 0.6f);
  // The wheel's parts and its prize plate join when the wheel is first made (BuildGameScreens).
  t->Add(ui.SpinWheel.get(), {}, 0.7f);
  // The dialogs' parts are made when each first shows, and join their screens then (Dialog).
  for (popUp* dialog : {ui.popUp.get(), ui.popUpChallenges.get()}) t->Add(dialog->gameObject(), {}, 0.8f);
  // Pages whose contents other screens fill in (and do not scale): a small growth only.
  for (rf::GameObject* page : {ui.ShopUINew.get(), ui.ChallengesUI.get()})
    t->Add(page, {Part(page, "frame"), Part(page, "ribbon"), Part(page, "backButton")}, 0.95f);
  t->Add(ui.scrollingSkinShop.get());
  t->Add(ui.scrollingSplashShop.get());
}

}  // namespace

void AddScreenTemplates(rf::World& world) {
  world.AddResource("ui/popUpPlus", PopUpTemplate("popUpPlus", 48, {240, 70}, {0.5f, -2.0f}));
  // Placed at x 300: its right edge there keeps a long message on screen.
  world.AddResource("ui/popUpPlusLarge", PopUpTemplate("popUpPlusLarge", 52, {520, 90}, {1.0f, -3.2f}));
}

void BuildGameScreens(rf::World& world, mc& ball) {
  rf::GameObject* root = world.Create("Canvas");
  auto* rootRect = root->AddComponent<rf::RectTransform>();
  rootRect->anchorMin = {0, 0};
  rootRect->anchorMax = {1, 1};
  rootRect->sizeDelta = {0, 0};
  root->AddComponent<rf::Canvas>();
  auto* scaler = root->AddComponent<rf::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0.5f;
  scaler->Apply();
  auto* ui = root->AddComponent<UI>();
  rf::Ref<UI> uiRef(ui);
  rf::Ref<mc> ballRef(&ball);
  ui->click = root->AddComponent<rf::AudioSource>();
  ui->click->clip = "click";
  ui->defaultColor = palette::kOrange;
  ui->colorStart = {1, 0.9f, 0.3f, 1};
  ui->colorEnd = {1, 0.3f, 0.2f, 1};
  ball.canvas = root;
  ball.popUpPlus = world.LoadResource("ui/popUpPlus");
  ball.popUpPlusLarge = world.LoadResource("ui/popUpPlusLarge");

  // Heads-up display: level badges either side of the progress bar, the score under it, coins at
  // the top right.
  rf::GameObject* hud = FullScreen(*root, "HUD");
  rf::GameObject* fromBadge = Widget(*hud, "levelFromBadge", kTop, {-230, -100}, {88, 88});
  Picture(*fromBadge, "badge", palette::kOrange);
  ball.levelFrom = Label(*fromBadge, "levelFrom", kCentre, {0, 2}, {88, 88}, "1", 38);
  rf::GameObject* toBadge = Widget(*hud, "levelToBadge", kTop, {230, -100}, {88, 88});
  Picture(*toBadge, "badge", palette::kSlate);
  ball.levelTo = Label(*toBadge, "levelTo", kCentre, {0, 2}, {88, 88}, "2", 38);
  ball.progressBar = Bar(*hud, "progressBar", kTop, {0, -100}, {350, 34}, palette::kOrange);
  ball.progressBar->SetFillAmount(0);
  ui->blimAnimator = ball.progressBar->gameObject()->AddComponent<rf::Animator>();
  ui->blimAnimator->SetEnabled(false);
  ui->pointStart =
      Widget(*hud, "pointStart", kTop, {-171, -100}, {10, 10})->GetComponent<rf::RectTransform>();
  ui->pointEnd = Widget(*hud, "pointEnd", kTop, {171, -100}, {10, 10})->GetComponent<rf::RectTransform>();
  rf::GameObject* pin = Widget(*hud, "LevelPassedPin", kTop, {230, -100}, {88, 88}, false);
  Picture(*pin, "badge", palette::kGreen);
  Label(*pin, "check", kCentre, {0, 0}, {88, 88}, rf::icons::kCheck, 48)->fontStyle = rf::FontStyle::Normal;
  ball.LevelPassedPin = pin;
  ball.scoreText = Label(*hud, "scoreText", kTop, {0, -215}, {440, 120}, "0", 96);
  ball.scoreNowText = Label(*hud, "scoreNowText", kTop, {0, -295}, {200, 50}, "", 34);
  rf::GameObject* counter = Widget(*hud, "coinCounter", kTop, {220, -185}, {160, 60});
  Picture(*counter, "button_pill", {0.1f, 0.08f, 0.2f, 0.55f}, rf::ImageType::Sliced);
  rf::GameObject* counterIcon = Widget(*counter, "coinIcon", kCentre, {-50, 0}, {52, 52});
  Picture(*counterIcon, "coin");
  ball.currencyText = Label(*counter, "currencyText", kCentre, {20, 2}, {100, 56}, "0", 32);
  auto* counterRoll = counter->AddComponent<CoinCounterRoll>();
  counterRoll->text = ball.currencyText;
  counterRoll->icon = counterIcon->GetComponent<rf::RectTransform>();
  ui->coinCounterRoll = counterRoll;
  rf::GameObject* bestUI = Widget(*hud, "bestUI", kTop, {0, -350}, {360, 60});
  ball.best = Label(*bestUI, "best", kCentre, {0, 0}, {360, 60}, "", 32);
  ball.best->color = palette::kGold;
  ball.bestUI = bestUI;
  rf::GameObject* block = Widget(*hud, "currencyBlock", kTop, {215, -185}, {180, 66}, false);
  Picture(*block, "button_pill", {0.1f, 0.08f, 0.2f, 0.7f}, rf::ImageType::Sliced);
  rf::GameObject* blockIcon = Widget(*block, "coinIcon", kCentre, {-56, 0}, {52, 52});
  Picture(*blockIcon, "coin");
  Widget(*block, "spacer", kCentre, {0, 0}, {0, 0});
  auto* blockRoll = block->AddComponent<CoinCounterRoll>();
  blockRoll->text = Label(*block, "value", kCentre, {25, 2}, {120, 60}, "0", 34);
  blockRoll->icon = blockIcon->GetComponent<rf::RectTransform>();
  ui->currencyBlock = block;
  rf::GameObject* grow = world.Create("psGrow");
  ui->psGrow = grow->AddComponent<rf::ParticleSystem>();

  // Start screen: the title, tap to play with a pulse, and the icon buttons above the banner.
  rf::GameObject* menu = FullScreen(*root, "MM");
  ui->MM = menu;
  Label(*menu, "title", kTop, {0, -470}, {640, 120}, "RINGFALL", 84)->color = {1, 0.93f, 0.55f, 1};
  rf::GameObject* play = Widget(*menu, "play", kCentre, {0, -200}, {600, 600});
  Press(*play, [uiRef] {
    if (uiRef) uiRef->Play();
  });
  // The start screen is the margins rectangle (UIScaler): these heights stand on its bottom
  // margin (170 units; 250 on a phone taller than 2:1).
  rf::GameObject* tap = Widget(*menu, "tapToPlayGroup", kBottom, {0, 440}, {600, 90});
  tap->AddComponent<UiPulse>();
  Localized(*tap, "tapToPlay", kCentre, {0, 0}, {640, 90}, "TAP_TO_PLAY", 50);
  // The first-run hint, apart from the start screen (it stays until the first drag) but on the
  // same margins, so its heights stand on the same line as the controls': its line just under
  // "tap to play" and above the map button, the hand under it in the middle column, sweeping no
  // further than the side columns' buttons (x from 170 out).
  rf::GameObject* hint = FullScreen(*root, "dragHint");
  auto* dragHint = hint->AddComponent<DragHint>();
  dragHint->margins = menu->GetComponent<rf::RectTransform>();
  rf::GameObject* hand = Widget(*hint, "hand", kBottom, {0, 290}, {110, 110});
  Label(*hand, "icon", kCentre, {0, 0}, {110, 110}, rf::icons::kTouch, 88)->fontStyle = rf::FontStyle::Normal;
  dragHint->hand = hand->GetComponent<rf::RectTransform>();
  dragHint->handCentreX = 0;
  dragHint->travel = 100;
  dragHint->label = Label(*hint, "dragHintText", kBottom, {0, 385}, {600, 44}, "", 30);
  constexpr float kRow = 45, kRow2 = 175, kButton = 118;
  rf::GameObject* shop =
      IconButton(*menu, "shopButton", kBottom, {-220, kRow}, kButton, palette::kOrange, rf::icons::kShop);
  Press(*shop, [uiRef] {
    if (uiRef) uiRef->ShopClicked();
  });
  ui->shopButton = shop;
  ui->filledShop = Bar(*shop, "filledShop", kCentre, {0, -72}, {104, 22}, palette::kGreen);
  ui->newButton = Badge(*shop, "newButton", {46, 46}, "!");
  rf::GameObject* challenges =
      IconButton(*menu, "challengeButton", kBottom, {0, kRow}, kButton, palette::kPurple, rf::icons::kTrophy);
  Press(*challenges, [uiRef] {
    if (uiRef) uiRef->ChallengesClicked();
  });
  ui->challengeButton = challenges;
  ui->skinsComingSoon = challenges->AddComponent<rf::Animator>();
  ui->notify = Badge(*challenges, "notify", {46, 46}, "!");
  ui->comingSoonLabel =
      Localized(*challenges, "comingSoon", kCentre, {0, 95}, {320, 50}, "COMING_SOON", 30, false)
          ->gameObject();
  ui->settingsButton = IconButton(*menu, "settingsButton", kBottom, {220, kRow}, kButton, palette::kSlate,
                                  rf::icons::kSettings);
  Press(*ui->settingsButton, [uiRef] {
    if (uiRef) uiRef->SettingsClicked();
  });
  // The sound switch: child 0 the "on" pictogram, child 1 the "off" one.
  ui->soundButton = Widget(*menu, "soundButton", kBottom, {220, kRow2}, {100, 100}, false);
  Picture(*ui->soundButton, "button_round", palette::kTeal);
  Press(*ui->soundButton, [uiRef] {
    if (uiRef) uiRef->SoundsClicked();
  });
  for (const auto& [state, icon] :
       {std::pair{"on", rf::icons::kVolumeUp}, std::pair{"off", rf::icons::kVolumeOff}}) {
    rf::Text* glyph = Label(*ui->soundButton, state, kCentre, {0, 3}, {100, 100}, icon, 50, state[1] == 'n');
    glyph->fontStyle = rf::FontStyle::Normal;
    glyph->outlineWidth = 2;
  }
  ui->gdprButton = IconButton(*menu, "gdprButton", kBottom, {220, kRow2 + 120}, 100, palette::kGreen,
                              rf::icons::kPrivacy, false);
  Press(*ui->gdprButton, [uiRef] {
    if (uiRef) uiRef->ShowGDPR();
  });
  ui->gcButton =
      IconButton(*menu, "gcButton", kBottom, {-220, kRow2}, 100, palette::kBlue, rf::icons::kLeaderboard);
  Press(*ui->gcButton, [uiRef] {
    if (uiRef) uiRef->ShowGC();
  });
  ui->mapButton = IconButton(*menu, "mapButton", kBottom, {-220, kRow2 + 120}, 100, palette::kTeal,
                             rf::icons::kMap, false);
  Press(*ui->mapButton, [uiRef] {
    if (uiRef) uiRef->OpenChallengeMap();
  });
  ui->rateMeButton =
      IconButton(*menu, "rateMeButton", kBottom, {0, kRow2}, 100, palette::kRed, rf::icons::kStar, false);
  Press(*ui->rateMeButton, [uiRef] {
    if (uiRef) uiRef->OpenRateMe();
  });
  // Rewards waiting to be claimed: a gift under the first level badge.
  ui->claimButton =
      IconButton(*menu, "claimButton", kTop, {-230, -215}, 96, palette::kOrange, rf::icons::kGift, false);
  Press(*ui->claimButton, [uiRef] {
    if (uiRef) uiRef->ClaimClicked();
  });

  // Death screen: child 3 is its call to restart; both backgrounds lie under the texts. The parts
  // others reach before it shows are made with the scene: the backgrounds' holders, the texts the
  // death fills in, the revive offers the death places and shows, and the countdown ring. The rest
  // is made the first time it shows, each part in its place among its siblings.
  rf::GameObject* restart = FullScreen(*root, "restartMenu", false);
  ball.restartMenu = restart;
  ball.bgOld = FullScreen(*restart, "bgOld");
  ball.bgNew = FullScreen(*restart, "bgNew", false);
  ball.restartPercentage = Label(*restart, "restartPercentage", kCentre, {0, 220}, {640, 100}, "", 56);
  ball.newRecord = Label(*restart, "newRecord", kCentre, {0, 360}, {640, 150}, "", 48, false);
  ball.newRecord->color = palette::kGold;
  // The revive offers: the video one with its countdown ring, the coin one with its price.
  ui->reviveBlock = Widget(*restart, "reviveBlock", kCentre, {0, -50}, {216, 216}, false);
  ui->filledImage = Picture(*Widget(*ui->reviveBlock, "filledImage", kCentre, {0, 0}, {216, 216}), "ring",
                            palette::kGold, rf::ImageType::Filled);
  ui->filledImage->fillMethod = rf::FillMethod::Radial360;
  ui->reviveBlockCoins = Widget(*restart, "reviveBlockCoins", kCentre, {220, -50}, {190, 190}, false);
  world.BuildOnFirstActive(restart, [uiRef, ballRef](rf::GameObject& screen) {
    if (!uiRef || !ballRef) return;
    UI* u = uiRef.get();
    mc* b = ballRef.get();
    if (b->bgOld) Picture(*b->bgOld, "shade");
    if (b->bgNew) Picture(*b->bgNew, "shade", {0.3f, 0.3f, 0.5f, 1});
    // Its text on the object itself (a variant sets its font there); it covers the screen above the
    // banner, so a tap anywhere restarts.
    rf::GameObject* again = FullScreen(screen, "tapToRestart");
    again->transform.SetSiblingIndex(3);
    auto* againRect = again->GetComponent<rf::RectTransform>();
    againRect->sizeDelta = {0, -290};
    againRect->anchoredPosition = {0, 145};
    auto* againText = again->AddComponent<rf::Text>();
    again->AddComponent<LocalizedText>()->textID = "TAP_TO_RESTART";
    againText->fontSize = 44;
    againText->fontStyle = rf::FontStyle::Bold;
    againText->color = rf::Colors::white;
    againText->alignment = rf::TextAnchor::LowerCenter;
    againText->outlineColor = kInk;
    againText->outlineWidth = 3.5f;
    again->AddComponent<UiPulse>()->amplitude = 0.02f;
    Press(*again, [ballRef] {
      if (ballRef) ballRef->Restart();
    });
    if (rf::GameObject* revive = u->reviveBlock.get()) {
      rf::GameObject* track = Widget(*revive, "ringTrack", kCentre, {0, 0}, {216, 216});
      track->transform.SetSiblingIndex(0);  // under the countdown ring
      Picture(*track, "ring", {1, 1, 1, 0.25f});
      rf::GameObject* reviveFace = Widget(*revive, "face", kCentre, {0, 0}, {170, 170});
      Picture(*reviveFace, "button_round", palette::kBlue);
      Label(*reviveFace, "icon", kCentre, {0, 26}, {110, 80}, rf::icons::kVideo, 56)->fontStyle =
          rf::FontStyle::Normal;
      Localized(*reviveFace, "label", kCentre, {0, -34}, {160, 56}, "REVIVE", 30);
      Press(*revive, [uiRef] {
        if (uiRef) uiRef->Revive();
      });
    }
    if (rf::GameObject* reviveCoins = u->reviveBlockCoins.get()) {
      Picture(*reviveCoins, "button_round", palette::kOrange);
      Picture(*Widget(*reviveCoins, "coin", kCentre, {0, 34}, {66, 66}), "coin");
      Localized(*reviveCoins, "label", kCentre, {0, -32}, {170, 56}, "REVIVE", 30);
      Press(*reviveCoins, [uiRef] {
        if (uiRef) uiRef->ReviveCoins();
      });
      // The coin revive's price, under its button.
      b->AddMoneyRestartText =
          Label(*reviveCoins, "AddMoneyRestartText", kCentre, {0, -125}, {200, 50}, "1", 32);
    }
  });

  // Win screen: rays turning behind the level line, confetti falling over it.
  rf::GameObject* win = FullScreen(*root, "winMenu", false);
  Picture(*win, "shade", {0.4f, 0.3f, 0.6f, 0.8f});
  rf::GameObject* rays = Widget(*win, "rays", kCentre, {0, 200}, {760, 760});
  Picture(*rays, "sunburst", {1, 0.9f, 0.5f, 0.55f});
  rays->AddComponent<UiSpinner>();
  ball.levelText = Label(*win, "levelText", kCentre, {0, 200}, {660, 120}, "", 60);
  auto* confetti = FullScreen(*win, "confetti")->AddComponent<UiConfetti>();
  confetti->colours = {palette::kGold, palette::kRed,    palette::kGreen,
                       palette::kBlue, palette::kPurple, {1, 1, 1, 1}};
  ball.winMenu = win;
  rf::GameObject* sparks = Widget(*root, "sparksVfx", kCentre, {0, 0}, {10, 10});
  ui->sparksVfx = sparks->AddComponent<rf::ParticleSystem>();

  // Wheel of fortune: eight coloured sectors with their prizes, the pointer over the top, the spin
  // button under it. Shown on bonus levels only: its parts are made the first time it shows (the
  // controller shows it before it reaches for them), and join the screen transitions then.
  rf::GameObject* wheel = FullScreen(*root, "SpinWheel", false);
  ui->SpinWheel = wheel;
  Picture(*wheel, "", {0.05f, 0.03f, 0.12f, 0.55f});
  ui->prizeSound = wheel->AddComponent<rf::AudioSource>();
  ui->prizeSound->clip = "prize";
  world.BuildOnFirstActive(wheel, [uiRef](rf::GameObject& w) {
    if (!uiRef) return;
    UI* u = uiRef.get();
    Picture(*FullScreen(w, "shade"), "shade", {0.3f, 0.2f, 0.5f, 1});
    rf::GameObject* wheelRays = Widget(w, "rays", kCentre, {0, 80}, {900, 900});
    Picture(*wheelRays, "sunburst", {1, 0.85f, 0.4f, 0.4f});
    wheelRays->AddComponent<UiSpinner>()->degreesPerSecond = -12;
    // Three stars over the wheel: a bonus needs no words.
    rf::Text* stars = Label(w, "stars", kCentre, {0, 440}, {640, 110},
                            std::string(rf::icons::kStar) + rf::icons::kStar + rf::icons::kStar, 90);
    stars->color = palette::kGold;
    stars->fontStyle = rf::FontStyle::Normal;
    u->spinWheelRounded = Widget(w, "spinWheelRounded", kCentre, {0, 80}, {580, 580});
    Picture(*u->spinWheelRounded, "wheel");
    rf::GameObject* pointer = Widget(w, "pointer", kCentre, {0, 80 + 290 - 10}, {80, 100});
    Picture(*pointer, "wheel_pointer");
    rf::GameObject* spin = PillButton(w, "fortuneSpinButtonRounded", kCentre, {0, -330}, {320, 110},
                                      palette::kGreen, "SPIN", 50);
    spin->AddComponent<UiPulse>()->amplitude = 0.04f;
    u->fortuneSpinButtonRounded = Press(*spin, [uiRef] {
      if (uiRef) uiRef->Spin();
    });
    rf::GameObject* prize = Widget(w, "prizeBGRounded", kCentre, {0, 80}, {460, 200}, false);
    u->prizeBGRounded = prize;
    Picture(*Widget(*prize, "glow", kCentre, {0, 0}, {520, 520}), "glow", {1, 0.85f, 0.3f, 0.8f});
    Picture(*Widget(*prize, "plate", kCentre, {0, 0}, {420, 150}), "button_pill", {0.2f, 0.12f, 0.4f, 0.95f},
            rf::ImageType::Sliced);
    Picture(*Widget(*prize, "coin", kCentre, {-140, 0}, {90, 90}), "coin");
    u->prizeMoneyTextRounded =
        Label(w, "prizeMoneyTextRounded", kCentre, {40, 84}, {300, 120}, "", 72, false);
    u->prizeMoneyTextRounded->color = palette::kGold;
    if (auto* transitions = u->gameObject()->GetComponent<ScreenTransitions>()) {
      for (ScreenTransitions::Screen& screen : transitions->screens)
        if (screen.screen == &w)
          for (rf::GameObject* part : {u->spinWheelRounded.get(), pointer, stars->gameObject()})
            screen.pop.emplace_back(part);
      transitions->Add(prize, {prize}, 0.5f);
    }
  });

  // Coin collection, drawn over the win screen: coins fly from the middle to the counter's coin,
  // which is the coin counter's icon. All three are placed from the top edge, so the flights'
  // arithmetic on anchored positions holds on every screen shape.
  rf::GameObject* coins = FullScreen(*root, "coinPanel", false);
  ui->coinPanel = coins;
  rf::GameObject* source = Widget(*root, "coinSource", kTop, {0, -740}, {64, 64});
  Picture(*Widget(*source, "coin", kTop, {0, 0}, {64, 64}, false), "coin");
  ui->coinSource = source->GetComponent<rf::RectTransform>();
  ui->mainCoinRect =
      Widget(*coins, "mainCoinRect", kTop, {170, -185}, {52, 52})->GetComponent<rf::RectTransform>();
  Picture(*ui->mainCoinRect->gameObject(), "coin");
  ui->coinsIncrementText = Label(*coins, "coinsIncrementText", kTop, {220, -250}, {160, 56}, "", 36);
  ui->coinsIncrementText->color = palette::kGold;

  // Shop and challenges screens: their frames here, their contents from their own screens.
  ui->ShopUINew = Panel(*root, "ShopUINew", "SHOP", [uiRef] {
    if (uiRef) uiRef->CloseShop();
  });
  // Dark enough that the start screen under the page does not read through it.
  ui->scrollingSkinShop = FullScreen(*root, "scrollingSkinShop", false);
  Picture(*ui->scrollingSkinShop, "", {0.04f, 0.03f, 0.1f, 0.94f});
  ui->scrollingSplashShop = FullScreen(*root, "scrollingSplashShop", false);
  Picture(*ui->scrollingSplashShop, "", {0.04f, 0.03f, 0.1f, 0.94f});
  ui->ShopUIScrollable = ui->scrollingSkinShop;
  ui->ShopUIScrollableSplashes = ui->scrollingSplashShop;
  // The scrolling shop's tabs (child 1 dims the tab of the hidden page) and its two ways out.
  const auto tab = [&](std::string name, float x, std::string key, bool isSkins) {
    rf::GameObject* t = TextButton(
        // Above the coin block, which this variant moves 160 units down (to 345 from the top).
        *root, std::move(name), kTop, {x, -250}, {300, 96}, std::move(key), palette::kBlue,
        [uiRef, isSkins] {
          if (uiRef) uiRef->OpenScrollingShop(isSkins);
        },
        false);
    Picture(*FullScreen(*t, "dim", false), "button_pill", {0, 0, 0, 0.5f}, rf::ImageType::Sliced);
    return t;
  };
  ui->skinShopTab = tab("skinShopTab", -160, "SHOP_SKINS", true);
  ui->splashShopTab = tab("splashShopTab", 160, "SHOP_SPLASHES", false);
  ui->shopPlayButton = TextButton(
      *root, "shopPlayButton", kBottom, {0, 330}, {320, 104}, "PLAY", palette::kGreen,
      [uiRef] {
        if (uiRef) uiRef->CloseScrollingShop(true);
      },
      false);
  ui->shopCloseButton = TextButton(
      *root, "shopCloseButton", kBottom, {0, 330}, {320, 104}, "CLOSE", palette::kRed,
      [uiRef] {
        if (uiRef) uiRef->CloseScrollingShop(false);
      },
      false);
  ui->ChallengesUI = Panel(*root, "ChallengesUI", "CHALLENGES", [uiRef] {
    if (uiRef) uiRef->CloseChallenges();
  });
  ui->popUp = Dialog(*root, "popUp", DialogKind::Offer);
  ui->popUpChallenges = Dialog(*root, "popUpChallenges", DialogKind::Task);

  // Trophies road: six points on a track, the gift at the last, a pin that walks. The track is
  // drawn at 0.6 of the road's units so the points' span fits the narrowest screen.
  rf::GameObject* road = Widget(*root, "TrophiesRoad", kCentre, {-1500, -490}, {640, 210});
  road->GetComponent<rf::RectTransform>()->pivot = {0.5f, 0.0f};  // its bottom edge stays above the banner
  Picture(*road, "panel", {0.16f, 0.12f, 0.32f, 0.92f}, rf::ImageType::Sliced);
  rf::GameObject* track = Widget(*road, "track", kCentre, {-41 + 235 * 0.6f, -10}, {10, 10});
  track->transform.localScale = {0.6f, 0.6f, 1};
  auto* roadManager = road->AddComponent<TrophiesRoadManager>();
  const auto& xs = roadManager->pointCoordsX;
  Picture(*Widget(*track, "line", kCentre, {(xs.front() + xs.back()) / 2, 0}, {xs.back() - xs.front(), 22}),
          "bar_track", rf::Colors::white, rf::ImageType::Sliced);
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    Picture(*Widget(*track, "point" + std::to_string(i), kCentre, {xs[i], 0}, {70, 70}), "road_point",
            i == 0 ? palette::kGold : rf::Colors::white);
  rf::GameObject* gift = Widget(*track, "gift", kCentre, {xs.back(), 8}, {150, 150});
  Picture(*gift, "gift");
  roadManager->giftAnimator = gift->AddComponent<rf::Animator>();
  rf::GameObject* pointer = Widget(*track, "pointer", kCentre, {xs.front(), 80}, {96, 96});
  Picture(*pointer, "road_pointer");
  roadManager->pointerTransform = pointer->GetComponent<rf::RectTransform>();
  roadManager->pointerAnimator = pointer->AddComponent<rf::Animator>();
  roadManager->pointerAnimator->SetEnabled(false);

  rf::GameObject* cover = Widget(*root, "transitionOverlay", kCentre, {0, 0}, {3000, 3000}, false);
  Picture(*cover, "", {0.08f, 0.06f, 0.16f, 1});
  ui->transitionOverlayRect = cover->GetComponent<rf::RectTransform>();
  roadManager->transitionOverlayRect = ui->transitionOverlayRect;
  // The start screen's controls keep clear of the banner and of a tall phone's edges.
  root->AddComponent<UIScaler>()->uiMargins = menu->GetComponent<rf::RectTransform>();
  // Store screenshots (C key): portrait sizes of the three store listings.
  auto* shots = world.Create("ScreenShotMaker")->AddComponent<ScreenShotMaker>();
  shots->canvas = root;
  const auto target = [](std::string name, int w, int h) {
    auto t = std::make_shared<rf::RenderTarget>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    return t;
  };
  shots->iPhonePlus = target("iPhonePlus", 1242, 2208);
  shots->iPadPro = target("iPadPro", 2048, 2732);
  shots->iPhoneX = target("iPhoneX", 1125, 2436);

  AddTransitions(*root, *ui, ball);
  // Coins flying to a counter pass over every screen.
  rf::GameObject* flights = FullScreen(*root, "coinFlights");
  for (CoinCounterRoll* roll : {counterRoll, blockRoll})
    roll->flightLayer = flights->GetComponent<rf::RectTransform>();
  // Progress not saved: a line across the top edge, over everything but clear of every control and
  // of the heads-up display below it, as wide as the screen allows; it takes no pointer events.
  rf::GameObject* noticeHolder = root->CreateChild("storeNotice");
  auto* noticeRect = noticeHolder->AddComponent<rf::RectTransform>();
  noticeRect->anchorMin = {0, 1};
  noticeRect->anchorMax = {1, 1};
  noticeRect->anchoredPosition = {0, -30};
  noticeRect->sizeDelta = {-32, 50};
  auto* notice = noticeHolder->AddComponent<StoreNotice>();
  rf::GameObject* box = FullScreen(*noticeHolder, "box");
  notice->box = box;
  notice->background = Picture(*box, "button_pill", {0.08f, 0.06f, 0.16f, 0.88f}, rf::ImageType::Sliced);
  notice->background->raycastTarget = false;
  notice->icon = Label(*box, "icon", {0, 0.5f}, {38, 1}, {44, 44}, rf::icons::kWarning, 30);
  notice->icon->fontStyle = rf::FontStyle::Normal;
  notice->icon->color = palette::kGold;
  notice->label = Label(*box, "text", kCentre, {0, 2}, {0, 44}, "", 24);
  auto* textRect = notice->label->gameObject()->GetComponent<rf::RectTransform>();
  textRect->anchorMin = {0, 0.5f};
  textRect->anchorMax = {1, 0.5f};
  textRect->anchoredPosition = {22, 2};  // clear of the pictogram
  textRect->sizeDelta = {-84, 44};

  rf::GameObject* blocker = FullScreen(*root, "blockingOverlay");
  Picture(*blocker, "", rf::Colors::clear);
  ui->blockingOverlay = blocker;
}
