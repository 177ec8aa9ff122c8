#include "core/autoplay_shop.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "play_fixture.h"
#include "skins/shop_button.h"
#include "skins/side_scroll_panel.h"
#include "skins/skin_manager.h"
#include "state/saved_keys.h"

namespace {

// The bot in the shop, as the simulation drives it: a look every five frames while it is idle, its
// taps and drags fed to the screen as pointer events.
class AutoplayShopTest : public PlayTest {
 protected:
  std::optional<glm::vec2> Find(std::string_view name) {
    for (rf::Button* b : world().FindObjectsOfType<rf::Button>())
      if (b->gameObject()->name == name && b->interactable && b->isActiveAndEnabled())
        if (auto* rect = b->gameObject()->GetComponent<rf::RectTransform>())
          return rf::ScreenRectOf(*rect).center();
    return std::nullopt;
  }
  // Plays up to `frames` frames; true once the shop has closed again.
  bool Visit(uint64_t seed, int frames) {
    AutoplayBot bot(seed, 1);
    rf::RandomStream rng(seed);
    AutoplayShop shop([this](std::string_view name) { return Find(name); });
    for (int f = 0; f < frames; ++f) {
      if (!bot.Busy() && f % 5 == 0) shop.Decide(bot, rng, world().LoadCount());
      bot.Drive(rf::Input::Feed());
      Frame();
      if (f > 10 && !bot.Busy() && !ShopOpen()) return true;
    }
    return false;
  }
  bool ShopOpen() {
    for (const rf::Ref<rf::GameObject>* go :
         {&ui().ShopUINew, &ui().scrollingSkinShop, &ui().scrollingSplashShop})
      if (*go && (*go)->activeInHierarchy()) return true;
    return false;
  }
};

// On the scrolling pages the bot drags the strip to a slot it can afford, buys it with the page's
// buy control and leaves with the apply control: the skin is bought, stored and shown.
TEST_F(AutoplayShopTest, BuysOnTheScrollingPagesThroughThePointer) {
  int pagesSeen[2] = {0, 0};
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    if (seed > 1) {  // a fresh run and store for each seed
      TearDown();
      SetUp();
    }
    Start(0, "GAME_ACHIV_SKINS");
    Frame(30);
    ShopButton::purchases = ShopButton::applications = 0;
    ball().AddMoney(100000);
    const int coins = ball().currency;
    ui().OpenShop();
    Frame();
    ASSERT_TRUE(Visit(seed, 2000)) << "the bot never left the shop";
    EXPECT_EQ(ShopButton::purchases, 1);
    EXPECT_EQ(ShopButton::applications, 1);
    // The bought slot: the one unlocked on either page other than the defaults.
    const ShopButton* bought = nullptr;
    for (const rf::Ref<rf::GameObject>* page : {&ui().scrollingSkinShop, &ui().scrollingSplashShop})
      for (const rf::Ref<ShopButton>& slot : (*page)->GetComponent<SideScrollPanel>()->Buttons())
        if (slot->iD != 0 && slot->IsUnblocked()) bought = slot.get();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(ball().currency, coins - bought->price);
    SkinManager& skins = *SkinManager::Instance();
    if (bought->isPlatform) {
      ++pagesSeen[1];
      EXPECT_EQ(rf::Store::GetInt(Keys::currentSkinPlatform, 0), bought->iD);
    } else {
      ++pagesSeen[0];
      EXPECT_EQ(rf::Store::GetInt(Keys::currentSkin, 0), bought->iD);
      EXPECT_TRUE(skins.skins[static_cast<size_t>(bought->iD)]->activeSelf());
    }
  }
  EXPECT_GT(pagesSeen[0], 0);  // both pages among the seeds
  EXPECT_GT(pagesSeen[1], 0);
}

// With too few coins it buys nothing, and leaving puts the stored skin back after its previews.
TEST_F(AutoplayShopTest, LeavesTheScrollingPagesEmptyHandedWithoutCoins) {
  Start(0, "GAME_ACHIV_SKINS");
  Frame(30);
  ball().AddMoney(-ball().currency);
  ui().OpenShop();
  Frame();
  ASSERT_TRUE(Visit(7, 2000));
  EXPECT_EQ(ShopButton::purchases, 0);
  EXPECT_EQ(SkinManager::Instance()->currentSkin, 0);
  EXPECT_EQ(SkinManager::Instance()->currentSkinPlatform, 0);
}

}  // namespace
