/*
 * Drives a World through small scenes and checks the rules game code leans on: the order of
 * component callbacks, deferred destruction, ownership through parents, copying of templates,
 * lookups by class, scene loads, coroutines and physics steps. Most tests change objects directly,
 * call Step or RunFrames to pass frames, then compare what was recorded. Probe components write
 * their callbacks to one shared list, so order across objects can be read from it. Several tests
 * compare a fast path with the plain one byte for byte, where a tolerance would hide a difference.
 */
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/random.h"
#include "platform/rigidbody.h"
#include "platform/time.h"

namespace {

// Shared by the components of a test, and global, so it outlives a test; the fixture empties it
// before the next one.
std::vector<std::string> g_events;

// Records its callbacks under a label. Awake can run inside AddComponent, so a label assigned to
// the returned pointer comes too late for that Awake on an active object outside a scene load.
class Probe : public rf::Component {
  RF_COMPONENT(Probe)
  std::string label = "probe";
  // Both references are there for the copying test: target points to an object, peer to a
  // component.
  rf::Ref<rf::GameObject> target;
  rf::Ref<Probe> peer;
  int updates = 0;
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override {
    // Only the first Update is logged, so a test may run many frames without filling the list; the
    // counter keeps the total.
    if (updates++ == 0) g_events.push_back(label + ".Update");
  }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// The negative order puts it ahead of plain Probes once the registry is sorted, and being a
// subclass it must also be found as a Probe.
class First : public Probe {
  RF_COMPONENT(First)
  int ExecutionOrder() const override { return -100; }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  rf::World world;
};

TEST_F(EngineTest, StartRunsBeforeTheFirstUpdateAndCreatedObjectsAwakeAtOnce) {
  rf::GameObject* go = world.Create("a");
  auto* p = go->AddComponent<Probe>();
  // Start is still missing here: adding to an active object runs Awake and OnEnable at once, but
  // Start waits for the next Step.
  EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
  world.Step(0.016f);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update"}));
  EXPECT_EQ(p->updates, 1);
}

TEST_F(EngineTest, DestroyIsDeferredAndReferencesThenReadAsNone) {
  rf::GameObject* go = world.Create("a");
  go->CreateChild("child")->AddComponent<Probe>()->label = "child";
  rf::Ref<rf::GameObject> ref = go;
  rf::Ref<Probe> childProbe = go->GetComponentInChildren<Probe>();
  // Destroying only marks the object. The reference stays set and IsDestroying turns true until
  // Step ends the frame and removes the object with its child.
  world.Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  EXPECT_TRUE(go->IsDestroying());
  world.Step(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_EQ(g_events.back(), "child.OnDestroy");
}

// A parent owns its children: a child moved to another parent or to the root dies with its new
// owner, not its old one, and a destroyed child leaves its siblings in order.
TEST_F(EngineTest, ReparentedObjectsDieWithTheirNewOwner) {
  rf::GameObject* a = world.Create("a");
  rf::GameObject* b = world.Create("b");
  rf::GameObject* moved = a->CreateChild("moved");
  rf::GameObject* rooted = a->CreateChild("rooted");
  for (const char* name : {"first", "middle", "last"}) b->CreateChild(name);
  rf::Ref<rf::GameObject> movedRef = moved, rootedRef = rooted;
  // Moving appends to the new parent, so b now holds first, middle, last, moved, and index 1 below
  // is middle.
  moved->transform.SetParent(&b->transform);
  rooted->transform.SetParent(nullptr);
  // Both moved objects must outlive this: a no longer owns either of them.
  world.Destroy(a);
  world.Destroy(b->transform.GetChild(1)->gameObject());
  world.Step(0.016f);
  ASSERT_TRUE(movedRef);
  ASSERT_TRUE(rootedRef);
  std::vector<std::string> names;
  for (const rf::Transform* child : b->transform.children()) names.push_back(child->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "last", "moved"}));
  world.Destroy(b);
  world.Step(0.016f);
  EXPECT_FALSE(movedRef);
  EXPECT_TRUE(rootedRef);
  EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(EngineTest, SetSiblingIndexMovesAChildWithinItsParentsOrder) {
  struct Case {
    const char* child;
    int index;
    const char* order;
  };
  // The index is the child's final place: a moved to 2 in abcd leaves bcd and goes in after c,
  // giving bcad. Indices out of range are clamped, so -5 means first and 99 means last.
  const Case cases[] = {
      {"a", 2, "bcad"}, {"d", 0, "dabc"}, {"b", 1, "abcd"}, {"c", -5, "cabd"}, {"a", 99, "bcda"}};
  for (const Case& c : cases) {
    rf::GameObject* parent = world.Create("parent");
    for (const char* name : {"a", "b", "c", "d"}) parent->CreateChild(name);
    // The letter's position in abcd is also the child's index, as the children are created in that
    // order.
    rf::Transform* moved = parent->transform.GetChild(std::string("abcd").find(c.child));
    moved->SetSiblingIndex(c.index);
    std::string order;
    for (const rf::Transform* child : parent->transform.children()) order += child->gameObject()->name;
    EXPECT_EQ(order, c.order) << c.child << " to " << c.index;
    world.Destroy(parent);
  }
}

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheCopyOnly) {
  // The template is built outside the world, so its components do not awake when added.
  auto tmpl = std::make_unique<rf::GameObject>("platform");
  rf::GameObject* outside = world.Create("outside");
  rf::GameObject* piece = tmpl->CreateChild("piece");
  piece->tag = "Fail";
  piece->transform.localPosition = {1, 2, 3};
  auto* rootProbe = tmpl->AddComponent<Probe>();
  auto* pieceProbe = piece->AddComponent<Probe>();
  // Two references stay inside the template and must point into the copy afterwards; the third
  // leads outside it and must keep its object.
  rootProbe->target = piece;
  rootProbe->peer = pieceProbe;
  pieceProbe->target = outside;

  rf::GameObject* copy = world.Instantiate(*tmpl, {0, -15, 0}, rf::AngleAxis(90, {0, 1, 0}));
  ASSERT_EQ(copy->transform.ChildCount(), 1);
  rf::GameObject* copiedPiece = copy->transform.GetChild(0)->gameObject();
  auto* copiedRoot = copy->GetComponent<Probe>();
  EXPECT_EQ(copiedRoot->target.get(), copiedPiece);
  EXPECT_EQ(copiedRoot->peer.get(), copiedPiece->GetComponent<Probe>());
  EXPECT_EQ(copiedPiece->GetComponent<Probe>()->target.get(), outside);
  EXPECT_EQ(copiedPiece->tag, "Fail");
  glm::vec3 p = copiedPiece->transform.position();
  EXPECT_NEAR(p.x, 3, 1e-4);  // (1,2,3) turned 90 degrees about y, then lowered
  EXPECT_NEAR(p.y, -13, 1e-4);
  EXPECT_NEAR(p.z, -1, 1e-4);
  // The template itself never ran.
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "probe.Awake"), 2);
}

TEST_F(EngineTest, ATemplateBuiltOnUseIsFilledOnceWhenFirstReadiedAndDroppedUnrunWithTheWorld) {
  int builds = 0;
  // The counter is shared by the three registrations below, so it shows both repeated and unwanted
  // builds.
  const auto build = [&builds](rf::GameObject& shell) {
    ++builds;
    shell.CreateChild("layer")->AddComponent<Probe>();
  };
  world.AddResourceBuiltOnUse("tower/rare", std::make_unique<rf::GameObject>("rare"), build);
  // Loading hands out the shell only: the name is there, the child is not, and the builder has not
  // run.
  rf::GameObject* tmpl = world.LoadResource("tower/rare");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->name, "rare");
  EXPECT_EQ(tmpl->transform.ChildCount(), 0);
  EXPECT_EQ(builds, 0);

  world.ReadyResource(*tmpl);
  // The second call must find the template already filled; building again would add a second layer
  // child.
  world.ReadyResource(*tmpl);
  EXPECT_EQ(builds, 1);
  rf::GameObject* copy = world.Instantiate(*tmpl);
  ASSERT_EQ(copy->transform.ChildCount(), 1);
  EXPECT_NE(copy->transform.GetChild(0)->gameObject()->GetComponent<Probe>(), nullptr);

  // A template replaced before use never runs its builder; an ordinary one ignores ReadyResource.
  world.AddResourceBuiltOnUse("tower/other", std::make_unique<rf::GameObject>("other"), build);
  // Registering under the same name replaces the waiting template together with its builder.
  world.AddResource("tower/other", std::make_unique<rf::GameObject>("plain"));
  world.ReadyResource(*world.LoadResource("tower/other"));
  EXPECT_EQ(builds, 1);
  {
    // The inner world ends with its template never readied, and its end must not trigger the
    // build.
    rf::World second;
    second.AddResourceBuiltOnUse("tower/rare", std::make_unique<rf::GameObject>("rare"), build);
  }
  EXPECT_EQ(builds, 1);
}

TEST_F(EngineTest, PositionsInOneCallMatchEachPositionBitForBit) {
  // Two groups under a turned, scaled root, a root of its own, and a gap: the shared walk of
  // each group must give exactly what position() gives.
  rf::GameObject* root = world.Create("root");
  root->transform.localPosition = {0.1f, -7.3f, 2.9f};
  root->transform.localRotation = rf::EulerDegrees(13, 71, -29);
  root->transform.localScale = {1.1f, 0.7f, 1.3f};
  std::vector<const rf::Transform*> of;
  for (int g = 0; g < 2; ++g) {
    rf::GameObject* group = root->CreateChild("group");
    group->transform.localPosition = {0.37f * static_cast<float>(g), 1.9f, -0.3f};
    group->transform.localRotation = rf::AngleAxis(33.3f * static_cast<float>(g + 1), {0, 1, 0});
    for (int i = 0; i < 3; ++i) {
      rf::GameObject* stage = group->CreateChild("stage");
      stage->transform.localPosition = {0.7f * static_cast<float>(i), -0.11f, 3.3f};
      of.push_back(&stage->transform);
    }
  }
  rf::GameObject* alone = world.Create("alone");
  alone->transform.localPosition = {4, 5, 6};
  of.push_back(&alone->transform);
  of.push_back(nullptr);
  // Filled with 9 so that the zero expected for the null entry has to be written by the call and
  // cannot be left over.
  std::vector<glm::vec3> out(of.size(), glm::vec3(9.0f));
  rf::Transform::Positions(of, out);
  for (size_t i = 0; i + 1 < of.size(); ++i) {
    const glm::vec3 one = of[i]->position();
    // Comparing bytes is stricter than comparing floats, which would take -0 and 0 as equal.
    EXPECT_EQ(std::memcmp(&out[i], &one, sizeof one), 0) << i;
  }
  EXPECT_EQ(out.back(), glm::vec3(0.0f));
}

TEST_F(EngineTest, PartsVersionCountsOnlyChangesThatTouchAColliderOrABody) {
  rf::GameObject* tower = world.Create("tower");
  rf::GameObject* piece = tower->CreateChild("piece");
  auto* shape = piece->AddComponent<rf::RingSectorCollider>();
  rf::GameObject* ball = world.Create("ball");
  rf::GameObject* screen = world.Create("screen");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counts;
  };
  // The cases run in order on the same objects and build on each other: the label destroyed in the
  // third is the one made in the second, and the decal moved in the fourth comes from the first.
  // Reordering them would break the later ones.
  const Case cases[] = {
      {"a decal under the piece", [&] { piece->CreateChild("decal")->AddComponent<Probe>(); }, false},
      {"a label switched off", [&] { screen->CreateChild("label")->SetActive(false); }, false},
      {"a label destroyed", [&] { world.Destroy(screen->transform.GetChild(0)->gameObject()); }, false},
      {"a decal parented elsewhere", [&] { piece->transform.GetChild(0)->SetParent(&screen->transform); },
       false},
      {"a body added", [&] { ball->AddComponent<rf::Rigidbody>(); }, true},
      {"the shape switched off", [&] { shape->SetEnabled(false); }, true},
      {"the shape's ancestor switched off", [&] { tower->SetActive(false); }, true},
      {"the piece parented elsewhere", [&] { piece->transform.SetParent(&ball->transform); }, true},
      {"the body destroyed", [&] { world.Destroy(ball->GetComponent<rf::Rigidbody>()); }, true},
      {"the piece's holder destroyed", [&] { world.Destroy(ball); }, true},
  };
  for (const Case& c : cases) {
    // Only a difference matters, so a change may raise the version by more than one.
    const uint64_t before = world.PartsVersion();
    c.change();
    EXPECT_EQ(world.PartsVersion() != before, c.counts) << c.what;
  }
}

TEST(Transform, YawMatchesTheEulerAnglesYawBitForBit) {
  // Turns about the vertical (as the tower's), tilted ones, unnormalised ones, and the poles.
  rf::RandomStream rng(17);
  std::vector<glm::quat> turns = {glm::quat(1, 0, 0, 0), rf::AngleAxis(180, {0, 1, 0}),
                                  rf::AngleAxis(90, {1, 0, 0}), rf::AngleAxis(-90, {1, 0, 0}),
                                  glm::quat(0, 0, 0, -1)};
  // Each round adds three turns, which with the five above makes 60005. The last kind is four free
  // numbers, so its length is usually not 1.
  for (int i = 0; i < 20000; ++i) {
    const float a = rng.Range(-720.0f, 720.0f);
    turns.push_back(rf::AngleAxis(a, {0, 1, 0}));
    turns.push_back(rf::EulerDegrees(rng.Range(-90.0f, 90.0f), a, rng.Range(-180.0f, 180.0f)));
    turns.push_back(glm::quat(rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f),
                              rng.Range(-2.0f, 2.0f)));
  }
  for (const glm::quat& q : turns) {
    const float full = rf::ToEulerDegrees(q).y;
    const float yaw = rf::YawDegrees(q);
    // An assertion rather than an expectation, so that one fault does not print thousands of
    // failures.
    ASSERT_EQ(std::memcmp(&full, &yaw, sizeof yaw), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
  }
}

TEST_F(EngineTest, CopiesPlacedAtAWorldPoseMatchSetPositionAndSetRotationBitForBit) {
  // Copies placed one after another under one parent, while the parent, its own parent and the
  // parent's place in the hierarchy change between some of them: each copy's local pose must be
  // exactly what SetPosition and SetRotation give.
  rf::GameObject* top = world.Create("top");
  top->transform.localPosition = {0.1f, -7.3f, 2.9f};
  top->transform.localRotation = rf::EulerDegrees(13, 71, -29);
  top->transform.localScale = {1.1f, 0.7f, 1.3f};
  rf::GameObject* tower = top->CreateChild("tower");
  tower->transform.localRotation = rf::AngleAxis(21, {0, 1, 0});
  rf::GameObject* other = world.Create("other");
  other->transform.localPosition = {3, 1, -2};
  rf::GameObject tmpl("layer");
  tmpl.CreateChild("piece")->AddComponent<Probe>();
  // Each entry runs before one pair of copies. The empty ones place a pair with nothing changed
  // since the last; the others change the parent, its ancestor or its place in the hierarchy,
  // after which a result kept from earlier would be wrong.
  const std::vector<std::function<void()>> moves = {
      [] {},
      [&] {
        tower->transform.localRotation = rf::AngleAxis(-47.5f, {0, 1, 0});
      },
      [] {},
      [&] {
        top->transform.localScale = {1.1f, 0.7f, 1.3f};
      },  // the same values again
      [&] { top->transform.localPosition.y = -0.0f; },
      [&] { tower->transform.SetParent(&other->transform, false); },
      [] {},
      [&] { other->transform.localRotation = rf::EulerDegrees(0, 90, 0); },
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    moves[i]();
    // For i = 2 this is (0.6, -30, 0.7) with a turn of 54 degrees.
    const glm::vec3 at{0.3f * static_cast<float>(i), -15.0f * static_cast<float>(i), 0.7f};
    const glm::quat turn = rf::AngleAxis(37.0f * static_cast<float>(i) - 20, {0, 1, 0});
    rf::GameObject* placed = world.Instantiate(tmpl, at, turn, &tower->transform);
    // The reference copy is made under the same parent and then posed in two calls. Nothing moves
    // between the two copies, so their local poses have to agree.
    rf::GameObject* expected = world.Instantiate(tmpl, &tower->transform);
    expected->transform.SetPosition(at);
    expected->transform.SetRotation(turn);
    EXPECT_EQ(
        std::memcmp(&placed->transform.localPosition, &expected->transform.localPosition, sizeof(glm::vec3)),
        0)
        << i;
    EXPECT_EQ(
        std::memcmp(&placed->transform.localRotation, &expected->transform.localRotation, sizeof(glm::quat)),
        0)
        << i;
  }
}

TEST_F(EngineTest, InactiveObjectsAwakeWhenSwitchedOn) {
  rf::GameObject* go = world.Create("a");
  go->SetActive(false);
  // The object is already off, so adding the component runs nothing; Awake and OnEnable both come
  // with SetActive(true).
  go->AddComponent<Probe>();
  EXPECT_TRUE(g_events.empty());
  go->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(g_events.back(), "probe.OnDisable");
}

// A second class put on the same objects, so that lookups have unrelated components to pass over.
class Bystander : public rf::Component {
  RF_COMPONENT(Bystander)
  void Update() override {}
};

// No instance exists until after the first query for it, which covers asking about a class the
// world has not met.
class Latecomer : public rf::Component {
  RF_COMPONENT(Latecomer)
};

// Labels of what the world finds, in the order it answers.
template <class T>
std::vector<std::string> Found(const rf::World& world) {
  // The labels are not sorted here, as the order of the answer is what the tests check.
  std::vector<std::string> labels;
  for (T* p : world.FindObjectsOfType<T>()) labels.push_back(p->label);
  return labels;
}

TEST_F(EngineTest, FindingByClassAnswersInRegistryOrderWithSubclasses) {
  auto add = [&](const char* label, bool first) -> rf::GameObject* {
    rf::GameObject* go = world.Create(label);
    // Added before the Probe on purpose: looking up a Probe on the object must go past this
    // component.
    go->AddComponent<Bystander>();
    Probe* p = first ? go->AddComponent<First>() : go->AddComponent<Probe>();
    p->label = label;
    return go;
  };
  add("a", false);
  rf::GameObject* b = add("b", true);
  rf::GameObject* c = add("c", false);
  add("e", true);
  using L = std::vector<std::string>;
  // Not yet sorted: creation order.
  EXPECT_EQ(Found<Probe>(world), (L{"a", "b", "c", "e"}));
  EXPECT_EQ(world.FindObjectOfType<Probe>()->label, "a");
  world.Step(0.016f);
  // Sorted: the earlier execution order first, then creation.
  EXPECT_EQ(Found<Probe>(world), (L{"b", "e", "a", "c"}));
  EXPECT_EQ(world.FindObjectOfType<Probe>()->label, "b");
  EXPECT_EQ(Found<First>(world), (L{"b", "e"}));

  // Both leave the answers at once, without a Step: a destroyed object and a switched-off one are
  // not found.
  world.Destroy(b);
  c->SetActive(false);
  EXPECT_EQ(Found<Probe>(world), (L{"e", "a"}));
  world.Step(0.016f);
  // New components stand at the end until a Step sorts them in: e, a, f, g first, then e, g, a, f,
  // as g has the earlier execution order.
  add("f", false);
  add("g", true);
  EXPECT_EQ(Found<Probe>(world), (L{"e", "a", "f", "g"}));
  world.Step(0.016f);
  EXPECT_EQ(Found<Probe>(world), (L{"e", "g", "a", "f"}));
  // Switched on again, c returns to its place by creation, between a and f, not to the end.
  c->SetActive(true);
  EXPECT_EQ(Found<Probe>(world), (L{"e", "g", "a", "c", "f"}));
  std::vector<std::string> exact;
  for (First* p : world.FindObjectsOfExactType<First>()) exact.push_back(p->label);
  EXPECT_EQ(exact, (L{"e", "g"}));
  // Six objects were made and b is gone, so five remain.
  EXPECT_EQ(world.FindObjectsOfType<Bystander>().size(), 5u);
  // Components of a class asked about before any existed are found once they come.
  EXPECT_EQ(world.FindObjectOfType<Latecomer>(), nullptr);
  world.Create("late")->AddComponent<Latecomer>();
  EXPECT_NE(world.FindObjectOfType<Latecomer>(), nullptr);
  // A lookup on one object finds a subclass behind a component of another class.
  EXPECT_EQ(c->GetComponent<Probe>()->label, "c");
  EXPECT_EQ(c->GetComponent<First>(), nullptr);
}
// Compaction after a destruction starts at the first dead entry: entries dead at the start, in the
// middle and at the end, in the same frame and after the registry was numbered anew, all leave
// every list, and what stays keeps its order.
TEST_F(EngineTest, DestroyedComponentsLeaveEveryListWhereverTheyStand) {
  using L = std::vector<std::string>;
  // Objects in creation order. A destroyed one leaves a null in its slot, so the numbers used by
  // the test stay valid.
  std::vector<rf::GameObject*> objects;
  L firsts, probes;  // what stays, in registry order: the earlier execution order, then creation
  auto add = [&](int i) {
    const std::string label = "o" + std::to_string(i);
    rf::GameObject* go = world.Create(label);
    // Numbers divisible by three become First and stand in the front part of the sorted registry;
    // the rest are plain Probes behind them.
    Probe* p = i % 3 == 0 ? go->AddComponent<First>() : go->AddComponent<Probe>();
    p->label = label;
    objects.push_back(go);
  };
  // Builds the expected lists anew from the objects that are left, then compares them with the
  // world's answers for the base class and the subclass.
  auto expect = [&](const char* when) {
    firsts.clear();
    probes.clear();
    for (rf::GameObject* go : objects)
      if (go) (go->GetComponent<First>() ? firsts : probes).push_back(go->name);
    L all = firsts;
    all.insert(all.end(), probes.begin(), probes.end());
    EXPECT_EQ(Found<Probe>(world), all) << when;
    EXPECT_EQ(Found<First>(world), firsts) << when;
  };
  auto destroy = [&](std::initializer_list<int> which) {
    for (int i : which) {
      world.Destroy(objects[static_cast<size_t>(i)]);
      objects[static_cast<size_t>(i)] = nullptr;
    }
  };
  for (int i = 0; i < 30; ++i) add(i);
  world.Step(0.016f);
  expect("sorted");
  destroy({29, 28});  // the newest, as a retired splash mark
  world.Step(0.016f);
  expect("the last gone");
  // 0 and 27 are First, 14 is a plain Probe, so both parts of the registry lose entries in one
  // frame.
  destroy({0, 14, 27});  // the first (an early one), the middle, the last left
  world.Step(0.016f);
  expect("scattered");
  // New entries numbered anew by the merge while a destruction waits for the frame's end.
  for (int i = 30; i < 36; ++i) add(i);
  // 3 has been in the registry since the start while 33 was added just above and not yet sorted
  // in; both must go in the same Step.
  destroy({3, 33});
  world.Step(0.016f);
  expect("numbered anew");
  // Another frame with no changes must leave the lists as they were.
  world.Step(0.016f);
  expect("a frame later");
}

TEST_F(EngineTest, SceneLoadAwakesInExecutionOrderAndKeepsPersistentObjects) {
  // The build makes late before first, so creation order alone would give the wrong result. The
  // labels show up in the Awake events because components awake only after the build has returned.
  world.RegisterScene(0, "Game", [](rf::World& w) {
    w.Create("late")->AddComponent<Probe>()->label = "late";
    w.Create("first")->AddComponent<First>()->label = "first";
  });
  rf::GameObject* kept = world.Create("kept");
  world.DontDestroyOnLoad(kept);
  rf::GameObject* dropped = world.Create("dropped");
  rf::Ref<rf::GameObject> droppedRef = dropped;
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(g_events[0], "first.Awake");
  // Index 1 is first's OnEnable: each component finishes Awake and OnEnable before the next one
  // awakes.
  EXPECT_EQ(g_events[2], "late.Awake");
  // An immediate load has removed the old object by the time it returns, with no Step needed.
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(world.Find("kept"), kept);

  // A deferred load happens at the end of the frame.
  world.LoadScene("Game");
  EXPECT_EQ(world.LoadCount(), 1);
  world.Step(0.016f);
  EXPECT_EQ(world.LoadCount(), 2);
  EXPECT_EQ(world.Find("kept"), kept);
}

// Content made on first show: nothing is made for an object that never shows or dies first; what is
// made awakes with the tree in its order (fields set by the build seen in Awake), once; an object
// already active when its scene finishes loading gets its content in the load.
TEST_F(EngineTest, ContentIsBuiltWhenItsObjectFirstShows) {
  int builds = 0;
  auto build = [&builds](rf::GameObject& go) {
    ++builds;
    // The label uses the running count, so the events tell which build made the child.
    go.CreateChild("made")->AddComponent<Probe>()->label = "made" + std::to_string(builds);
  };
  world.RegisterScene(0, "Game", [&](rf::World& w) {
    rf::GameObject* shown = w.Create("shown");
    shown->AddComponent<Probe>()->label = "shown";
    w.BuildOnFirstActive(shown, build);
    rf::GameObject* hidden = w.Create("hidden");
    hidden->AddComponent<Probe>()->label = "hidden";
    hidden->SetActive(false);
    w.BuildOnFirstActive(hidden, build);
    rf::GameObject* doomed = w.Create("doomed");
    doomed->SetActive(false);
    w.BuildOnFirstActive(doomed, build);
  });
  ASSERT_TRUE(world.LoadSceneNow(0));
  // Only the shown object was built; the other two were off when the load finished.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"shown.Awake", "shown.OnEnable", "made1.Awake", "made1.OnEnable"}));

  g_events.clear();
  // Roots follow creation order: shown, hidden, doomed.
  rf::GameObject* hidden = world.Roots()[1].get();
  ASSERT_EQ(hidden->name, "hidden");
  hidden->SetActive(true);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable", "made2.Awake", "made2.OnEnable"}));
  // Switching off and on again must not build a second time, so the object keeps one child.
  hidden->SetActive(false);
  hidden->SetActive(true);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(hidden->transform.ChildCount(), 1);

  world.Destroy(world.Roots()[2].get());
  world.Step(0.016f);
  ASSERT_TRUE(world.LoadSceneNow(0));  // the doomed object's build is forgotten with it
  // The reload runs the scene again and builds for its new shown object only, taking the count
  // from 2 to 3.
  EXPECT_EQ(builds, 3);
}

// Its Awake acts on another object, which lets a test change a tree while that tree is still
// awaking.
class SwitchOff : public rf::Component {
  RF_COMPONENT(SwitchOff)
  rf::Ref<rf::GameObject> target;
  void Awake() override { target->SetActive(false); }
};

// A copy awakes depth first; an Awake that switches off a later object of the copy keeps that
// object's OnEnable from running (its Awake still runs, as it was collected with the tree).
TEST_F(EngineTest, AnAwakeThatSwitchesOffPartOfTheCopyStopsItsOnEnable) {
  auto tmpl = std::make_unique<rf::GameObject>("tmpl");
  auto* off = tmpl->AddComponent<SwitchOff>();
  rf::GameObject* later = tmpl->CreateChild("later");
  later->AddComponent<Probe>()->label = "later";
  // Points inside the template, so in the copy it leads to the copy's own child and that is the
  // one switched off.
  off->target = later;
  rf::GameObject* copy = world.Instantiate(*tmpl);
  EXPECT_EQ(g_events, (std::vector<std::string>{"later.Awake"}));
  EXPECT_FALSE(copy->transform.GetChild(0)->gameObject()->activeSelf());
}

// Unlike Probe it logs each Update, so the list gives the full order of a pass.
class Ticker : public rf::Component {
  RF_COMPONENT(Ticker)
  std::string label;
  std::function<void()> during;  // runs inside this component's Update
  void Update() override {
    // Logged before the callback runs, so the component stands ahead of those whose state the
    // callback changes.
    g_events.push_back(label);
    if (during) during();
  }
};

class EarlyTicker : public Ticker {
  RF_COMPONENT(EarlyTicker)
  int ExecutionOrder() const override { return -100; }
};

TEST_F(EngineTest, UpdatesFollowTheRegistryThroughDestructionAndChangesDuringThePass) {
  auto add = [&](const char* label, bool early) {
    rf::GameObject* go = world.Create(label);
    Ticker* t = early ? go->AddComponent<EarlyTicker>() : go->AddComponent<Ticker>();
    t->label = label;
    return t;
  };
  // Clears the list first, so each result covers exactly one frame.
  auto frame = [&] {
    g_events.clear();
    world.Step(0.016f);
    return g_events;
  };
  using L = std::vector<std::string>;
  Ticker* t1 = add("t1", false);
  Ticker* t2 = add("t2", true);
  Ticker* t3 = add("t3", false);
  // t2 was created second but has the earlier execution order, so it leads; t1 and t3 follow by
  // creation.
  EXPECT_EQ(frame(), (L{"t2", "t1", "t3"}));
  world.Destroy(t1->gameObject());
  EXPECT_EQ(frame(), (L{"t2", "t3"}));  // dying this frame: skipped, then gone
  EXPECT_EQ(frame(), (L{"t2", "t3"}));
  Ticker* t5 = nullptr;
  add("t4", true);
  t5 = add("t5", false);
  EXPECT_EQ(frame(), (L{"t2", "t4", "t3", "t5"}));
  t3->gameObject()->SetActive(false);
  EXPECT_EQ(frame(), (L{"t2", "t4", "t5"}));
  // What an Update switches on or off later in the same pass counts in that pass.
  t2->during = [&] {
    t3->gameObject()->SetActive(true);
    t5->SetEnabled(false);
  };
  EXPECT_EQ(frame(), (L{"t2", "t4", "t3"}));
  t2->during = nullptr;
  // Without the callback the result is the same, because t3 stays on and t5 stays off.
  EXPECT_EQ(frame(), (L{"t2", "t4", "t3"}));
}

class Sequencer : public rf::Component {
  RF_COMPONENT(Sequencer)
  std::vector<std::string> log;
  // Waits in turn on game time, real time and a frame, and logs after each wait so a test can tell
  // how far it got.
  rf::Co Run() {
    log.push_back("step1");
    co_await rf::WaitForSeconds{1.0f};
    log.push_back("game");
    co_await rf::WaitForSecondsRealtime{0.5f};
    log.push_back("real");
    co_await rf::NextFrame{};
    log.push_back("frame");
  }
  rf::Co Realtime() {
    co_await rf::WaitForSecondsRealtime{0.1f};
    log.push_back("realtime");
  }
};

TEST_F(EngineTest, SequencesStartInTheCallerAndWaitOnGameOrRealTime) {
  auto* s = world.Create("s")->AddComponent<Sequencer>();
  s->StartCoroutine(s->Run());
  // The part up to the first wait has already run inside StartCoroutine, before any Step.
  EXPECT_EQ(s->log, (std::vector<std::string>{"step1"}));
  // With the scale at 0 game time stands still, so Run stays in its one-second wait while
  // Realtime, which counts real seconds, finishes.
  rf::Time::timeScale = 0;
  s->StartCoroutine(s->Realtime());
  world.RunFrames(120, 0.05f);  // six real seconds, no game time
  EXPECT_EQ(s->log, (std::vector<std::string>{"step1", "realtime"}));
  rf::Time::timeScale = 1;
  // 19 frames of 0.05 s make 0.95 s, just short of the wait; the next Step completes the second.
  world.RunFrames(19, 0.05f);
  EXPECT_EQ(s->log.back(), "realtime");
  world.Step(0.05f);  // one game second
  EXPECT_EQ(s->log.back(), "game");
  // Ten frames of 0.05 s cover the 0.5 s of real time.
  world.RunFrames(10, 0.05f);
  EXPECT_EQ(s->log.back(), "real");
  world.Step(0.05f);
  EXPECT_EQ(s->log.back(), "frame");
}

TEST_F(EngineTest, SequencesStopWithTheirOwnerOrTheirHandle) {
  auto* s = world.Create("s")->AddComponent<Sequencer>();
  auto handle = s->StartCoroutine(s->Run());
  world.StopCoroutine(handle);
  // Five seconds would be enough for the whole sequence, so a log of one entry shows the stop took
  // effect.
  world.RunFrames(100, 0.05f);
  EXPECT_EQ(s->log.size(), 1u);
  s->StartCoroutine(s->Run());
  // The stopped sequence is no longer counted; only the second start is.
  EXPECT_EQ(world.RunningCoroutines(), 1);
  world.Destroy(s->gameObject());
  // Destroying the owner ends the sequence with no call to StopCoroutine.
  world.RunFrames(100, 0.05f);
  EXPECT_EQ(world.RunningCoroutines(), 0);
}

// Counts physics steps, which come at a fixed interval and not once per frame.
class Fixed : public rf::Component {
  RF_COMPONENT(Fixed)
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(EngineTest, PhysicsStepsAccumulateGameTime) {
  auto* f = world.Create("f")->AddComponent<Fixed>();
  world.Step(0.0f);            // Start
  world.RunFrames(10, 0.05f);  // 0.5 s: 25 steps of 0.02 s
  EXPECT_EQ(f->steps, 25);
  rf::Time::timeScale = 0;
  world.RunFrames(10, 0.05f);
  // The ten frames at scale 0 add no game time, so the count stays at 25.
  EXPECT_EQ(f->steps, 25);
}

}  // namespace
