#include "screens/game_screens.h"

#include <functional>
#include <string>

#include "core/mc.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/particle_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/drag_hint.h"
#include "screens/localized_text.h"
#include "screens/pop_up.h"
#include "screens/trophies_road_manager.h"
#include "screens/ui.h"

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

rf::Text* Label(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                std::string text, int fontSize, bool active = true) {
  auto* t = Widget(parent, std::move(name), anchor, pos, size, active)->AddComponent<rf::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = rf::Colors::white;
  t->alignment = rf::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// A label whose text comes from the string table under key.
rf::Text* Localized(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    std::string key, int fontSize, bool active = true) {
  rf::Text* t = Label(parent, std::move(name), anchor, pos, size, "", fontSize, active);
  t->gameObject()->AddComponent<LocalizedText>()->textID = std::move(key);
  return t;
}

rf::Image* Picture(rf::GameObject& go, std::string sprite, rf::Color color = rf::Colors::white) {
  auto* image = go.AddComponent<rf::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return image;
}

rf::Button* Press(rf::GameObject& go, std::function<void()> action) {
  auto* button = go.AddComponent<rf::Button>();
  button->onClick.AddListener(std::move(action));
  return button;
}

// A pop-up made from a template: an animated rectangle whose child 0 is its text.
std::unique_ptr<rf::GameObject> PopUpTemplate(std::string name, int fontSize, glm::vec2 size) {
  auto go = std::make_unique<rf::GameObject>(std::move(name));
  auto* rect = go->AddComponent<rf::RectTransform>();
  rect->sizeDelta = size;
  go->AddComponent<rf::Animator>();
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
  return go;
}

// A button of an icon sprite (drawn by the art) that calls action.
rf::GameObject* IconButton(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           std::string sprite, std::function<void()> action, bool active = true) {
  rf::GameObject* go = Widget(parent, std::move(name), anchor, pos, {110, 110}, active);
  Picture(*go, std::move(sprite));
  Press(*go, std::move(action));
  return go;
}

// A labelled button (a text from the string table on a coloured plate) that calls action.
rf::GameObject* TextButton(rf::GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, std::string key, rf::Color color, std::function<void()> action,
                           bool active = true) {
  rf::GameObject* go = Widget(parent, std::move(name), anchor, pos, size, active);
  Picture(*go, "button_plate", color);
  Localized(*go, "label", kCentre, {0, 0}, size, std::move(key), 32);
  Press(*go, std::move(action));
  return go;
}

// A full-screen panel with a dark backdrop, a title from the string table and a back button.
rf::GameObject* Panel(rf::GameObject& parent, std::string name, std::string titleKey,
                      std::function<void()> back) {
  rf::GameObject* panel = FullScreen(parent, std::move(name), false);
  Picture(*panel, "", {0.06f, 0.07f, 0.12f, 0.94f});
  Localized(*panel, "title", kTop, {0, -120}, {640, 90}, std::move(titleKey), 54);
  IconButton(*panel, "backButton", kTop, {-280, -120}, "button_back", std::move(back));
  return panel;
}

// What a dialog offers: the task dialog starts its task (OK) and sells nothing; the claim and shop
// dialog sells (buy) and starts nothing.
enum class DialogKind { Task, Offer };

// A dialog: title, second line, back, and OK or buy (buy: children 0 to 3, 2 the price, 3 the cover).
popUp* Dialog(rf::GameObject& parent, std::string name, DialogKind kind) {
  rf::GameObject* panel = Widget(parent, std::move(name), kCentre, {0, 0}, {600, 520}, false);
  Picture(*panel, "dialog", {0.1f, 0.1f, 0.15f, 0.95f});
  auto* dialog = panel->AddComponent<popUp>();
  dialog->type = Label(*panel, "type", kCentre, {0, 150}, {540, 120}, "", 36);
  dialog->score = Label(*panel, "score", kCentre, {0, 40}, {540, 80}, "", 28);
  rf::Ref<popUp> self(dialog);
  if (kind == DialogKind::Task) {
    rf::GameObject* ok = Widget(*panel, "Ok", kCentre, {-130, -170}, {220, 90});
    Picture(*ok, "button_ok", {0.3f, 0.8f, 0.4f, 1});
    Localized(*ok, "label", kCentre, {0, 0}, {220, 90}, "OK", 32);
    dialog->Ok = Press(*ok, [self] {
      if (self) self->OK();
    });
  }
  const glm::vec2 backAt = kind == DialogKind::Task ? glm::vec2{130, -170} : glm::vec2{0, -170};
  rf::GameObject* back = Widget(*panel, "Back", kCentre, backAt, {220, 90});
  Picture(*back, "button_back", {0.8f, 0.3f, 0.3f, 1});
  Localized(*back, "label", kCentre, {0, 0}, {220, 90}, "BACK", 32);
  dialog->Back = Press(*back, [self] {
    if (self) self->Close();
  });
  if (kind == DialogKind::Task) return dialog;
  rf::GameObject* buy = Widget(*panel, "BuyButton", kCentre, {0, -60}, {260, 90}, false);
  Picture(*buy, "button_buy", {0.95f, 0.75f, 0.2f, 1});
  Widget(*buy, "icon", kCentre, {-80, 0}, {60, 60})->AddComponent<rf::Image>()->sprite = "coin";
  Localized(*buy, "label", kCentre, {20, 0}, {120, 90}, "BUY", 28);
  Label(*buy, "price", kCentre, {80, 0}, {100, 90}, "", 28);
  Picture(*FullScreen(*buy, "cover", false), "", {0, 0, 0, 0.5f});
  dialog->BuyButton = buy->AddComponent<rf::Button>();
  return dialog;
}

}  // namespace

void AddScreenTemplates(rf::World& world) {
  world.AddResource("ui/popUpPlus", PopUpTemplate("popUpPlus", 48, {240, 80}));
  world.AddResource("ui/popUpPlusLarge", PopUpTemplate("popUpPlusLarge", 64, {360, 110}));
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
  ui->defaultColor = {1, 1, 1, 1};
  ui->colorStart = {1, 0.9f, 0.3f, 1};
  ui->colorEnd = {1, 0.3f, 0.2f, 1};
  ball.canvas = root;
  ball.popUpPlus = world.LoadResource("ui/popUpPlus");
  ball.popUpPlusLarge = world.LoadResource("ui/popUpPlusLarge");

  // Heads-up display: level progress at the top, the score under it, coins at the top right.
  rf::GameObject* hud = FullScreen(*root, "HUD");
  ball.levelFrom = Label(*hud, "levelFrom", kTop, {-250, -90}, {70, 70}, "1", 34);
  ball.levelTo = Label(*hud, "levelTo", kTop, {250, -90}, {70, 70}, "2", 34);
  rf::GameObject* bar = Widget(*hud, "progressBar", kTop, {0, -90}, {400, 24});
  ball.progressBar = Picture(*bar, "bar", rf::Colors::white);
  ball.progressBar->type = rf::ImageType::Filled;
  ball.progressBar->SetFillAmount(0);
  ui->blimAnimator = bar->AddComponent<rf::Animator>();
  ui->blimAnimator->SetEnabled(false);
  ui->pointStart = Widget(*hud, "pointStart", kTop, {-200, -90}, {10, 10})->GetComponent<rf::RectTransform>();
  ui->pointEnd = Widget(*hud, "pointEnd", kTop, {200, -90}, {10, 10})->GetComponent<rf::RectTransform>();
  rf::GameObject* pin = Widget(*hud, "LevelPassedPin", kTop, {250, -90}, {80, 80}, false);
  Picture(*pin, "level_passed");
  ball.LevelPassedPin = pin;
  ball.scoreText = Label(*hud, "scoreText", kTop, {0, -200}, {400, 110}, "0", 80);
  ball.scoreNowText = Label(*hud, "scoreNowText", kTop, {0, -270}, {200, 50}, "", 28);
  ball.currencyText = Label(*hud, "currencyText", kTop, {270, -170}, {120, 50}, "0", 28);
  rf::GameObject* bestUI = Widget(*hud, "bestUI", kTop, {0, -330}, {360, 60});
  ball.best = Label(*bestUI, "best", kCentre, {0, 0}, {360, 60}, "", 30);
  ball.bestUI = bestUI;
  rf::GameObject* block = Widget(*hud, "currencyBlock", kTop, {250, -90}, {200, 70}, false);
  Picture(*block, "panel", {0, 0, 0, 0.35f});
  Widget(*block, "coinIcon", kCentre, {-60, 0}, {50, 50})->AddComponent<rf::Image>()->sprite = "coin";
  Widget(*block, "spacer", kCentre, {0, 0}, {0, 0});
  Label(*block, "value", kCentre, {30, 0}, {120, 60}, "0", 32);
  ui->currencyBlock = block;
  rf::GameObject* grow = world.Create("psGrow");
  ui->psGrow = grow->AddComponent<rf::ParticleSystem>();

  // Start screen.
  rf::GameObject* menu = FullScreen(*root, "MM");
  ui->MM = menu;
  rf::GameObject* play = Widget(*menu, "play", kCentre, {0, -200}, {600, 600});
  Press(*play, [uiRef] {
    if (uiRef) uiRef->Play();
  });
  Localized(*menu, "tapToPlay", kBottom, {0, 360}, {440, 80}, "TAP_TO_PLAY", 44);
  // The first-run hint sits over the tower, apart from the start screen: it stays until the first drag.
  rf::GameObject* hint = Widget(*root, "dragHint", kCentre, {0, -40}, {600, 260});
  auto* dragHint = hint->AddComponent<DragHint>();
  rf::GameObject* hand = Widget(*hint, "hand", kCentre, {0, 40}, {120, 120});
  Picture(*hand, "hint_hand");
  dragHint->hand = hand->GetComponent<rf::RectTransform>();
  dragHint->handCentreX = 0;
  dragHint->label = Label(*hint, "dragHintText", kCentre, {0, -80}, {600, 60}, "", 34);
  rf::GameObject* shop = Widget(*menu, "shopButton", kBottom, {-280, 180}, {110, 110});
  Picture(*shop, "button_shop");
  Press(*shop, [uiRef] {
    if (uiRef) uiRef->ShopClicked();
  });
  ui->shopButton = shop;
  rf::GameObject* filled = Widget(*shop, "filledShop", kCentre, {0, -65}, {110, 12});
  ui->filledShop = Picture(*filled, "bar", {0.3f, 0.9f, 0.5f, 1});
  ui->filledShop->type = rf::ImageType::Filled;
  ui->newButton = Widget(*shop, "newButton", kCentre, {45, 45}, {36, 36}, false);
  Picture(*ui->newButton, "badge_new");
  rf::GameObject* challenges = Widget(*menu, "challengeButton", kBottom, {0, 180}, {110, 110});
  Picture(*challenges, "button_challenges");
  Press(*challenges, [uiRef] {
    if (uiRef) uiRef->ChallengesClicked();
  });
  ui->challengeButton = challenges;
  ui->skinsComingSoon = challenges->AddComponent<rf::Animator>();
  ui->notify = Widget(*challenges, "notify", kCentre, {45, 45}, {36, 36}, false);
  Picture(*ui->notify, "badge_notify");
  ui->comingSoonLabel =
      Localized(*challenges, "comingSoon", kCentre, {0, 90}, {320, 50}, "COMING_SOON", 30, false)
          ->gameObject();
  ui->settingsButton = IconButton(*menu, "settingsButton", kBottom, {280, 180}, "button_settings", [uiRef] {
    if (uiRef) uiRef->SettingsClicked();
  });
  // The sound switch: child 0 the "on" picture, child 1 the "off" one.
  ui->soundButton = Widget(*menu, "soundButton", kBottom, {280, 310}, {110, 110}, false);
  Press(*ui->soundButton, [uiRef] {
    if (uiRef) uiRef->SoundsClicked();
  });
  Picture(*Widget(*ui->soundButton, "on", kCentre, {0, 0}, {110, 110}), "button_sound_on");
  Picture(*Widget(*ui->soundButton, "off", kCentre, {0, 0}, {110, 110}, false), "button_sound_off");
  ui->gdprButton = IconButton(
      *menu, "gdprButton", kBottom, {280, 440}, "button_privacy",
      [uiRef] {
        if (uiRef) uiRef->ShowGDPR();
      },
      false);
  ui->gcButton = IconButton(*menu, "gcButton", kBottom, {-280, 310}, "button_leaderboard", [uiRef] {
    if (uiRef) uiRef->ShowGC();
  });
  ui->mapButton = IconButton(
      *menu, "mapButton", kBottom, {-280, 440}, "button_map",
      [uiRef] {
        if (uiRef) uiRef->OpenChallengeMap();
      },
      false);
  ui->rateMeButton = IconButton(
      *menu, "rateMeButton", kTop, {-280, -220}, "button_rate",
      [uiRef] {
        if (uiRef) uiRef->OpenRateMe();
      },
      false);
  ui->claimButton = IconButton(
      *menu, "claimButton", kTop, {-280, -350}, "button_claim",
      [uiRef] {
        if (uiRef) uiRef->ClaimClicked();
      },
      false);

  // Death screen: child 3 is its call to restart.
  rf::GameObject* restart = FullScreen(*root, "restartMenu", false);
  ball.bgOld = FullScreen(*restart, "bgOld");
  Picture(*ball.bgOld, "", {0, 0, 0, 0.55f});
  ball.restartPercentage = Label(*restart, "restartPercentage", kCentre, {0, 260}, {600, 90}, "", 48);
  ball.newRecord = Label(*restart, "newRecord", kCentre, {0, 120}, {600, 140}, "", 44, false);
  rf::GameObject* again = FullScreen(*restart, "tapToRestart");
  auto* againText = again->AddComponent<rf::Text>();
  again->AddComponent<LocalizedText>()->textID = "TAP_TO_RESTART";
  againText->fontSize = 40;
  againText->color = rf::Colors::white;
  againText->alignment = rf::TextAnchor::LowerCenter;
  Press(*again, [ballRef] {
    if (ballRef) ballRef->Restart();
  });
  ball.bgNew = FullScreen(*restart, "bgNew", false);
  Picture(*ball.bgNew, "death_bg", {0.05f, 0.05f, 0.1f, 0.7f});
  ball.AddMoneyRestartText = Label(*restart, "AddMoneyRestartText", kCentre, {220, -140}, {200, 50}, "1", 28);
  ball.restartMenu = restart;
  rf::GameObject* revive = Widget(*restart, "reviveBlock", kCentre, {0, -50}, {300, 300}, false);
  Picture(*revive, "revive_video", {0.2f, 0.6f, 1, 1});
  Localized(*revive, "label", kCentre, {0, 0}, {300, 80}, "REVIVE", 40);
  ui->filledImage = Picture(*Widget(*revive, "filledImage", kCentre, {0, 0}, {300, 300}), "ring");
  ui->filledImage->type = rf::ImageType::Filled;
  Press(*revive, [uiRef] {
    if (uiRef) uiRef->Revive();
  });
  ui->reviveBlock = revive;
  rf::GameObject* reviveCoins = Widget(*restart, "reviveBlockCoins", kCentre, {220, -50}, {300, 300}, false);
  Picture(*reviveCoins, "revive_coin", {1, 0.8f, 0.2f, 1});
  Localized(*reviveCoins, "label", kCentre, {0, 0}, {300, 80}, "REVIVE", 40);
  Press(*reviveCoins, [uiRef] {
    if (uiRef) uiRef->ReviveCoins();
  });
  ui->reviveBlockCoins = reviveCoins;

  // Win screen.
  rf::GameObject* win = FullScreen(*root, "winMenu", false);
  ball.levelText = Label(*win, "levelText", kCentre, {0, 200}, {640, 100}, "", 56);
  ball.winMenu = win;
  rf::GameObject* sparks = Widget(*root, "sparksVfx", kCentre, {0, 0}, {10, 10});
  ui->sparksVfx = sparks->AddComponent<rf::ParticleSystem>();

  // Wheel of fortune.
  rf::GameObject* wheel = FullScreen(*root, "SpinWheel", false);
  ui->SpinWheel = wheel;
  Picture(*wheel, "", {0, 0, 0, 0.6f});
  ui->spinWheelRounded = Widget(*wheel, "spinWheelRounded", kCentre, {0, 80}, {560, 560});
  Picture(*ui->spinWheelRounded, "wheel");
  rf::GameObject* spin = Widget(*wheel, "fortuneSpinButtonRounded", kCentre, {0, -330}, {300, 100});
  Picture(*spin, "button_spin", {0.3f, 0.8f, 0.4f, 1});
  Localized(*spin, "label", kCentre, {0, 0}, {300, 100}, "SPIN", 44);
  ui->fortuneSpinButtonRounded = Press(*spin, [uiRef] {
    if (uiRef) uiRef->Spin();
  });
  ui->prizeBGRounded = Widget(*wheel, "prizeBGRounded", kCentre, {0, 80}, {400, 160}, false);
  Picture(*ui->prizeBGRounded, "prize_bg");
  ui->prizeMoneyTextRounded =
      Label(*wheel, "prizeMoneyTextRounded", kCentre, {0, 80}, {400, 120}, "", 64, false);
  ui->prizeSound = wheel->AddComponent<rf::AudioSource>();
  ui->prizeSound->clip = "prize";

  // Coin collection, drawn over the win screen.
  // The coin panel holds the coin the flying coins land on and its counter (coin variants only).
  rf::GameObject* coins = FullScreen(*root, "coinPanel", false);
  ui->coinPanel = coins;
  rf::GameObject* source = Widget(*root, "coinSource", kCentre, {0, -100}, {60, 60});
  Picture(*Widget(*source, "coin", kCentre, {0, 0}, {60, 60}, false), "coin");
  ui->coinSource = source->GetComponent<rf::RectTransform>();
  ui->mainCoinRect =
      Widget(*coins, "mainCoinRect", kCentre, {200, 560}, {60, 60})->GetComponent<rf::RectTransform>();
  Picture(*ui->mainCoinRect->gameObject(), "coin");
  ui->coinsIncrementText = Label(*coins, "coinsIncrementText", kCentre, {280, 560}, {120, 60}, "", 32);

  // Shop and challenges screens (filled in by their own screens), the dialogs, the overlays.
  ui->ShopUINew = Panel(*root, "ShopUINew", "SHOP", [uiRef] {
    if (uiRef) uiRef->CloseShop();
  });
  ui->scrollingSkinShop = FullScreen(*root, "scrollingSkinShop", false);
  Picture(*ui->scrollingSkinShop, "", {0.06f, 0.07f, 0.12f, 0.94f});
  ui->scrollingSplashShop = FullScreen(*root, "scrollingSplashShop", false);
  Picture(*ui->scrollingSplashShop, "", {0.06f, 0.07f, 0.12f, 0.94f});
  ui->ShopUIScrollable = ui->scrollingSkinShop;
  ui->ShopUIScrollableSplashes = ui->scrollingSplashShop;
  // The scrolling shop's tabs (child 1 dims the tab of the hidden page) and its two ways out.
  const auto tab = [&](std::string name, float x, std::string key, bool isSkins) {
    rf::GameObject* t = TextButton(
        *root, std::move(name), kTop, {x, -230}, {300, 90}, std::move(key), {0.25f, 0.45f, 0.9f, 1},
        [uiRef, isSkins] {
          if (uiRef) uiRef->OpenScrollingShop(isSkins);
        },
        false);
    Picture(*FullScreen(*t, "dim", false), "", {0, 0, 0, 0.55f});
    return t;
  };
  ui->skinShopTab = tab("skinShopTab", -160, "SHOP_SKINS", true);
  ui->splashShopTab = tab("splashShopTab", 160, "SHOP_SPLASHES", false);
  ui->shopPlayButton = TextButton(
      *root, "shopPlayButton", kBottom, {0, 330}, {320, 100}, "PLAY", {0.3f, 0.8f, 0.4f, 1},
      [uiRef] {
        if (uiRef) uiRef->CloseScrollingShop(true);
      },
      false);
  ui->shopCloseButton = TextButton(
      *root, "shopCloseButton", kBottom, {0, 330}, {320, 100}, "CLOSE", {0.8f, 0.3f, 0.3f, 1},
      [uiRef] {
        if (uiRef) uiRef->CloseScrollingShop(false);
      },
      false);
  ui->ChallengesUI = Panel(*root, "ChallengesUI", "CHALLENGES", [uiRef] {
    if (uiRef) uiRef->CloseChallenges();
  });
  ui->popUp = Dialog(*root, "popUp", DialogKind::Offer);
  ui->popUpChallenges = Dialog(*root, "popUpChallenges", DialogKind::Task);

  rf::GameObject* road = Widget(*root, "TrophiesRoad", kCentre, {-1500, -490}, {1400, 200});
  Picture(*road, "road");
  rf::GameObject* pointer = Widget(*road, "pointer", kCentre, {-700, 60}, {60, 60});
  auto* roadManager = road->AddComponent<TrophiesRoadManager>();
  Picture(*pointer, "pointer");
  roadManager->pointerTransform = pointer->GetComponent<rf::RectTransform>();
  roadManager->pointerAnimator = pointer->AddComponent<rf::Animator>();
  roadManager->pointerAnimator->SetEnabled(false);
  roadManager->giftAnimator =
      Widget(*road, "gift", kCentre, {230, 0}, {100, 100})->AddComponent<rf::Animator>();

  rf::GameObject* cover = Widget(*root, "transitionOverlay", kCentre, {0, 0}, {3000, 3000}, false);
  Picture(*cover, "", rf::Colors::black);
  ui->transitionOverlayRect = cover->GetComponent<rf::RectTransform>();
  roadManager->transitionOverlayRect = ui->transitionOverlayRect;
  rf::GameObject* blocker = FullScreen(*root, "blockingOverlay");
  Picture(*blocker, "", rf::Colors::clear);
  ui->blockingOverlay = blocker;
}
