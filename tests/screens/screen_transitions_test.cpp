// Screens come and go with a motion that only changes their look: the game, the pointer and the
// bot see a screen shown or hidden at once, and the coin counter's text ends on the true balance.
#include "screens/screen_transitions.h"

#include "screen_fixture.h"
#include "screens/coin_burst.h"

namespace {

class ScreenTransitionsTest : public ScreenTest {
 protected:
  rf::CanvasGroup* Group(const rf::Ref<rf::GameObject>& screen) {
    return screen ? screen->GetComponent<rf::CanvasGroup>() : nullptr;
  }
  int FlyingCoins() {
    int n = 0;
    if (rf::GameObject* layer = Find("coinFlights"))
      for (rf::Transform* c : layer->transform.children())
        n += c->gameObject()->name == "flyingCoin" && c->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ScreenTransitionsTest, AHiddenScreenFadesOutWhileAlreadyGoneAndAShownOneGrowsIn) {
  StartAndSettle(3);
  rf::CanvasGroup* menu = Group(ui().MM);
  ASSERT_TRUE(menu);
  EXPECT_FLOAT_EQ(menu->alpha, 1.0f);
  ui().Play();
  // Gone for everything that reads it at once; still drawn, fading, for a moment.
  EXPECT_FALSE(ui().MM->activeSelf());
  Frame(2);
  EXPECT_TRUE(menu->drawnWhileInactive);
  EXPECT_GT(menu->alpha, 0.0f);
  EXPECT_LT(menu->alpha, 1.0f);
  Seconds(0.3f);
  EXPECT_FALSE(menu->drawnWhileInactive);

  mc& ball = *mc::Instance();
  ball.winMenu->SetActive(true);
  Frame();
  rf::CanvasGroup* win = Group(ball.winMenu);
  ASSERT_TRUE(win);
  EXPECT_LT(win->alpha, 1.0f);
  const rf::GameObject* line = ball.levelText->gameObject();
  EXPECT_LT(line->transform.localScale.x, 1.0f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(win->alpha, 1.0f);
  EXPECT_FLOAT_EQ(line->transform.localScale.x, 1.0f);
}

TEST_F(ScreenTransitionsTest, CoinCounterRollsToTheBalanceAndABurstsCoinsLand) {
  StartAndSettle(3);
  mc& ball = *mc::Instance();
  const int before = ball.currency;
  ball.AddMoney(200);
  // The game writes the balance as before; what is shown is on its way there.
  Frame(3);
  const int rolling = std::stoi(ball.currencyText->text);
  EXPECT_GT(rolling, before);
  EXPECT_LT(rolling, before + 200);
  Seconds(1.0f);
  EXPECT_EQ(ball.currencyText->text, std::to_string(before + 200));
  EXPECT_EQ(ui().coinCounterRoll->shown(), before + 200);
  // Spent coins roll down the same way, and end on the balance.
  ball.AddMoney(-50);
  Seconds(1.0f);
  EXPECT_EQ(ball.currencyText->text, std::to_string(before + 150));

  // While coins fly, the counter sits in the flight layer, under the coins and over any screen that
  // dims the rest (the wheel's backdrop), in the same place; then it goes home.
  rf::Transform& counter = ui().coinCounterRoll->gameObject()->transform;
  rf::Transform* home = counter.parent();
  const int homeIndex = counter.GetSiblingIndex();
  const glm::vec2 where = rf::ScreenRectOf(*counter.gameObject()->GetComponent<rf::RectTransform>()).center();
  ui().coinCounterRoll->Burst({360, 640}, 40);
  EXPECT_EQ(FlyingCoins(), ui().coinCounterRoll->maxCoins);
  EXPECT_EQ(counter.parent()->gameObject(), Find("coinFlights"));
  EXPECT_EQ(counter.GetSiblingIndex(), 0);
  const glm::vec2 lifted =
      rf::ScreenRectOf(*counter.gameObject()->GetComponent<rf::RectTransform>()).center();
  EXPECT_FLOAT_EQ(lifted.x, where.x);
  EXPECT_FLOAT_EQ(lifted.y, where.y);
  ball.AddMoney(100);
  Seconds(1.5f);
  EXPECT_EQ(FlyingCoins(), 0);
  EXPECT_EQ(counter.parent(), home);
  EXPECT_EQ(counter.GetSiblingIndex(), homeIndex);
  EXPECT_EQ(ball.currencyText->text, std::to_string(before + 250));
}

}  // namespace
