#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "challenges/challenge_manager.h"
#include "core/play_fixture.h"
#include "platform/device_language.h"
#include "platform/ui/ui_layout.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "skins/shop_button.h"
#include "skins/shop_content.h"
#include "skins/side_scroll_panel.h"
#include "skins/skin_achievement_manager.h"
#include "skins/skin_art.h"
#include "skins/skin_choose.h"
#include "skins/skin_manager.h"

namespace {

// The shop in a loaded game scene, driven by pointer events on the screen.
class ShopTest : public PlayTest {
 protected:
  // A catalogue of 19 challenges of ten levels each, described by a key of the string table.
  void Catalogue() {
    ChallengeManager* c = ChallengeManager::GetInstance();
    ASSERT_NE(c, nullptr);
    c->tasks.assign(ChallengeManager::kScannedEntries,
                    {ChallengeManager::CT_Level, ChallengeManager::CG_Easy, 10, 0, "TEST_WIN_LEVELS"});
    c->Awake();
    LocalizationManager* strings = LocalizationManager::GetInstance();
    strings->GetString("BEST_SCORE");  // loads the table
    (*strings->localization)["TEST_WIN_LEVELS"] = "Win XXX levels";
  }
  void Open(std::optional<std::string> cohort = std::nullopt) {
    Start(0, std::move(cohort));
    Catalogue();
    Frame(30);  // the start screen's input block lifts
  }
  UI& ui() { return *UI::Instance(); }
  void Coins(int n) { ball().AddMoney(n - ball().currency); }

  glm::vec2 Centre(const rf::GameObject& go) {
    return rf::ScreenRectOf(*go.GetComponent<rf::RectTransform>()).center();
  }
  void Press(glm::vec2 at) {
    rf::Input::Feed().pointer = at;
    rf::Input::Feed().pointerDown = true;
    Frame();
  }
  void Release(glm::vec2 at) {
    rf::Input::Feed().pointer = at;
    rf::Input::Feed().pointerDown = false;
    Frame();
  }
  void Tap(const rf::GameObject& go) {
    ASSERT_TRUE(go.activeInHierarchy()) << go.name;
    Press(Centre(go));
    Release(Centre(go));
  }
  rf::GameObject& Named(std::string_view name) {
    for (rf::Button* b : world().FindObjectsOfType<rf::Button>())
      if (b->gameObject()->name == name) return *b->gameObject();
    ADD_FAILURE() << "no active button " << name;
    return *ui().gameObject();
  }
  ShopButton& Slot(bool platform, bool column, int id, bool scrolling = false) {
    for (ShopButton* s : ui().gameObject()->GetComponentsInChildren<ShopButton>(true))
      if (s->isPlatform == platform && s->isColumn == column && s->iD == id && s->interactable != scrolling)
        return *s;
    ADD_FAILURE() << "no slot " << id;
    return *ui().gameObject()->GetComponentsInChildren<ShopButton>(true).front();
  }
  rf::GameObject& Child(rf::GameObject& go, int i) { return *go.transform.GetChild(i)->gameObject(); }
  popUp& dialog() { return *ui().popUp; }
  SkinManager& skins() { return *SkinManager::Instance(); }
};

// The grid shop, end to end: tabs, a purchase refused one coin short and made with enough, the
// applied skin, a lock shared by two kinds, and the purchase kept across a reload.
TEST_F(ShopTest, GridShopBuysAppliesAndKeepsThroughPointerEvents) {
  Open();
  ui().isNewCative = true;
  Tap(*ui().shopButton);
  ASSERT_TRUE(ui().ShopUINew->activeSelf());
  EXPECT_FALSE(ui().isNewCative);  // the badge clears when the shop opens
  SkinChoose& tabs = *ui().ShopUINew->GetComponent<SkinChoose>();
  EXPECT_TRUE(tabs.menuBalls->activeSelf());

  Tap(Named("platformsTab"));
  ASSERT_TRUE(tabs.menuPlatforms->activeSelf());
  ShopButton& splash = Slot(true, false, 13);
  splash.price = 150;
  Frame();
  EXPECT_TRUE(splash.overlay->gameObject()->activeSelf());
  EXPECT_TRUE(Child(*splash.gameObject(), 5).activeSelf());  // the price block of a locked slot

  // One coin short: the dialog opens with the cover over its buy button, and buying does nothing.
  Coins(149);
  Tap(*splash.gameObject());
  ASSERT_TRUE(dialog().gameObject()->activeSelf());
  EXPECT_EQ(dialog().type->text, "Win 10 levels");
  EXPECT_EQ(dialog().score->text, "0/10");
  EXPECT_TRUE(!dialog().Ok || !dialog().Ok->gameObject()->activeSelf());  // nothing for OK to start
  EXPECT_TRUE(Child(*dialog().BuyButton->gameObject(), 3).activeSelf());
  Tap(*dialog().BuyButton->gameObject());
  EXPECT_TRUE(dialog().gameObject()->activeSelf());
  EXPECT_EQ(ball().currency, 149);
  EXPECT_FALSE(splash.IsUnblocked());
  Tap(*dialog().Back->gameObject());
  EXPECT_FALSE(dialog().gameObject()->activeSelf());

  // Enough coins: bought, unlocked at once, applied, stored.
  Coins(150);
  Tap(*splash.gameObject());
  EXPECT_FALSE(Child(*dialog().BuyButton->gameObject(), 3).activeSelf());
  Tap(*dialog().BuyButton->gameObject());
  EXPECT_FALSE(dialog().gameObject()->activeSelf());
  EXPECT_EQ(ball().currency, 0);
  EXPECT_EQ(rf::Store::GetInt("challengeDone12", 0), 1);
  EXPECT_FALSE(splash.overlay->gameObject()->activeSelf());
  EXPECT_FALSE(Child(*splash.gameObject(), 5).activeSelf());
  EXPECT_EQ(skins().currentSkinPlatform, 13);
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkinPlatform, 0), 13);
  EXPECT_EQ(colorSchemen::Instance()->spot->sprite, SkinArt::SplashSprite(2));
  Frame();
  EXPECT_EQ(splash.selectBg->transform.parent(), &splash.transform());  // the marker on the applied slot

  // The column slot with the same number shares the lock: a tap applies it at once.
  Tap(Named("branchesTab"));
  Tap(*Slot(false, true, 13).gameObject());
  EXPECT_FALSE(dialog().gameObject()->activeSelf());
  EXPECT_EQ(skins().currentSkinColumn, 13);
  EXPECT_EQ(skins().columnMat->shader->name, "CustomMaterialNormal");
  // And the default applies at once too.
  Tap(*Slot(false, true, 0).gameObject());
  EXPECT_EQ(skins().columnMat->shader->name, "CustomMaterial");

  Tap(Named("backButton"));
  EXPECT_FALSE(ui().ShopUINew->activeSelf());

  // A reload keeps the purchase: unlocked, no overlay, the stored splash skin shown.
  Start();
  ui().OpenShop();
  ui().ShopUINew->GetComponent<SkinChoose>()->OpenPlatforms();
  Frame();
  ShopButton& again = Slot(true, false, 13);
  EXPECT_TRUE(again.IsUnblocked());
  EXPECT_FALSE(again.overlay->gameObject()->activeSelf());
  EXPECT_EQ(skins().currentSkinPlatform, 13);
}

TEST_F(ShopTest, TabsShowOneGridAndMoveTheSelector) {
  Open();
  ui().OpenShop();  // the tabs and grids are made when the shop first shows
  SkinChoose& tabs = *ui().ShopUINew->GetComponent<SkinChoose>();
  EXPECT_EQ(tabs.selector->anchoredPosition.x, tabs.ballsTransform->anchoredPosition.x);
  tabs.OpenPlatforms();
  EXPECT_EQ(tabs.selector->anchoredPosition.x, tabs.platformsTransform->anchoredPosition.x);
  tabs.OpenBalls();
  EXPECT_TRUE(tabs.menuBalls->activeSelf());
  EXPECT_FALSE(tabs.menuPlatforms->activeSelf());
  EXPECT_FALSE(tabs.menuBranches->activeSelf());
  EXPECT_EQ(tabs.selector->anchoredPosition.x, tabs.ballsTransform->anchoredPosition.x);
}

// The grid shop on each screen shape: its frame keeps margins at the sides and meets the ribbon (no
// gap for the game to show through), its tabs and slots lie on the frame, and a tap on a slot of
// the shrunken grid still reaches that slot.
TEST_F(ShopTest, GridShopFitsItsFrameOnEveryScreenShape) {
  struct Shape {
    int width, height;
    const char* name;
  };
  for (const Shape& shape : {Shape{720, 1280, "9:16"}, Shape{720, 1680, "9:21"}, Shape{600, 1600, "3:8"},
                             Shape{1280, 720, "landscape"}}) {
    SCOPED_TRACE(shape.name);
    rf::Screen::SetSize(shape.width, shape.height);
    Open();
    ui().OpenShop();
    Frame(60);  // the page's growth settles
    const auto rect = [](const rf::GameObject* go) {
      return rf::ScreenRectOf(*go->GetComponent<rf::RectTransform>());
    };
    const auto part = [&](std::string_view name) -> rf::GameObject& {
      if (rf::Transform* child = ui().ShopUINew->transform.FindChild(name)) return *child->gameObject();
      ADD_FAILURE() << "no " << name;
      return *ui().ShopUINew;
    };
    const rf::UiRect frame = rect(&part("frame"));
    const float margin = static_cast<float>(shape.width) * 0.02f;
    EXPECT_GE(frame.min.x, margin);
    EXPECT_LE(frame.max.x, static_cast<float>(shape.width) - margin);
    EXPECT_GE(frame.min.y, 0.0f);
    EXPECT_GE(frame.max.y, rect(&part("ribbon")).min.y);  // the frame reaches up under the title
    SkinChoose& tabs = *ui().ShopUINew->GetComponent<SkinChoose>();
    std::vector<const rf::GameObject*> inside{tabs.ballsTransform->gameObject(),
                                              tabs.branchesTransform->gameObject()};
    for (ShopButton* slot : tabs.menuBalls->GetComponentsInChildren<ShopButton>(true))
      inside.push_back(slot->gameObject());
    for (const rf::GameObject* go : inside) {
      const rf::UiRect r = rect(go);
      EXPECT_TRUE(r.min.x >= frame.min.x && r.max.x <= frame.max.x && r.min.y >= frame.min.y &&
                  r.max.y <= frame.max.y)
          << go->name;
    }
    // The last ball on the shrunken grid: the bought one is applied, the marker on it.
    ShopButton& last = *tabs.menuBalls->GetComponentsInChildren<ShopButton>(true).back();
    last.price = 10;
    Coins(10);
    Tap(*last.gameObject());
    ASSERT_TRUE(dialog().gameObject()->activeSelf());
    Tap(*dialog().BuyButton->gameObject());
    EXPECT_EQ(skins().currentSkin, last.iD);
    Frame();
    EXPECT_EQ(last.selectBg->transform.parent(), &last.transform());
    TearDown();
    SetUp();
  }
  rf::Screen::SetSize(720, 1280);
}

// The scrolling shop: a drag snaps to the nearest slot (halves to even), the focused slot is
// previewed and described, and leaving without buying puts the stored skin back.
TEST_F(ShopTest, ScrollingShopSnapsPreviewsAndRevertsOnLeaving) {
  Open("GAME_ACHIV_SKINS");
  skins().SetSkin(1);
  rf::Store::SetInt("SMenu_Skin", 1);
  ChallengeManager::GetInstance()->SetChallengeStatus(0, true);
  Tap(*ui().shopButton);
  ASSERT_TRUE(ui().scrollingSkinShop->activeSelf());
  EXPECT_FALSE(ui().scrollingSplashShop->activeSelf());
  SideScrollPanel& page = *ui().scrollingSkinShop->GetComponent<SideScrollPanel>();
  ASSERT_EQ(page.Buttons().size(), static_cast<size_t>(SkinArt::kBallSkins));
  for (float x : {-375.0f, -625.0f}) EXPECT_EQ(page.SlotAt(x), 2) << x;
  EXPECT_EQ(page.SlotAt(-99999), SkinArt::kBallSkins - 1);
  EXPECT_EQ(page.SlotAt(400), 0);

  // The strip settles; a drag of -187.5 units moves it -375, and the release snaps it to slot 2.
  Frame(40);
  ASSERT_TRUE(page.IsSettled());
  Coins(page.Buttons()[2]->price - 1);
  Press({500, 640});
  Press({312.5f, 640});
  EXPECT_FLOAT_EQ(page.TargetX(), -375);
  Release({312.5f, 640});
  EXPECT_FLOAT_EQ(page.TargetX(), -500);
  EXPECT_EQ(page.AppliedItemIndex(), 2);
  EXPECT_TRUE(skins().skins[2]->activeSelf());  // previewed
  EXPECT_EQ(skins().currentSkin, 1);            // not applied
  EXPECT_TRUE(page.descriptionTransform->activeSelf());
  EXPECT_EQ(Child(*page.descriptionTransform, 2).GetComponent<rf::Text>()->text, "Win 10 levels");
  EXPECT_EQ(Child(Child(*page.descriptionTransform, 0), 2).GetComponent<rf::Text>()->text, "0 / 10");
  EXPECT_FALSE(page.buyButton->interactable);  // one coin short
  EXPECT_FALSE(page.applyButton->activeSelf());
  EXPECT_TRUE(page.closeButton->activeSelf());

  // Leaving without buying: the stored skin comes back.
  Tap(*page.closeButton);
  EXPECT_FALSE(ui().scrollingSkinShop->activeSelf());
  EXPECT_TRUE(skins().skins[1]->activeSelf());
  EXPECT_FALSE(skins().skins[2]->activeSelf());
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkin, 0), 1);
}

TEST_F(ShopTest, ScrollingShopBuysTheFocusedSlotAndKeepsItOnApply) {
  Open("GAME_ACHIV_SKINS");
  Tap(*ui().shopButton);
  SideScrollPanel& page = *ui().scrollingSkinShop->GetComponent<SideScrollPanel>();
  Frame(40);
  Press({500, 640});
  Press({250, 640});  // two slots along
  Release({250, 640});
  Frame(30);
  ASSERT_EQ(page.AppliedItemIndex(), 2);
  Coins(page.Buttons()[2]->price);
  // The buy control's state was set when the slot was focused; focus it again with the coins.
  Press({250, 640});
  Press({375, 640});
  Release({375, 640});
  Frame(30);
  Press({375, 640});
  Press({250, 640});
  Release({250, 640});
  ASSERT_EQ(page.AppliedItemIndex(), 2);
  ASSERT_TRUE(page.buyButton->interactable);
  Tap(*page.buyButton->gameObject());  // a press on the control does not drag the strip away
  EXPECT_EQ(ball().currency, 0);
  EXPECT_TRUE(page.Buttons()[2]->IsUnblocked());
  EXPECT_TRUE(page.applyButton->activeSelf());
  EXPECT_FALSE(page.descriptionTransform->activeSelf());
  Tap(*page.applyButton);
  EXPECT_EQ(rf::Store::GetInt(Keys::currentSkin, 0), page.Buttons()[2]->iD);
  EXPECT_EQ(rf::Store::GetInt(page.MenuKey(), 0), 2);

  // On the splash page, a stored splash skin 13 puts the selection frame on slot 2.
  skins().SetSkinPlatform(13);
  ui().OpenShop();
  ui().OpenScrollingShop(false);
  SideScrollPanel& splashes = *ui().scrollingSplashShop->GetComponent<SideScrollPanel>();
  EXPECT_EQ(splashes.selectionTransform->transform().parent(), &splashes.Buttons()[2]->transform());
}

// In the skin-conditions variant, slots 4 to 11 are unlocked by the feats of play.
TEST_F(ShopTest, SkinConditionsUnlockSlotsFourToEleven) {
  Open("GAME_NEW_SKIN_CONDITIONS");
  Tap(*ui().shopButton);
  for (int id = 4; id <= 11; ++id) EXPECT_FALSE(Slot(false, false, id).IsUnblocked()) << id;
  SkinAchievementManager::instance->SetChallengeStatus(5, true);
  EXPECT_TRUE(Slot(false, false, 5).IsUnblocked());
  EXPECT_FALSE(Slot(false, false, 12 - 8).IsUnblocked());

  Tap(*Slot(false, false, 4).gameObject());
  EXPECT_EQ(dialog().type->text, "Pass 2 levels in a row");
  EXPECT_EQ(dialog().score->text, "0 / 2");
  Tap(*dialog().Back->gameObject());
  Tap(*Slot(false, false, 6).gameObject());
  EXPECT_EQ(dialog().score->text, "");
  Tap(*dialog().Back->gameObject());
  Tap(*Slot(false, false, 5).gameObject());  // done: applies at once
  EXPECT_FALSE(dialog().gameObject()->activeSelf());
  EXPECT_EQ(skins().currentSkin, 5);

  // Buying a condition slot completes its condition, so the coins buy an unlocked skin.
  Coins(1000);
  Tap(*Slot(false, false, 7).gameObject());
  Tap(*dialog().BuyButton->gameObject());
  EXPECT_TRUE(SkinAchievementManager::instance->IsChallengeDone(7));
  EXPECT_TRUE(Slot(false, false, 7).IsUnblocked());
  EXPECT_EQ(skins().currentSkin, 7);

  // The conditions speak the player's language, the required value filled in.
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::Russian);
  LocalizationManager::GetInstance()->LoadLocalization();
  Tap(*Slot(false, false, 4).gameObject());
  EXPECT_EQ(dialog().type->text, "Пройди уровней подряд: 2");
  EXPECT_EQ(Slot(false, false, 11).GetDescription(), "Пролети этажей за раз: 6");
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::English);
  LocalizationManager::GetInstance()->LoadLocalization();
  EXPECT_EQ(Slot(false, false, 11).GetDescription(), "Cross 6 floors in one shot");
}

// A slot's lock is the challenge its content names, whatever its number: that challenge unlocks it,
// and buying it records that challenge done.
TEST_F(ShopTest, TheLockIsTheChallengeTheSlotNames) {
  Open();
  Tap(*ui().shopButton);
  ShopButton& slot = Slot(false, false, 3);
  slot.lockChallenge = 15;
  ChallengeManager& catalogue = *ChallengeManager::GetInstance();
  catalogue.SetChallengeStatus(2, true);
  EXPECT_FALSE(slot.IsUnblocked());
  catalogue.SetChallengeStatus(15, true);
  EXPECT_TRUE(slot.IsUnblocked());

  ShopButton& other = Slot(false, false, 4);
  other.lockChallenge = 16;
  Coins(other.price);
  Tap(*other.gameObject());
  Tap(*dialog().BuyButton->gameObject());
  EXPECT_EQ(rf::Store::GetInt("challengeDone16", 0), 1);
  EXPECT_EQ(rf::Store::GetInt("challengeDone3", 0), 0);
  EXPECT_EQ(skins().currentSkin, 4);
}

// Slot records are checked at load: the error names the file, the slot and the problem.
TEST(ShopContentTest, RealFileLoadsAndBrokenSlotsAreRefused) {
  SkinArt::Draw();
  ShopContent real;
  std::string error;
  ASSERT_TRUE(LoadShopContent(RINGFALL_DATA_DIR, 19, real, error)) << error;
  EXPECT_EQ(real.slots.size(), 30u);
  for (const ShopSlotContent& slot : real.slots) EXPECT_EQ(slot.lockChallenge, slot.id - 1) << slot.id;

  struct Case {
    const char* slots;
    const char* error;
  };
  const Case cases[] = {
      {R"({"kind": "ball", "id": 3, "challenge": 2, "price": -5, "image": "shop_ball_3"})",
       "shop.json: slots[0] (ball 3): price: expected a whole number of coins, 0 or more"},
      {R"({"kind": "hat", "id": 3, "challenge": 2, "price": 5, "image": "shop_ball_3"})",
       "shop.json: slots[0] (hat 3): kind: expected \"ball\", \"splash\" or \"column\""},
      {R"({"kind": "ball", "id": 3, "challenge": 2, "price": 5})",
       "shop.json: slots[0] (ball 3): image: missing"},
      {R"({"kind": "ball", "id": 3, "challenge": 2, "price": 5, "image": "nothing"})",
       "shop.json: slots[0] (ball 3): image: no picture named \"nothing\""},
      {R"({"kind": "column", "id": 40, "challenge": 2, "price": 5, "image": "shop_column_0"})",
       "shop.json: slots[0] (column 40): id: no column skin has this number"},
      // The lock: required past the default skin, a catalogue challenge, one per number.
      {R"({"kind": "ball", "id": 3, "price": 5, "image": "shop_ball_3"})",
       "shop.json: slots[0] (ball 3): challenge: expected the number of a catalogue challenge, 0 to 18"},
      {R"({"kind": "ball", "id": 3, "challenge": 19, "price": 5, "image": "shop_ball_3"})",
       "shop.json: slots[0] (ball 3): challenge: expected the number of a catalogue challenge, 0 to 18"},
      {R"({"kind": "ball", "id": 3, "challenge": "2", "price": 5, "image": "shop_ball_3"})",
       "shop.json: slots[0] (ball 3): challenge: expected the number of a catalogue challenge, 0 to 18"},
      {R"({"kind": "ball", "id": 0, "challenge": 0, "price": 0, "image": "shop_ball_0"})",
       "shop.json: slots[0] (ball 0): challenge: the default skin has no lock"},
      {R"({"kind": "splash", "id": 12, "challenge": 11, "price": 5, "image": "shop_splash_1"},
          {"kind": "column", "id": 12, "challenge": 12, "price": 5, "image": "shop_column_0"})",
       "shop.json: slots[1] (column 12): challenge: 12 differs from the splash 12 slot's 11"},
  };
  // Named by process: test runs of other checkouts share the temporary folder.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("shop_content_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    std::ofstream(dir / "shop.json") << R"({"slots": [)" << c.slots << "]}";
    ShopContent out;
    EXPECT_FALSE(LoadShopContent(dir.string(), 19, out, error));
    EXPECT_EQ(error, c.error);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
