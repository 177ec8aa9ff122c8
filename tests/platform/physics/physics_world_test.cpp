#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/physic_material.h"
#include "platform/physics/shape_distance.h"
#include "platform/rigidbody.h"
#include "platform/time.h"
#include "platform/world.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 1.0f;
constexpr float kPath = 8.5f;  // the ball's distance from the tower axis

// Writes every contact and trigger entry its object hears into a shared log.
class Probe : public rf::Component {
  RF_COMPONENT(Probe)
  std::vector<std::string>* log = nullptr;
  std::function<void(const rf::Collision&)> onContact;
  std::vector<rf::Collision> contacts;
  int triggers = 0;
  void OnCollisionEnter(const rf::Collision& c) override {
    contacts.push_back(c);
    if (log) log->push_back(gameObject()->name + "<" + c.gameObject->name);
    if (onContact) onContact(c);
  }
  void OnTriggerEnter(rf::Collider& other) override {
    ++triggers;
    if (log) log->push_back(gameObject()->name + "<" + other.gameObject()->name + "!");
  }
};

struct PieceSpec {
  std::string name;
  float start, end;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rf::Time::fixedDeltaTime = kDt;
    rf::Physics::gravity = {0, -140, 0};
    rf::InstallPhysics(world);
  }
  void TearDown() override { rf::Physics::gravity = {0, -140, 0}; }

  // A ball at the given angle (degrees, as the tower measures it) on the ball's path.
  rf::GameObject* Ball(float y, float angleDeg = 180.0f, float bounciness = 0.0f, std::string name = "ball") {
    const float a = glm::radians(angleDeg);
    rf::GameObject* go = world.Create(std::move(name));
    go->transform.localPosition = {kPath * std::sin(a), y, kPath * std::cos(a)};
    go->AddComponent<rf::Rigidbody>();
    auto* sphere = go->AddComponent<rf::SphereCollider>();
    sphere->radius = kRadius;
    sphere->sharedMaterial = std::make_shared<rf::PhysicMaterial>();
    sphere->sharedMaterial->bounciness = bounciness;
    go->AddComponent<Probe>()->log = &log;
    return go;
  }
  // A layer as the tower builds it: each piece turned to its middle, its sector centred on 0.
  rf::GameObject* Layer(float y, const std::vector<PieceSpec>& pieces, float turnDeg = 0.0f) {
    rf::GameObject* layer = world.Create("layer");
    layer->transform.localPosition = {0, y, 0};
    layer->transform.localRotation = rf::AngleAxis(turnDeg, {0, 1, 0});
    for (const PieceSpec& p : pieces) {
      rf::GameObject* piece = layer->CreateChild(p.name);
      rf::RingSector s{5.0f, 12.0f, p.start, p.end, 1.0f};
      const float span = s.SpanDeg();
      piece->transform.localRotation = rf::AngleAxis(s.MidDeg(), {0, 1, 0});
      piece->AddComponent<rf::RingSectorCollider>()->sector = {5.0f, 12.0f, -span / 2, span / 2, 1.0f};
      piece->AddComponent<Probe>()->log = &log;
    }
    return layer;
  }
  rf::GameObject* Trigger(glm::vec3 at, float radius, std::string tag) {
    rf::GameObject* go = world.Create("coin");
    go->tag = std::move(tag);
    go->transform.localPosition = at;
    auto* s = go->AddComponent<rf::SphereCollider>();
    s->isTrigger = true;
    s->radius = radius;
    go->AddComponent<Probe>()->log = &log;
    return go;
  }
  static Probe& P(rf::GameObject* go) { return *go->GetComponent<Probe>(); }
  static rf::Rigidbody& Body(rf::GameObject* go) { return *go->GetComponent<rf::Rigidbody>(); }

  rf::World world;
  std::vector<std::string> log;
};

TEST_F(PhysicsTest, BallBouncesOffASlabWithOneContactPerTouchOnBothSides) {
  rf::GameObject* layer = Layer(0, {{"piece", 150, 210}});
  rf::GameObject* piece = layer->transform.GetChild(0)->gameObject();
  piece->tag = "Fail";
  rf::GameObject* ball = Ball(20, 180, 0.9f);
  float lowest = 100;
  int bounces = 0;
  float previousVy = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    lowest = std::min(lowest, ball->transform.position().y);
    const float vy = Body(ball).velocity.y;
    if (previousVy < 0 && vy > 0) ++bounces;
    previousVy = vy;
    // Well clear of the slab, every touch so far was one bounce.
    if (ball->transform.position().y > 4.0f) {
      EXPECT_EQ(static_cast<int>(P(ball).contacts.size()), bounces) << "frame " << i;
    }
  }
  ASSERT_GE(bounces, 2);
  EXPECT_GE(lowest, 1.5f - 2e-3f);
  EXPECT_EQ(P(piece).contacts.size(), P(ball).contacts.size());
  const rf::Collision& c = P(ball).contacts[0];
  EXPECT_EQ(c.collider->tag(), "Fail");
  EXPECT_EQ(c.gameObject, piece);
  EXPECT_NEAR(c.point.y, 0.5f, 2e-3f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2 * 140 * 18.5f), 1.5f);  // fell 18.5 units
  const rf::Collision& back = P(piece).contacts[0];
  EXPECT_EQ(back.gameObject, ball);
  EXPECT_NEAR(back.normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(back.relativeVelocity, -c.relativeVelocity);
}

TEST_F(PhysicsTest, ATouchThatLastsRaisesOneContact) {
  rf::GameObject* layer = Layer(0, {{"piece", 150, 210}});
  rf::GameObject* ball = Ball(5, 180, 0.0f);
  world.RunFrames(100, kDt);
  EXPECT_NEAR(ball->transform.position().y, 1.5f, 2e-3f);
  EXPECT_EQ(P(ball).contacts.size(), 1u);
  EXPECT_EQ(P(layer->transform.GetChild(0)->gameObject()).contacts.size(), 1u);
  // Kicked up, it leaves; back down, a new touch.
  Body(ball).velocity = {0, 60, 0};
  world.RunFrames(60, kDt);
  EXPECT_EQ(P(ball).contacts.size(), 2u);
}

TEST_F(PhysicsTest, BallOverAGapFallsThroughUntouched) {
  Layer(0, {{"a", 0, 150}, {"b", 210, 360}});
  rf::GameObject* ball = Ball(10);
  world.RunFrames(40, kDt);
  EXPECT_LT(ball->transform.position().y, -20.0f);
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, NoSpeedCarriesTheBallThroughALayer) {
  struct Case {
    float y, vy, gravity;
  };
  // Faces from above and below at speeds up to far beyond the game's, and starting heights
  // that put the layer at different points of a step.
  const Case cases[] = {{20, -300, -140},    {20.37f, -2000, 0}, {101.1f, -5000, 0},
                        {7.77f, -900, -140}, {-20, 2000, 0},     {-3.3f, 700, 0}};
  for (const Case& k : cases) {
    rf::World w;
    rf::InstallPhysics(w);
    rf::Physics::gravity = {0, k.gravity, 0};
    rf::GameObject* layer = w.Create("layer");
    rf::GameObject* piece = layer->CreateChild("piece");
    piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, 120, 240, 1};
    auto* probe = piece->AddComponent<Probe>();
    rf::GameObject* ball = w.Create("ball");
    ball->transform.localPosition = {0, k.y, -kPath};
    ball->AddComponent<rf::Rigidbody>()->velocity = {0, k.vy, 0};
    ball->AddComponent<rf::SphereCollider>()->radius = kRadius;
    const float side = k.vy < 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 30; ++i) {
      w.Step(kDt);
      EXPECT_GE(side * ball->transform.position().y, 1.5f - 2e-3f) << "start " << k.y << " speed " << k.vy;
    }
    EXPECT_EQ(probe->contacts.size(), 1u) << "start " << k.y << " speed " << k.vy;
  }
}

TEST_F(PhysicsTest, AFastBallMeetsTheRimOfASlab) {
  // Half a radius beyond the outer edge: only the rounded rim is in the way.
  rf::GameObject* layer = Layer(0, {{"piece", 150, 210}});
  rf::GameObject* ball = Ball(60);
  ball->transform.localPosition.z = -12.5f;
  Body(ball).velocity = {0, -2000, 0};
  for (int i = 0; i < 20; ++i) {
    world.Step(kDt);
    const glm::vec3 p = ball->transform.position();
    const float rim = std::hypot(std::hypot(p.x, p.z) - 12.0f, p.y - 0.5f);
    if (p.y > 0.5f && std::hypot(p.x, p.z) > 12.0f) {
      EXPECT_GE(rim, kRadius - 2e-3f) << "frame " << i;
    }
  }
  ASSERT_EQ(P(ball).contacts.size(), 1u);
  const rf::Collision& c = P(ball).contacts[0];
  EXPECT_NEAR(c.normal.y, std::sqrt(3.0f) / 2, 1e-3f);  // the rim pushes up and outwards
  EXPECT_NEAR(c.normal.z, -0.5f, 1e-3f);
  EXPECT_EQ(c.gameObject, layer->transform.GetChild(0)->gameObject());
}

TEST_F(PhysicsTest, ATurnedLayerCarriesItsPiecesWithIt) {
  // The piece covers 150..210 in the layer; turned by 90 degrees it covers 240..300.
  Layer(0, {{"piece", 150, 210}}, 90.0f);
  rf::GameObject* over = Ball(10, 270, 0.0f, "over");
  rf::GameObject* past = Ball(10, 180, 0.0f, "past");
  world.RunFrames(40, kDt);
  EXPECT_NEAR(over->transform.position().y, 1.5f, 2e-3f);
  EXPECT_LT(past->transform.position().y, -20.0f);
  EXPECT_EQ(P(over).contacts.size(), 1u);
  EXPECT_TRUE(P(past).contacts.empty());
}

TEST_F(PhysicsTest, ATowerTurnedOrMovedBetweenStepsIsMetWhereItIsNow) {
  // Many thin layers and one tall post: the height index must hand over the layer under the
  // ball after the tower turned (no structure change needed), a layer moved and noted, and the
  // post, whose band spans the whole tower.
  for (const bool moveAndNote : {false, true}) {
    rf::World w;
    rf::InstallPhysics(w);
    rf::GameObject* tower = w.Create("tower");
    for (int i = 0; i < 60; ++i) {
      rf::GameObject* layer = tower->CreateChild("layer" + std::to_string(i));
      layer->transform.localPosition = {0, -10.0f * static_cast<float>(i) - 100.0f, 0};
      rf::GameObject* piece = layer->CreateChild("piece");
      piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, -30, 30, 1};  // about 0 degrees
    }
    rf::GameObject* post = w.Create("post");
    post->transform.localPosition = {0, -400, kPath + 3.0f};
    post->AddComponent<rf::BoxCollider>()->size = {2, 800, 2};
    rf::GameObject* ball = w.Create("ball");
    ball->transform.localPosition = {0, 0, -kPath};  // over 180 degrees: no piece below
    ball->AddComponent<rf::Rigidbody>();
    ball->AddComponent<rf::SphereCollider>()->radius = kRadius;
    auto* probe = ball->AddComponent<Probe>();
    w.RunFrames(10, kDt);
    EXPECT_TRUE(probe->contacts.empty());
    float floor = 0.0f;
    if (moveAndNote) {
      // The deepest layer moves up to just under the ball, turned to it.
      rf::GameObject* last = tower->transform.GetChild(59)->gameObject();
      floor = ball->transform.position().y - 20.0f;
      last->transform.localPosition.y = floor;
      last->transform.localRotation = rf::AngleAxis(180, {0, 1, 0});
      w.NoteStructureChange();
    } else {
      tower->transform.localRotation = rf::AngleAxis(180, {0, 1, 0});
      floor = -100.0f;  // the first layer below
    }
    w.RunFrames(70, kDt);
    ASSERT_FALSE(probe->contacts.empty()) << moveAndNote;
    EXPECT_EQ(probe->contacts[0].gameObject->name, "piece");
    EXPECT_NEAR(probe->contacts[0].point.y, floor + 0.5f, 2e-3f);
    // Sideways into the post, from the middle of the tower.
    ball->transform.localPosition = {0, -305, kPath};
    ball->GetComponent<rf::Rigidbody>()->velocity = {0, 0, 200};
    ball->GetComponent<rf::Rigidbody>()->useGravity = false;
    probe->contacts.clear();
    w.RunFrames(3, kDt);
    ASSERT_EQ(probe->contacts.size(), 1u);
    EXPECT_EQ(probe->contacts[0].gameObject, post);
  }
}

// Changes that move nothing keep the height index: an object without a collider, and a body
// walked before the layers (which shifts where their colliders sit in the step's lists). The
// layers are still met where they are, each by its own name; a move noted after that counts.
TEST_F(PhysicsTest, ChangesThatMoveNothingKeepTheLayersWhereTheyAre) {
  rf::GameObject* high = Layer(0, {{"high", 150, 210}});
  Layer(-30, {{"low", 150, 210}});
  rf::GameObject* ball = Ball(20);
  world.RunFrames(2, kDt);
  high->CreateChild("decal");
  rf::GameObject* rider = high->CreateChild("rider");
  rider->transform.localPosition = {0, 5, kPath};
  rider->AddComponent<rf::Rigidbody>()->isKinematic = true;
  rider->AddComponent<rf::SphereCollider>()->radius = 0.5f;
  world.RunFrames(60, kDt);
  ASSERT_FALSE(P(ball).contacts.empty());
  EXPECT_EQ(P(ball).contacts[0].gameObject->name, "high");
  EXPECT_NEAR(P(ball).contacts[0].point.y, 0.5f, 2e-3f);

  high->transform.localPosition.x = 40;  // out of the ball's way
  world.NoteStructureChange();
  P(ball).contacts.clear();
  ball->transform.localPosition.y = 10;
  Body(ball).velocity = {0, 0, 0};
  world.RunFrames(60, kDt);
  ASSERT_FALSE(P(ball).contacts.empty());
  EXPECT_EQ(P(ball).contacts[0].gameObject->name, "low");
}

TEST_F(PhysicsTest, TriggersReportEachEntryOnceAtAnySpeed) {
  Layer(0, {{"piece", 150, 210}});
  rf::GameObject* coin = Trigger({0, 10, -kPath}, 0.8f, "CN");
  rf::GameObject* ball = Ball(60);
  Body(ball).velocity = {0, -2000, 0};  // 40 units a step: the coin lies between two steps
  world.RunFrames(30, kDt);
  EXPECT_EQ(P(ball).triggers, 1);
  EXPECT_EQ(P(coin).triggers, 1);
  EXPECT_NEAR(ball->transform.position().y, 1.5f, 2e-3f);  // a trigger does not stop it
  // Up through the coin and down again: out in between, so two more entries.
  Body(ball).velocity = {0, 60, 0};
  world.RunFrames(60, kDt);
  EXPECT_EQ(P(ball).triggers, 3);
  EXPECT_EQ(P(coin).triggers, 3);
}

TEST_F(PhysicsTest, ContactsOfOneStepArriveByTimeThenCreation) {
  const auto run = [] {
    std::vector<std::string> out;
    rf::World w;
    rf::InstallPhysics(w);
    rf::GameObject* layer = w.Create("layer");
    // Created right first: it hears first although it sorts after by name.
    for (const PieceSpec& p : std::vector<PieceSpec>{{"right", 180, 210}, {"left", 150, 180}}) {
      rf::GameObject* piece = layer->CreateChild(p.name);
      piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, p.start, p.end, 1};
      piece->AddComponent<Probe>()->log = &out;
    }
    rf::GameObject* coin = w.Create("coin");
    coin->transform.localPosition = {0, 3, -kPath};
    coin->AddComponent<rf::SphereCollider>()->isTrigger = true;
    rf::GameObject* ball = w.Create("ball");
    ball->transform.localPosition = {0, 12, -kPath};  // exactly over the seam
    ball->AddComponent<rf::Rigidbody>()->velocity = {0, -550, 0};
    ball->AddComponent<rf::SphereCollider>()->radius = kRadius;
    ball->AddComponent<Probe>()->log = &out;
    w.RunFrames(3, kDt);
    return out;
  };
  const std::vector<std::string> first = run();
  EXPECT_EQ(first,
            (std::vector<std::string>{"ball<coin!", "ball<right", "right<ball", "ball<left", "left<ball"}));
  EXPECT_EQ(run(), first);
}

TEST_F(PhysicsTest, AKinematicBallStaysPutRaisesNoContactsButEntersTriggers) {
  Layer(0, {{"piece", 150, 210}});
  Trigger({0, 0.5f, -kPath}, 0.8f, "Boost");
  rf::GameObject* ball = Ball(0.8f);  // overlapping the piece and the trigger
  Body(ball).isKinematic = true;
  Body(ball).velocity = {0, -50, 0};
  const glm::vec3 start = ball->transform.position();
  world.RunFrames(10, kDt);
  EXPECT_EQ(ball->transform.position(), start);
  EXPECT_EQ(Body(ball).velocity, glm::vec3(0, -50, 0));
  EXPECT_TRUE(P(ball).contacts.empty());
  EXPECT_EQ(P(ball).triggers, 1);
}

TEST_F(PhysicsTest, DragDampsTheVelocityEveryStep) {
  rf::Physics::gravity = {0, 0, 0};
  struct Case {
    float drag, expectedVy;
  };
  for (const Case k : {Case{0, -10}, Case{2, -9.6f}, Case{100, 0}}) {
    rf::GameObject* ball = Ball(100);
    Body(ball).drag = k.drag;
    Body(ball).velocity = {0, -10, 0};
    world.Step(kDt);
    EXPECT_NEAR(Body(ball).velocity.y, k.expectedVy, 1e-5f) << "drag " << k.drag;
    EXPECT_NEAR(ball->transform.position().y, 100 + k.expectedVy * kDt, 1e-4f) << "drag " << k.drag;
    world.Destroy(ball);
    world.Step(0);
  }
}

TEST_F(PhysicsTest, HandlersMaySwitchThingsOffMidStep) {
  rf::GameObject* layer = Layer(0, {{"right", 180, 210}, {"left", 150, 180}});
  rf::GameObject* right = layer->transform.GetChild(0)->gameObject();
  rf::GameObject* left = layer->transform.GetChild(1)->gameObject();
  rf::GameObject* ball = Ball(3);
  Body(ball).velocity = {0, -100, 0};
  // The first contact of the step switches off the piece it names and destroys the other one,
  // and freezes the ball.
  P(ball).onContact = [&](const rf::Collision& c) {
    c.gameObject->SetActive(false);
    world.Destroy(c.gameObject == right ? left : right);
    Body(ball).isKinematic = true;
  };
  world.RunFrames(5, kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"ball<right"}));
  EXPECT_NEAR(ball->transform.position().y, 1.5f, 2e-3f);
}

// A ball frozen on its vertical line, by its tangential distance from a piece's radial edge
// (negative: over the piece). It lands where the piece is under it and on the corner while the
// touch pushes mostly up; a touch from the side (the corner met far out, or the edge turned into
// it) lets it fall past, and nothing ever moves it sideways.
TEST_F(PhysicsTest, AFrozenBallMovesOnlyAlongItsFreeAxis) {
  struct Case {
    float edgeDistance, startY;
    bool lands;
  };
  const Case cases[] = {{-0.5f, 5, true}, {0.6f, 5, true}, {0.9f, 5, false}, {0.5f, 0, false}};
  for (const Case& k : cases) {
    rf::World w;
    rf::InstallPhysics(w);
    rf::GameObject* layer = w.Create("layer");
    rf::GameObject* piece = layer->CreateChild("piece");
    piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, 150, 210, 1};
    rf::GameObject* ball = w.Create("ball");
    const float a = glm::radians(210.0f) + std::asin(k.edgeDistance / kPath);
    ball->transform.localPosition = {kPath * std::sin(a), k.startY, kPath * std::cos(a)};
    auto* body = ball->AddComponent<rf::Rigidbody>();
    body->constraints = rf::kFreezePositionX | rf::kFreezePositionZ | rf::kFreezeRotation;
    ball->AddComponent<rf::SphereCollider>()->radius = kRadius;
    auto* probe = ball->AddComponent<Probe>();
    const glm::vec3 start = ball->transform.position();
    for (int i = 0; i < 60; ++i) {
      w.Step(kDt);
      ASSERT_EQ(ball->transform.position().x, start.x) << "edge " << k.edgeDistance << " frame " << i;
      ASSERT_EQ(ball->transform.position().z, start.z) << "edge " << k.edgeDistance << " frame " << i;
      ASSERT_EQ(body->velocity.x, 0.0f);
      ASSERT_EQ(body->velocity.z, 0.0f);
    }
    EXPECT_EQ(probe->contacts.size(), k.lands ? 1u : 0u) << "edge " << k.edgeDistance;
    if (k.lands)
      EXPECT_GT(ball->transform.position().y, 1.0f) << "edge " << k.edgeDistance;
    else
      EXPECT_LT(ball->transform.position().y, -20.0f) << "edge " << k.edgeDistance;
  }
}

// What the step keeps between structure changes must answer as a fresh look at the scene would:
// two copies of a scene take the same changes, one stepped by a physics world that keeps its
// lists, the other by a new one every step; the balls must move the same to the last bit.
TEST(PhysicsKeptLists, AnswerAsAFreshLookAfterEveryKindOfChange) {
  rf::Time::fixedDeltaTime = kDt;
  rf::Physics::gravity = {0, -140, 0};
  struct Scene {
    rf::World world;
    std::vector<rf::GameObject*> layers, balls;
    rf::GameObject* screen = nullptr;
    explicit Scene() {
      rf::GameObject* tower = world.Create("tower");
      for (int l = 0; l < 3; ++l) {
        rf::GameObject* layer = tower->CreateChild("layer");
        layer->transform.localPosition = {0, -6.0f * l, 0};
        for (int i = 0; i < 6; ++i) {
          rf::GameObject* piece = layer->CreateChild("piece");
          piece->transform.localRotation = rf::AngleAxis(60.0f * i + 20.0f * l, {0, 1, 0});
          piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, -25, 25, 1};
        }
        layers.push_back(layer);
      }
      for (float angle : {180.0f, 30.0f}) {
        rf::GameObject* ball = world.Create("ball");
        const float a = glm::radians(angle);
        ball->transform.localPosition = {kPath * std::sin(a), 2.0f, kPath * std::cos(a)};
        ball->AddComponent<rf::Rigidbody>()->constraints = rf::kFreezePositionX | rf::kFreezePositionZ;
        auto* sphere = ball->AddComponent<rf::SphereCollider>();
        sphere->sharedMaterial = std::make_shared<rf::PhysicMaterial>();
        sphere->sharedMaterial->bounciness = 0.9f;
        balls.push_back(ball);
      }
      screen = world.Create("screen");
      for (int i = 0; i < 5; ++i) screen->CreateChild("label");
    }
    rf::GameObject* Piece(int layer, int i) const {
      return layers[static_cast<size_t>(layer)]->transform.children()[static_cast<size_t>(i)]->gameObject();
    }
  };
  // Ball 0 bounces on piece 3 of layer 0 (over 155..205 degrees); below it lie piece 3 of layer 1
  // (175..225) and piece 2 of layer 2 (135..185). Each change is under it or beside it.
  const auto add = [](rf::GameObject* parent, float y, float from, float to) {
    rf::GameObject* piece = parent->CreateChild("new");
    piece->transform.localPosition = {0, y, 0};
    piece->AddComponent<rf::RingSectorCollider>()->sector = {5, 12, from, to, 1};
    return piece;
  };
  rf::GameObject* raised[2] = {};
  const std::vector<std::function<void(Scene&, int)>> changes = {
      [](Scene& s, int) { s.Piece(0, 3)->CreateChild("splash"); },             // nothing of physics
      [](Scene& s, int) { s.screen->CreateChild("popup"); },                   // the interface
      [&](Scene& s, int k) { raised[k] = add(s.layers[0], 1.2f, 170, 190); },  // a piece appears
      [&](Scene&, int k) { raised[k]->SetActive(false); },                     // ... and leaves
      [](Scene& s, int) { s.Piece(0, 3)->GetComponent<rf::RingSectorCollider>()->SetEnabled(false); },
      [](Scene& s, int) { s.Piece(1, 3)->transform.SetParent(&s.layers[2]->transform, false); },
      [](Scene& s, int) {  // a passed layer: its pieces' shapes off, the pieces off to the top
        std::vector<rf::GameObject*> pieces;
        for (rf::Transform* t : s.layers[1]->transform.children()) pieces.push_back(t->gameObject());
        for (rf::GameObject* piece : pieces) {
          piece->GetComponent<rf::RingSectorCollider>()->SetEnabled(false);
          piece->transform.SetParent(nullptr);
        }
      },
      [](Scene& s, int) { s.world.Destroy(s.Piece(2, 2)); },     // under the ball; later places shift
      [&](Scene& s, int) { add(s.layers[2], 0.0f, 160, 200); },  // where a destroyed one may have lived
      [](Scene& s, int) { s.balls[1]->AddComponent<rf::Rigidbody>(); },  // a second body, passed over
      [](Scene& s, int) { s.world.Destroy(s.screen); },                  // a root goes
      [&](Scene& s, int) { s.world.Destroy(s.Piece(2, s.layers[2]->transform.children().size() - 1)); },
      [](Scene& s, int) {
        s.world.Create("late")->AddComponent<rf::BoxCollider>()->size = {40, 1, 40};
      },
  };
  Scene kept;
  Scene fresh;
  rf::InstallPhysics(kept.world);
  fresh.world.physicsStep = [&](float dt) { rf::PhysicsWorld().Step(fresh.world, dt); };
  for (size_t frame = 0; frame < changes.size() * 6; ++frame) {
    if (frame % 6 == 0) {
      changes[frame / 6](kept, 0);
      changes[frame / 6](fresh, 1);
    }
    kept.world.RunFrames(1, kDt);
    fresh.world.RunFrames(1, kDt);
    for (size_t b = 0; b < kept.balls.size(); ++b) {
      const glm::vec3 p = kept.balls[b]->transform.position();
      const glm::vec3 q = fresh.balls[b]->transform.position();
      const glm::vec3 v = kept.balls[b]->GetComponent<rf::Rigidbody>()->velocity;
      const glm::vec3 w = fresh.balls[b]->GetComponent<rf::Rigidbody>()->velocity;
      ASSERT_TRUE(std::memcmp(&p, &q, sizeof p) == 0 && std::memcmp(&v, &w, sizeof v) == 0)
          << "ball " << b << " after change " << frame / 6 << ", frame " << frame << ": " << p.y << " vs "
          << q.y;
    }
  }
}

// The slab's distance against a brute-force search over its surface, for sectors that wrap
// through 0, span more than half a turn, and close the ring.
TEST(SectorSlabDistance, MatchesABruteForceSearch) {
  const rf::RingSector sectors[] = {
      {5, 12, 300, 60, 1}, {2, 12, 30, 300, 1}, {5, 12, 0, 360, 1}, {0, 6, 80, 100, 2}};
  for (const rf::RingSector& sector : sectors) {
    rf::SectorSlab slab;
    ASSERT_TRUE(rf::MakeSectorSlab(sector, 1, 1, slab));
    std::vector<glm::vec3> surface;
    const float span = sector.SpanDeg();
    const float h = sector.thickness / 2;
    const auto at = [&](float r, float deg, float y) {
      const float a = glm::radians(deg);
      return glm::vec3(r * std::sin(a), y, r * std::cos(a));
    };
    for (int i = 0; i <= 360; ++i) {
      const float deg = sector.startDeg + span * i / 360.0f;
      for (int j = 0; j <= 40; ++j) {
        const float r = sector.innerRadius + (sector.outerRadius - sector.innerRadius) * j / 40.0f;
        surface.push_back(at(r, deg, h));
        surface.push_back(at(r, deg, -h));
        if (span < 360 && (i == 0 || i == 360))
          for (int k = 0; k <= 10; ++k) surface.push_back(at(r, deg, -h + 2 * h * k / 10.0f));
      }
      for (int k = 0; k <= 10; ++k) {
        surface.push_back(at(sector.outerRadius, deg, -h + 2 * h * k / 10.0f));
        if (sector.innerRadius > 0) surface.push_back(at(sector.innerRadius, deg, -h + 2 * h * k / 10.0f));
      }
    }
    for (int ix = -7; ix <= 7; ++ix)
      for (int iz = -7; iz <= 7; ++iz)
        for (float y : {-1.7f, -0.2f, 0.3f, 2.5f}) {
          const glm::vec3 p(ix * 2.03f, y, iz * 2.07f);
          float best = 1e9f;
          for (const glm::vec3& s : surface) best = std::min(best, glm::length(p - s));
          const rf::SurfacePoint sp = rf::SectorSlabSurface(slab, p);
          const float r = std::hypot(p.x, p.z);
          const bool in = std::abs(y) <= h && r >= sector.innerRadius && r <= sector.outerRadius &&
                          sector.ContainsAngle(glm::degrees(std::atan2(p.x, p.z)));
          EXPECT_NEAR(std::abs(sp.distance), best, 0.1f) << ix << "," << y << "," << iz;
          EXPECT_EQ(sp.distance < 0, in) << ix << "," << y << "," << iz;
          EXPECT_NEAR(glm::length(p - sp.point), std::abs(sp.distance), 1e-3f);
        }
  }
}

}  // namespace
