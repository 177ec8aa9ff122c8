#include <cmath>

#include "platform/input.h"
#include "platform/physics/physics_world.h"
#include "play_fixture.h"
#include "skins/skin_achievement_manager.h"

namespace {

class BallTest : public PlayTest {};

TEST_F(BallTest, ScoringLadderAtTheFirstLevel) {
  Start(0);
  ASSERT_GE(Layers(), 7);
  // A bounce on the starting platform, then a fall through six layers without another bounce.
  rf::GameObject* start = Piece(0);
  Touch(*start);
  EXPECT_EQ(ball().scoreInRow, 1);
  EXPECT_TRUE(ball().setUpvelocity);
  const int earned[] = {1, 1, 2, 3, 4, 5};
  const bool burning[] = {false, false, true, true, true, true};
  const bool charged[] = {false, false, false, true, true, true};
  const bool large[] = {false, false, false, true, false, true};
  int largeSoFar = 0;
  for (int i = 0; i < 6; ++i) {
    const int before = mc::score;
    DropBelow(i);
    EXPECT_EQ(ball().currentPlatformId, i + 1);
    EXPECT_EQ(mc::score - before, earned[i]) << "pass " << i;
    EXPECT_EQ(ball().psBurn->gameObject()->activeSelf(), burning[i]) << "pass " << i;
    EXPECT_EQ(ball().psGlow->gameObject()->activeSelf(), charged[i]) << "pass " << i;
    EXPECT_EQ(ball().colorSchemen->isGlowing, charged[i]) << "pass " << i;
    const int nowLarge = PopUps("popUpPlusLarge");
    EXPECT_EQ(nowLarge - largeSoFar, large[i] ? 1 : 0) << "pass " << i;
    largeSoFar = nowLarge;
  }
  EXPECT_TRUE(ball().isGameStarted);  // the first pass started the run
  // The pop-ups go after 0.95 s; a passed layer flies apart for a second, then hides.
  Seconds(1.1f);
  EXPECT_EQ(PopUps("popUpPlus") + PopUps("popUpPlusLarge"), 0);
  EXPECT_FALSE(Layer(1).activeSelf());
  // A bounce ends the charge and the glow.
  Touch(*start);
  Frame();
  EXPECT_EQ(ball().scoreInRow, 1);
  EXPECT_FALSE(ball().colorSchemen->isGlowing);
}

TEST_F(BallTest, ChargedBallBreaksADangerousPieceAndAnUnchargedOneDies) {
  Start(3);
  const int k = LayerWith("Fail");
  ASSERT_GT(k, 0);
  ball().currentPlatformId = k;
  ball().scoreInRow = 4 * ball().F() + 1;
  const int before = mc::score;
  Touch(*Piece(k, "Fail"));
  EXPECT_TRUE(ball().isActive);
  EXPECT_EQ(ball().currentPlatformId, k + 1);
  EXPECT_EQ(ball().scoreInRow, ball().F());
  EXPECT_EQ(mc::score - before, ball().F());  // the break scores the charge just reset
  EXPECT_EQ(Piece(k, "Fail"), nullptr);       // the layer flies apart
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 0);

  const int j = LayerWith("Fail", k + 1);
  ASSERT_GT(j, k);
  ball().currentPlatformId = j;
  Touch(*Piece(j, "Fail"));
  EXPECT_FALSE(ball().isActive);
  EXPECT_TRUE(ball().gameObject()->GetComponent<rf::Rigidbody>()->isKinematic);
  EXPECT_EQ(rf::Store::GetInt(Keys::FailsCount), 1);
  EXPECT_NE(Piece(j, "Fail"), nullptr);
}

TEST_F(BallTest, ChargedBallWinsOnTheFinishWithoutBreakingIt) {
  Start(0);
  const int last = Layers() - 1;
  ball().currentPlatformId = last;
  ball().scoreInRow = 10;
  Touch(*Piece(last, "Finish"));
  EXPECT_TRUE(ball().isLevelFinished);
  EXPECT_EQ(rf::Store::GetInt(Keys::currentLevel), 1);
  EXPECT_EQ(ball().currentPlatformId, last);
  EXPECT_NE(Piece(last, "Finish"), nullptr);
  Frame();
  EXPECT_TRUE(Layer(last).activeSelf());
}

TEST_F(BallTest, BoostNearTheBottomBreaksOnlyTheLayersLeft) {
  Start(0);
  const int last = Layers() - 1;
  ball().currentPlatformId = last - 2;
  rf::GameObject* boost = rf::Instantiate(*world().LoadResource("tower/boost"));
  const int before = mc::score;
  ball().OnTriggerEnter(*boost->GetComponent<rf::Collider>());
  EXPECT_TRUE(ball().isInBoost);
  EXPECT_EQ(ball().currentPlatformId, last - 1);  // the first break is at once
  Seconds(1.0f);
  EXPECT_FALSE(ball().isInBoost);
  EXPECT_EQ(ball().currentPlatformId, last);
  EXPECT_EQ(mc::score - before, 2 + 3);  // the charge grows by F before each break
  EXPECT_NE(Piece(last, "Finish"), nullptr);
  // During a boost with boostCounter at 0 every contact kicks the ball up.
  ball().isInBoost = true;
  ball().currentPlatformId = last - 1;
  Touch(*Piece(0));
  EXPECT_TRUE(ball().setUpvelocity);
  EXPECT_FALSE(ball().setUpvelocityDown);
}

TEST_F(BallTest, SixPassesInARowMarkTheSixFloorsCondition) {
  const std::string key = Keys::Indexed(Keys::skinDonePrefix, SixFloors);
  Start(5);  // a bonus level: thirty layers or more
  ASSERT_GE(Layers(), 14);
  for (int i = 0; i < 2; ++i) DropBelow(i);
  ASSERT_NE(Piece(2), nullptr);
  Touch(*Piece(2));  // a bounce (the ball is not charged yet): the pass of layer 2 starts the count again
  for (int i = 2; i < 9; ++i) {
    DropBelow(i);
    EXPECT_EQ(rf::Store::GetInt(key), i == 8 ? 1 : 0) << "after layer " << i;
  }
}

TEST_F(BallTest, CameraNeverRisesAndItsShakeEndsAtZero) {
  Start(0, "GAME_SHAKE_BREAK");
  MainCamera& camera = *MainCamera::Instance();
  const float top = camera.transform().position().y;
  const glm::vec3 p = ball().transform().position();
  ball().transform().SetPosition(p + glm::vec3(0, 30, 0));
  Frame(3);
  EXPECT_FLOAT_EQ(camera.transform().position().y, top);
  ball().transform().SetPosition(p - glm::vec3(0, 40, 0));
  Frame();
  EXPECT_LT(camera.transform().position().y, top);
  ball().currentPlatformId = 1;
  ball().ForceDestroy(nullptr, true);
  Frame(5);
  EXPECT_NE(camera.offsetVector, glm::vec3(0));
  Seconds(0.7f);
  EXPECT_EQ(camera.offsetVector, glm::vec3(0));
  EXPECT_FLOAT_EQ(camera.transform().position().x, 0);
}

TEST_F(BallTest, TaskPhysicsAndTheirReset) {
  Start(0);
  TaskManager& tasks = *TaskManager::GetInstance();
  struct Case {
    TASK_TYPE type;
    float gravityY;
    int direction;
  };
  const Case cases[] = {{TASK_GRAVITY_HIGH, -210, 1},
                        {TASK_GRAVITY_LOW, -90, 1},
                        {TASK_REVERSE_CONTROLS, -90, -1},  // gravity as last set
                        {TASK_REVERSE_CAMERA, -90, -1}};
  MainCamera& camera = *MainCamera::Instance();
  for (const Case& c : cases) {
    tasks.taskType = c.type;
    ball().isChallenge = true;
    ball().direction = 1;
    ball().UpdateParameters();
    EXPECT_FLOAT_EQ(rf::Physics::gravity.y, c.gravityY) << c.type;
    EXPECT_EQ(ball().direction, c.direction) << c.type;
  }
  EXPECT_NEAR(camera.transform().localEulerAngles().z, 180, 1e-3);
  // Outside a task level the normal tilt, controls and gravity come back, whatever the task.
  ball().isChallenge = false;
  ball().UpdateParameters();
  EXPECT_FLOAT_EQ(rf::Physics::gravity.y, -140);
  EXPECT_EQ(ball().direction, 1);
  EXPECT_NEAR(camera.transform().localEulerAngles().x, 33, 1e-3);
  EXPECT_NEAR(camera.transform().localEulerAngles().z, 0, 1e-3);
}

TEST_F(BallTest, CoinsCountOnceAndShowTheCoinsCollected) {
  Start(0, "GAME_COINS");
  rf::GameObject* coin = rf::Instantiate(*world().LoadResource("tower/coin"));
  ball().OnTriggerEnter(*coin->GetComponent<rf::Collider>());
  // The ball bouncing back up through the collected coin enters it again.
  ball().OnTriggerEnter(*coin->GetComponent<rf::Collider>());
  EXPECT_EQ(ball().coinsCollected, 1);
  EXPECT_FALSE(coin->transform.GetChild(0)->gameObject()->activeSelf());
  EXPECT_EQ(coin->transform.GetChild(1)->gameObject()->GetComponent<rf::ParticleSystem>()->playCount(), 1);
  EXPECT_EQ(ui().currencyBlock->transform.GetChild(2)->gameObject()->GetComponent<rf::Text>()->text, "1");
}

TEST_F(BallTest, DeviceGravityJudgesUpsideDownAndCarriesOnWithoutASensor) {
  struct Case {
    glm::vec3 gravity;
    bool upsideDown;
  };
  const float nan = std::nanf("");
  const Case cases[] = {{{0, -1, 0}, false}, {{0, 1, 0}, true}, {{0, 0, 0}, false}, {{nan, nan, nan}, false}};
  for (const Case& c : cases) {
    Start(0);
    rf::Input::Feed().gravity = c.gravity;
    Frame();
    Touch(*Piece(0));
    EXPECT_EQ(ball().isUpsideDownStarted, c.upsideDown) << c.gravity.y;
  }
}

TEST_F(BallTest, GravityPointingUpLetsABrokenLayerFlyAndHide) {
  // Drawn, the pieces fly; headless nobody reads their poses, so they keep them, and hide alike.
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    rf::Screen::SetDrawn(drawn);
    Start(0);
    rf::Physics::gravity = {0, 140, 0};
    ball().currentPlatformId = 1;
    const float y = Layer(1).transform.position().y;
    rf::GameObject* piece = Piece(1);
    const glm::vec3 at = piece->transform.position();
    ball().ForceDestroy(nullptr, false);
    Frame(10);
    if (drawn)
      EXPECT_GT(piece->transform.position().y, y);
    else
      EXPECT_EQ(piece->transform.position(), at);
    Seconds(1.0f);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_FALSE(Layer(1).activeSelf());
    rf::Screen::SetDrawn(false);
  }
}

TEST_F(BallTest, ATowerWithNoLayerBelowTheBallLogsAndCarriesOn) {
  rf::LogCapture log;
  Load(0);
  base().platforms.resize(1);
  Frame();
  EXPECT_TRUE(log.Contains("The tower has no layer below the ball"));
  DropBelow(0);
  ball().ForceDestroy(nullptr, true);
  ball().transform().SetPosition({0, -500, 0});
  Frame(5);
  ball().Fail();
  Seconds(0.6f);
  EXPECT_EQ(ball().restartPercentage->text, "0% COMPLETED");
}

TEST_F(BallTest, NewRecordPopUpOnlyAtAMarkerStandingInTheTower) {
  rf::Store::SetInt(Keys::bestScore, 5);
  Start(3, "GAME_NEW_RECORD");  // no run ended on this level: the marker is hidden
  for (int i = 0; i < 4; ++i) DropBelow(i);
  EXPECT_FALSE(ball().isNewRecordMade);

  rf::Store::SetInt(Keys::NR_L, 3);
  rf::Store::SetInt(Keys::NR_P, 2);
  mc::score = 0;
  Start(3, "GAME_NEW_RECORD");
  ASSERT_TRUE(base().newRecordMarker->activeSelf());
  for (int i = 0; i < 3; ++i) DropBelow(i);
  EXPECT_TRUE(ball().isNewRecordMade);
  EXPECT_FALSE(base().newRecordMarker->activeSelf());
  Seconds(1.0f);
  EXPECT_EQ(PopUps("popUpPlusLarge"), 0);
}

}  // namespace

namespace {

TEST_F(BallTest, RealContactsBounceTheBallAtAFixedSpeed) {
  Start(0);
  rf::InstallPhysics(world());
  const float platform = Layer(0).transform.position().y;
  auto* body = ball().gameObject()->GetComponent<rf::Rigidbody>();
  float lowest = 1e9f, highest = -1e9f;
  int kicks = 0;
  for (int i = 0; i < 240; ++i) {
    Frame();
    const float y = ball().transform().position().y;
    lowest = std::min(lowest, y);
    if (i > 60) highest = std::max(highest, y);
    if (body->velocity == glm::vec3(0, 60, 0)) ++kicks;
  }
  EXPECT_GT(lowest, platform);  // it never falls through
  EXPECT_GE(kicks, 3);
  // The first touch of a piece is a medium impact, the touches of the same piece again light ones.
  EXPECT_EQ(rf::Haptics::Count(rf::HapticImpact::Medium), 1);
  EXPECT_GE(rf::Haptics::Count(rf::HapticImpact::Light), 2);
  EXPECT_EQ(ball().currentPlatformId, 0);
  // Each kick lifts the ball about 60² / (2 × 140) units (less the drag).
  EXPECT_LT(highest - lowest, 60.0f * 60.0f / 280.0f + 0.5f);
  EXPECT_GT(highest - lowest, 8.0f);
}

TEST_F(BallTest, SplashMarksOnOnePieceStayFewWhileTheBallKeepsBouncing) {
  Start(0);
  rf::GameObject* piece = Piece(0);
  ASSERT_NE(piece, nullptr);
  auto marks = [&] {
    int n = 0;
    for (rf::Transform* child : piece->transform.children())
      if (child->gameObject()->name == "decal" && !child->gameObject()->IsDestroying()) ++n;
    return n;
  };
  for (int i = 0; i < 10; ++i) {
    Touch(*piece);
    Frame();
  }
  EXPECT_EQ(marks(), 10);  // every bounce leaves its mark
  for (int i = 0; i < 200; ++i) {
    Touch(*piece);
    Frame();
  }
  // A ball left bouncing on the start screen does not grow the scene without end: the oldest go.
  EXPECT_EQ(marks(), 24);
}

}  // namespace
