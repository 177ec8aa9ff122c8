#pragma once
// The running world: owns every live scene object, runs the lifecycle steps and the frame loop,
// schedules sequences, loads scenes and keeps named templates. One world is current at a time
// (the game's, or a test's); the free functions below act on it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/coroutine.h"
#include "platform/game_object.h"

namespace rf {

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

// Fills a freshly cleared world with the objects of one scene.
using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  // Becomes the current world (the previous one comes back when this one dies).
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; asserts that there is one.
  static World& Current();
  static bool HasCurrent();

  // --- Objects -------------------------------------------------------------------------------
  // New empty object at the root or under parent; awake rules as for AddComponent.
  GameObject* Create(std::string name, Transform* parent = nullptr);
  // Deep copy of original (a template or a live object) keeping its local transform, under parent.
  // References inside the copied hierarchy point at the copies; others are kept.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Deep copy placed at a world position and rotation, under parent.
  GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);
  // Destroys a GameObject (with its children) or a Component at the end of the frame.
  void Destroy(Object* object);
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  // Runs build(object) the first time object is active in the hierarchy, just before its components
  // awake (at the end of the scene load when it is active by then), so that what is never shown is
  // never made. build makes new objects and components as a scene builder does: they awake with the
  // rest of the tree, in its order. Forgotten when object dies.
  void BuildOnFirstActive(GameObject* object, std::function<void(GameObject&)> build);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // First component of type T on an active object, in registry order; nullptr when none.
  template <class T>
  T* FindObjectOfType() const {
    // Each class's list is in registry order: the first live one of each, then the earliest.
    Component* best = nullptr;
    for (uint32_t id : ClassesOf<T>())
      for (Component* c : byClass_[id])
        if (Findable(c)) {
          if (!best || c->slot_ < best->slot_) best = c;
          break;
        }
    return detail::As<T>(best);
  }
  // Every component of type T on an active object, in registry order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    const std::vector<uint32_t>& classes = ClassesOf<T>();
    if (classes.size() == 1) {
      for (Component* c : byClass_[classes[0]])
        if (Findable(c)) out.push_back(detail::As<T>(c));
      return out;
    }
    std::vector<Component*> found;
    for (uint32_t id : classes)
      for (Component* c : byClass_[id])
        if (Findable(c)) found.push_back(c);
    SortBySlot(found);
    out.reserve(found.size());
    for (Component* c : found) out.push_back(detail::As<T>(c));
    return out;
  }
  // As FindObjectsOfType for exactly the class T (not its subclasses).
  template <class T>
  std::vector<T*> FindObjectsOfExactType() const {
    std::vector<T*> out;
    const uint32_t id = detail::ClassIdOfType<T>();
    if (id < byClass_.size())
      for (Component* c : byClass_[id])
        if (Findable(c)) out.push_back(static_cast<T*>(c));
    return out;
  }
  GameObject* Find(std::string_view name) const;

  // --- Scenes --------------------------------------------------------------------------------
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Requests a load at the end of the current frame (the last request wins).
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  // Loads now: destroys every object not kept across loads, builds the scene, awakes it.
  // False (and a logged error) when no such scene is registered.
  bool LoadSceneNow(int buildIndex);
  // True when a scene with buildIndex is registered.
  bool HasScene(int buildIndex) const;
  const SceneInfo& ActiveScene() const { return active_; }
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  // Number of scene loads so far (tests and tools).
  int LoadCount() const { return loadCount_; }

  // --- Templates loaded by name --------------------------------------------------------------
  // Keeps tmpl under name for the life of the world (replacing any earlier one).
  void AddResource(std::string name, std::unique_ptr<GameObject> tmpl);
  // The template of that name, or nullptr.
  GameObject* LoadResource(std::string_view name) const;
  // As AddResource, for a template that few runs use: shell stays empty (its name and pose only)
  // until ReadyResource first asks for it, when build fills it in. build runs on the main thread
  // and must not outlive what it refers to; the world drops it unrun when it goes.
  void AddResourceBuiltOnUse(std::string name, std::unique_ptr<GameObject> shell,
                             std::function<void(GameObject&)> build);
  // Builds tmpl now if it was added by AddResourceBuiltOnUse and not built yet; else nothing.
  // Call before instantiating such a template. Main thread.
  void ReadyResource(const GameObject& tmpl);

  // --- Sequences -----------------------------------------------------------------------------
  // Schedules an already started sequence; owner (may be null: the world) stops it by dying.
  CoroutineHandle StartCoroutine(Co co, const Object* owner);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopCoroutinesOf(const Object* owner);
  int RunningCoroutines() const;

  // --- Frame loop ----------------------------------------------------------------------------
  // Runs one frame of realDeltaSeconds: input latch, physics steps, starts, Updates, sequences,
  // LateUpdates, end-of-frame sequences, deferred destruction, scene load, store flush.
  void Step(float realDeltaSeconds);
  // Steps count frames of deltaSeconds each, as fast as the CPU allows.
  void RunFrames(int count, float deltaSeconds);
  // Calls OnApplicationQuit everywhere and flushes the store.
  void Quit();
  // Called once per physics step after every FixedUpdate (the physics system sets it).
  std::function<void(float fixedDeltaSeconds)> physicsStep;
  // Called at the start of every frame before input is latched (bots and recorders feed input).
  std::function<void()> beforeFrame;

  // Counts changes of what exists and takes part (objects, components, activation, enabling,
  // parents, destruction), so systems can keep lists between frames. Not poses: code that moves a
  // collider without a body other than by turning it about the vertical axis notes a change.
  uint64_t StructureVersion() const { return structureVersion_; }
  // Notes a change of what exists or where a collider without a body stands (code that moves or
  // reshapes one other than by turning it about the vertical axis calls this).
  void NoteStructureChange() {
    ++structureVersion_;
    ++moveVersion_;
  }
  // Notes activation, enabling or parenting: a change of what takes part, found by looking, which
  // moves nothing by itself (the engine's own objects call this).
  void NoteTreeChange() { ++structureVersion_; }
  // Counts NoteStructureChange calls only: while it stands, whatever kept its place in the
  // hierarchy kept its pose too (up to turns about the vertical axis).
  uint64_t MoveVersion() const { return moveVersion_; }
  // Counts the structure changes that may touch a collider or a body (kPartOfPhysics): one
  // registered, destroyed or switched on or off, or its object or an ancestor switched, parented
  // or destroyed, and every scene load. While it stands, the same ones are live on the same chains
  // of objects in the same order (places among siblings may have shifted as others left).
  uint64_t PartsVersion() const { return partsVersion_; }
  // Engine hooks: c was switched on or off; the tree under root is about to change its activation,
  // parent or life. Both count only where a part of the physics is concerned.
  void NotePartChange(const Component& c) {
    if (c.steps_ & kPartOfPhysics) ++partsVersion_;
  }
  void NotePartsChangeUnder(const GameObject& root);

  // Internal hooks used by GameObject.
  void OnComponentAttached(Component* c);
  void OnActivityChanged(GameObject* root, bool nowActive);
  void TakeRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);

 private:
  // Which classes of this world's components are T, kept per asked class T.
  struct ClassQuery {
    uint64_t world = 0;               // serial of the world the lists below describe
    size_t seen = 0;                  // entries of classesPresent_ looked at
    std::vector<uint32_t> matches;    // class numbers that are T
    std::vector<uint32_t> undecided;  // classes seen with no component to ask at the time
  };
  template <class T>
  const std::vector<uint32_t>& ClassesOf() const {
    static ClassQuery query;
    UpdateClassQuery(query, &detail::IsA<T>);
    return query.matches;
  }
  void UpdateClassQuery(ClassQuery& query, bool (*isA)(const Component&)) const;
  static bool Findable(const Component* c) {
    return c->registered_ && !c->IsDestroying() && c->gameObject()->activeInHierarchy();
  }
  static void SortBySlot(std::vector<Component*>& list);
  // Originals and their copies, for remapping references (sorted by original once complete).
  using CopyMap = std::vector<std::pair<const Object*, Object*>>;
  // A copy of src and its tree belonging to world (not yet registered), its components appended to
  // comps in registration order (depth first, an object's own before its children's); allActive
  // is cleared when any copied object is inactive itself.
  static std::unique_ptr<GameObject> CloneTree(const GameObject& src, World* world,
                                               std::vector<Component*>& comps, bool& allActive);
  // Pairs each original of a CloneTree with its copy, walking both in the copy's order.
  static void MapCopies(const GameObject& src, GameObject& copy, CopyMap& map);
  void Register(Component* c);
  // knownActive: the caller knows c's object is active in the hierarchy (nothing changed since it
  // looked), which spares the walk up its parents.
  void AwakeAndEnable(Component* c, bool knownActive = false);
  // whole: every component of root's tree in tree order, when every object in it is active itself
  // (a fresh copy), which spares collecting them.
  void AwakeTree(GameObject* root, const std::vector<Component*>* whole = nullptr);
  static void CollectActiveTree(GameObject* go, std::vector<Component*>& out);
  void CollectTree(GameObject* root, std::vector<Component*>& out);
  void RunPendingStarts();
  void SortRegistry();
  // Sorts a range in creation order into registry order.
  static void SortByExecutionOrder(std::vector<Component*>::iterator begin,
                                   std::vector<Component*>::iterator end);
  // Strict order of the registry: execution order, then creation.
  static bool RunsBefore(const Component* a, const Component* b) {
    return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                    : a->order_ < b->order_;
  }
  // Calls step on each live, started, enabled component of stepLists_[list]; components added
  // during the pass wait for the next one.
  void RunStep(int list, void (Component::*step)());
  void RunStepPass(int list, void (Component::*step)());
  void ResumeCoroutines(bool endOfFrame);
  void FlushDestroyed();
  void DestroyTreeNow(GameObject* root);
  void DestroyComponentNow(Component* c);
  void Compact();
  void ClearScene();
  // Runs the builds of BuildOnFirstActive whose objects are now active, creation steps held.
  void RunLazyBuilds();
  static void MarkDestroying(GameObject* root);
  // What placing a copy under parent at a world pose needs, kept while parent and its ancestors
  // stand where they stood (a tower's layers are placed under one parent one after another).
  struct Placement {
    struct Link {
      glm::vec3 position;
      glm::quat rotation;
      glm::vec3 scale;
      const Transform* parent;
    };
    const Transform* parent = nullptr;
    std::vector<Link> chain;  // parent first, then each ancestor
    glm::mat4 worldToLocal{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const Placement& PlacementUnder(const Transform& parent);

  World* previous_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> registry_;  // every attached component, sorted by (order, creation)
  // The registry split by exact class (indexed by class number), each list in registry order, so
  // that finding components of a class walks only those of the classes derived from it.
  std::vector<std::vector<Component*>> byClass_;
  std::vector<uint32_t> classesPresent_;  // class numbers with a list here, in order of appearance
  std::vector<uint8_t> classTouched_;     // by class number: lost a member since the last Compact
  std::vector<uint32_t> touchedClasses_;
  uint64_t nextSlot_ = 0;
  uint64_t serial_ = 0;  // unique per world in the process
  bool registryDirty_ = false;
  std::vector<Component*> stepLists_[3];  // FixedUpdate, Update and LateUpdate, in registry order
  // Places in stepLists_ of the entries that were live, enabled and active at runnableVersion_:
  // between structure changes a pass visits only those.
  std::vector<uint32_t> runnable_[3];
  uint64_t runnableVersion_[3] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
  size_t listedCount_ = 0;      // registry entries the step lists were made from
  bool stepListsStale_ = true;  // the lists are to be made anew from the registry
  int stepping_ = 0;            // step passes under way (they walk stepLists_)
  bool compactPending_ = false;
  // The least slot among the components destroyed since the last compaction: the registry and the
  // class lists, both sorted by slot, hold none of them before it.
  uint64_t firstDeadSlot_ = UINT64_MAX;
  std::vector<Component*> pendingStart_;
  // Reused between calls so that copying a template allocates only the copy itself.
  CopyMap copyScratch_;
  std::vector<Component*> componentScratch_;
  Placement placement_;
  bool copyAllActive_ = true;               // the last copy's objects are all active themselves
  std::vector<Component*> destroyScratch_;  // DestroyTreeNow's list, kept between calls
  std::vector<std::unique_ptr<std::vector<Component*>>> awakeScratch_;  // one per nesting depth
  size_t awakeDepth_ = 0;
  std::vector<Object*> pendingDestroy_;
  std::vector<std::shared_ptr<CoroutineState>> coroutines_;
  bool loading_ = false;
  uint64_t structureVersion_ = 0;
  uint64_t moveVersion_ = 0;
  uint64_t partsVersion_ = 0;
  uint64_t nextOrder_ = 0;
  double fixedAccumulator_ = 0;

  struct SceneEntry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> scenes_;
  SceneInfo active_;
  int pendingLoad_ = -1;
  int loadCount_ = 0;
  std::unordered_map<std::string, std::unique_ptr<GameObject>> resources_;
  std::unordered_map<const GameObject*, std::function<void()>> unbuiltResources_;
  struct LazyBuild {
    Ref<GameObject> object;
    std::function<void(GameObject&)> build;
  };
  std::vector<LazyBuild> lazyBuilds_;
};

// Shorthands on the current world.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent = nullptr) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(Object* object) {
  World::Current().Destroy(object);
}
inline void DontDestroyOnLoad(GameObject* object) {
  World::Current().DontDestroyOnLoad(object);
}
template <class T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}

namespace SceneManager {
inline void LoadScene(int buildIndex) {
  World::Current().LoadScene(buildIndex);
}
inline void LoadScene(std::string_view name) {
  World::Current().LoadScene(name);
}
inline bool HasScene(int buildIndex) {
  return World::Current().HasScene(buildIndex);
}
inline const SceneInfo& GetActiveScene() {
  return World::Current().ActiveScene();
}
}  // namespace SceneManager

namespace Resources {
inline GameObject* Load(std::string_view name) {
  return World::Current().LoadResource(name);
}
}  // namespace Resources

}  // namespace rf
