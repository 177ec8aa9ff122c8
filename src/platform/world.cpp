#include "platform/world.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/dispatcher.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/time.h"

namespace rf {

namespace {
World* g_current = nullptr;
uint64_t g_worldSerial = 0;

}  // namespace

std::unique_ptr<GameObject> World::CloneTree(const GameObject& src, World* world,
                                             std::vector<Component*>& comps, bool& allActive) {
  std::unique_ptr<GameObject> go(new GameObject(GameObject::CopyOf{}, src));
  allActive = allActive && src.activeSelf_;
  go->components_.reserve(src.components_.size());
  go->transform.children_.reserve(src.transform.children_.size());
  for (const auto& c : src.components_) {
    if (c->IsDestroying()) continue;
    // A template is never registered, so its class number is looked up here once and then
    // inherited by every copy, instead of once per copy.
    (void)c->ClassId();
    go->AttachComponent(c->Clone());  // no world yet: attached without lifecycle
    comps.push_back(go->components_.back().get());
  }
  go->world_ = world;
  for (Transform* child : src.transform.children_) {
    if (child->gameObject()->IsDestroying()) continue;
    go->AdoptChild(CloneTree(*child->gameObject(), world, comps, allActive));
  }
  return go;
}

void World::MapCopies(const GameObject& src, GameObject& copy, CopyMap& map) {
  map.emplace_back(&src, &copy);
  // The copy holds exactly the originals that were not dying, in their order.
  size_t k = 0;
  for (const auto& c : src.components_)
    if (!c->IsDestroying()) map.emplace_back(c.get(), copy.components_[k++].get());
  k = 0;
  for (Transform* child : src.transform.children_)
    if (!child->gameObject()->IsDestroying())
      MapCopies(*child->gameObject(), *copy.transform.children_[k++]->gameObject(), map);
}

World::World() : previous_(g_current), serial_(++g_worldSerial) {
  g_current = this;
  Time::Reset();
}

World::~World() {
  // Sequence frames go first: their locals may name objects that are about to die.
  for (auto& s : coroutines_)
    if (s->handle) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  coroutines_.clear();
  roots_.clear();
  unbuiltResources_.clear();
  resources_.clear();
  g_current = previous_;
}

World& World::Current() {
  RF_ASSERT(g_current != nullptr, "no world is current");
  return *g_current;
}

bool World::HasCurrent() {
  return g_current != nullptr;
}

// --- Objects ---------------------------------------------------------------------------------

void World::TakeRoot(std::unique_ptr<GameObject> object) {
  object->transform.parent_ = nullptr;
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::ReleaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == object; });
  RF_ASSERT(it != roots_.end(), "object is not a root of this world");
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

GameObject* World::Create(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = go.get();
  raw->world_ = this;
  if (parent) {
    RF_ASSERT(parent->gameObject()->world() == this, "parent belongs to another world");
    parent->gameObject()->AdoptChild(std::move(go));
  } else {
    TakeRoot(std::move(go));
  }
  return raw;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  // Nothing below calls game code until the copy is registered, so the scratch lists are free.
  std::vector<Component*>& comps = componentScratch_;
  comps.clear();
  std::unique_ptr<GameObject> copy;
  {
    RefCopyLog log;
    copyAllActive_ = true;
    copy = CloneTree(original, this, comps, copyAllActive_);
    // Most copies (a tower's layers) hold no references at all: then there is nothing to pair up.
    if (!log.Copies().empty()) {
      CopyMap& map = copyScratch_;
      map.clear();
      MapCopies(original, *copy, map);
      std::sort(map.begin(), map.end());
      for (RefBase* ref : log.Copies()) {
        const Object* target = ref->GetObject();
        auto it =
            std::lower_bound(map.begin(), map.end(), std::make_pair(target, static_cast<Object*>(nullptr)));
        if (it != map.end() && it->first == target) ref->Retarget(it->second);
      }
    }
  }
  GameObject* raw = copy.get();
  if (parent) {
    RF_ASSERT(parent->gameObject()->world() == this, "parent belongs to another world");
    parent->gameObject()->AdoptChild(std::move(copy));
  } else {
    TakeRoot(std::move(copy));
  }
  // Room for the copy at once, growing geometrically: a reserve of exactly what is needed would
  // move the whole registry at every copy (each splash mark, each of a tall tower's layers).
  if (const size_t need = registry_.size() + comps.size(); need > registry_.capacity())
    registry_.reserve(std::max(need, 2 * registry_.capacity()));
  for (Component* c : comps) Register(c);
  if (!loading_) AwakeTree(raw, copyAllActive_ ? &comps : nullptr);
  return raw;
}

GameObject* World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  // Placed before it awakes, so creation steps see their final pose.
  bool wasLoading = loading_;
  loading_ = true;
  GameObject* go = Instantiate(original, parent);
  loading_ = wasLoading;
  if (parent) {
    // As Transform::SetPosition and SetRotation compute it, with the parent's inverse kept.
    const Placement& under = PlacementUnder(*parent);
    go->transform.localPosition = glm::vec3(under.worldToLocal * glm::vec4(position, 1.0f));
    go->transform.localRotation = glm::normalize(under.inverseRotation * rotation);
  } else {
    go->transform.localPosition = position;
    go->transform.localRotation = rotation;
  }
  // Nothing ran game code since the copy was made, so its component list still stands.
  if (!loading_) AwakeTree(go, copyAllActive_ ? &componentScratch_ : nullptr);
  return go;
}

const World::Placement& World::PlacementUnder(const Transform& parent) {
  // Valid while every transform up the chain holds the same local values and parent, bit for bit.
  Placement& p = placement_;
  bool same = p.parent == &parent;
  size_t k = 0;
  for (const Transform* t = &parent; same && t; t = t->parent_, ++k) {
    same = k < p.chain.size() && p.chain[k].parent == t->parent_ &&
           std::memcmp(&p.chain[k].position, &t->localPosition, sizeof(glm::vec3)) == 0 &&
           std::memcmp(&p.chain[k].rotation, &t->localRotation, sizeof(glm::quat)) == 0 &&
           std::memcmp(&p.chain[k].scale, &t->localScale, sizeof(glm::vec3)) == 0;
  }
  if (same && k == p.chain.size()) return p;
  p.parent = &parent;
  p.chain.clear();
  for (const Transform* t = &parent; t; t = t->parent_)
    p.chain.push_back({t->localPosition, t->localRotation, t->localScale, t->parent_});
  p.worldToLocal = glm::inverse(parent.LocalToWorld());
  p.inverseRotation = glm::inverse(parent.rotation());
  return p;
}

void World::MarkDestroying(GameObject* root) {
  root->destroying_ = true;
  for (auto& c : root->components_) c->destroying_ = true;
  for (Transform* child : root->transform.children()) MarkDestroying(child->gameObject());
}

void World::NotePartsChangeUnder(const GameObject& root) {
  // Usually a small tree (a decal, a pop-up, an effect): a walk that stops at the first part.
  const auto holds = [](const GameObject& go, const auto& self) -> bool {
    for (const auto& c : go.components())
      if (c->steps_ & kPartOfPhysics) return true;
    for (const Transform* child : go.transform.children())
      if (self(*child->gameObject(), self)) return true;
    return false;
  };
  if (holds(root, holds)) ++partsVersion_;
}

void World::Destroy(Object* object) {
  if (!object || object->IsDestroying()) return;
  ++structureVersion_;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    RF_ASSERT(go->world() == this, "Destroy of an object that is not in this world");
    NotePartsChangeUnder(*go);
    MarkDestroying(go);
  } else {
    if (auto* c = dynamic_cast<Component*>(object)) NotePartChange(*c);
    object->destroying_ = true;
  }
  pendingDestroy_.push_back(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
  RF_ASSERT(object && object->world() == this, "DontDestroyOnLoad of an object outside this world");
  GameObject* root = object;
  while (root->transform.parent()) root = root->transform.parent()->gameObject();
  root->keepOnLoad_ = true;
}

GameObject* World::Find(std::string_view name) const {
  // Depth first over the roots, active objects only.
  std::vector<const GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeSelf_ || go->destroying_) continue;
    if (go->name == name) return const_cast<GameObject*>(go);
    const auto& kids = go->transform.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return nullptr;
}

// --- Lifecycle -------------------------------------------------------------------------------

void World::Register(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->order_ = nextOrder_++;
  c->executionOrder_ = c->ExecutionOrder();
  c->steps_ = c->Steps();
  c->slot_ = nextSlot_++;
  ++structureVersion_;
  NotePartChange(*c);
  registry_.push_back(c);
  registryDirty_ = true;
  const uint32_t id = c->ClassId();
  if (id >= byClass_.size()) {
    byClass_.resize(id + 1);
    classTouched_.resize(id + 1, 0);
  }
  std::vector<Component*>& list = byClass_[id];
  if (list.capacity() == 0) {
    classesPresent_.push_back(id);
    list.reserve(4);  // marks the class as present even while its list is empty
  }
  list.push_back(c);
}

void World::UpdateClassQuery(ClassQuery& query, bool (*isA)(const Component&)) const {
  if (query.world != serial_) query = ClassQuery{serial_, 0, {}, {}};
  // A class is decided by asking one of its components; one with none alive waits for the next.
  auto decided = [&](uint32_t id) {
    const std::vector<Component*>& list = byClass_[id];
    if (list.empty()) return false;
    if (isA(*list.front())) query.matches.push_back(id);
    return true;
  };
  if (!query.undecided.empty()) std::erase_if(query.undecided, decided);
  for (; query.seen < classesPresent_.size(); ++query.seen) {
    const uint32_t id = classesPresent_[query.seen];
    if (!decided(id)) query.undecided.push_back(id);
  }
}

void World::SortBySlot(std::vector<Component*>& list) {
  std::sort(list.begin(), list.end(),
            [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
}

void World::OnComponentAttached(Component* c) {
  Register(c);
  if (!loading_ && c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component* c, bool knownActive) {
  if (c->IsDestroying()) return;
  const uint64_t before = structureVersion_;
  if (!c->awoken_) {
    c->awoken_ = true;
    if (c->steps_ & kStepAwake) c->Awake();
  }
  // An Awake that switched anything off or moved anything changed the structure: look again.
  knownActive = knownActive && structureVersion_ == before;
  if (c->enabled_ && !c->onEnableCalled_ && (knownActive || c->gameObject()->activeInHierarchy()) &&
      !c->IsDestroying()) {
    c->onEnableCalled_ = true;
    if (c->steps_ & kStepOnEnable) c->OnEnable();
  }
  if (c->started_) return;
  // Without a Start or a frame step, being started changes nothing anyone sees: no need to wait.
  if (c->steps_ & (kStepStart | kStepUpdate | kStepLateUpdate | kStepFixedUpdate)) {
    pendingStart_.push_back(c);
  } else {
    c->started_ = true;
  }
}

void World::CollectTree(GameObject* root, std::vector<Component*>& out) {
  for (auto& c : root->components_) out.push_back(c.get());
  for (Transform* child : root->transform.children()) CollectTree(child->gameObject(), out);
}

void World::CollectActiveTree(GameObject* go, std::vector<Component*>& out) {
  if (!go->activeSelf_) return;
  for (auto& c : go->components_) out.push_back(c.get());
  for (Transform* child : go->transform.children()) CollectActiveTree(child->gameObject(), out);
}

void World::AwakeTree(GameObject* root, const std::vector<Component*>* whole) {
  if (!root->activeInHierarchy()) return;
  // Awake may copy or switch on objects, which awakes trees of their own: one list per depth.
  if (awakeDepth_ == awakeScratch_.size())
    awakeScratch_.push_back(std::make_unique<std::vector<Component*>>());
  std::vector<Component*>& comps = *awakeScratch_[awakeDepth_];
  comps.clear();
  // Active part of the tree only, depth first; inactive branches awake when they are switched on.
  if (whole)
    comps.assign(whole->begin(), whole->end());
  else
    CollectActiveTree(root, comps);
  ++awakeDepth_;
  // While nothing switches, moves or dies, every collected object is still active.
  const uint64_t collected = structureVersion_;
  for (Component* c : comps) AwakeAndEnable(c, structureVersion_ == collected);
  --awakeDepth_;
}

void World::OnActivityChanged(GameObject* root, bool nowActive) {
  if (loading_) return;
  if (nowActive) {
    if (!lazyBuilds_.empty()) RunLazyBuilds();
    AwakeTree(root);
    return;
  }
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (go != root && !go->activeSelf_) continue;
    for (auto& c : go->components_)
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        if (c->steps_ & kStepOnDisable) c->OnDisable();
      }
    for (Transform* child : go->transform.children()) stack.push_back(child->gameObject());
  }
}

void World::RunPendingStarts() {
  // Starts may create objects whose starts then run in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void World::SortByExecutionOrder(std::vector<Component*>::iterator begin,
                                 std::vector<Component*>::iterator end) {
  // The range is in creation order already; nearly all share one execution order.
  auto byOrder = [](const Component* a, const Component* b) {
    return a->executionOrder_ < b->executionOrder_;
  };
  if (std::is_sorted(begin, end, byOrder)) return;
  // A scene holds a handful of distinct orders: place the range by them, one pass per order, which
  // keeps creation order within each as a stable sort would, without its comparisons.
  int orders[8];
  size_t distinct = 0;
  for (auto it = begin; it != end; ++it) {
    const int o = (*it)->executionOrder_;
    if (std::find(orders, orders + distinct, o) != orders + distinct) continue;
    if (distinct == std::size(orders)) {
      std::stable_sort(begin, end, byOrder);
      return;
    }
    orders[distinct++] = o;
  }
  for (size_t i = 1; i < distinct; ++i)  // a few values: insertion
    for (size_t j = i; j > 0 && orders[j] < orders[j - 1]; --j) std::swap(orders[j], orders[j - 1]);
  std::vector<Component*> placed;
  placed.reserve(static_cast<size_t>(end - begin));
  for (size_t k = 0; k < distinct; ++k)
    for (auto it = begin; it != end; ++it)
      if ((*it)->executionOrder_ == orders[k]) placed.push_back(*it);
  std::copy(placed.begin(), placed.end(), begin);
}

void World::SortRegistry() {
  if (!registryDirty_) return;
  // Most components have no frame step at all: each step walks only those that have it.
  auto list = [this](size_t from) {
    for (size_t i = from; i < registry_.size(); ++i) {
      Component* c = registry_[i];
      const uint32_t steps = c->steps_;
      if (steps & kStepFixedUpdate) stepLists_[0].push_back(c);
      if (steps & kStepUpdate) stepLists_[1].push_back(c);
      if (steps & kStepLateUpdate) stepLists_[2].push_back(c);
    }
  };
  // A component or two made during play (a decal, a pop-up) usually joins after all the others:
  // then the lists only grow by it.
  const size_t listed = listedCount_;
  listedCount_ = registry_.size();
  registryDirty_ = false;
  for (uint64_t& v : runnableVersion_) v = ~uint64_t{0};
  if (!stepListsStale_ && listed > 0 && listed <= registry_.size() &&
      std::is_sorted(registry_.begin() + static_cast<std::ptrdiff_t>(listed - 1), registry_.end(),
                     RunsBefore)) {
    list(listed);
    return;
  }
  stepListsStale_ = false;
  // Components join at the end in creation order, so the list is a sorted run and a new tail.
  const auto tail = std::is_sorted_until(registry_.begin(), registry_.end(), RunsBefore);
  if (tail != registry_.end()) {
    SortByExecutionOrder(tail, registry_.end());
    std::inplace_merge(registry_.begin(), tail, registry_.end(), RunsBefore);
    // Places moved: number them anew. A class's members keep their order among themselves (one
    // execution order per class), unless a class answers differently per component.
    nextSlot_ = 0;
    for (Component* c : registry_) c->slot_ = nextSlot_++;
    if (compactPending_) firstDeadSlot_ = 0;  // the dead were numbered anew with the rest
    for (uint32_t id : classesPresent_) {
      std::vector<Component*>& members = byClass_[id];
      if (!std::is_sorted(members.begin(), members.end(),
                          [](const Component* a, const Component* b) { return a->slot_ < b->slot_; }))
        SortBySlot(members);
    }
  }
  for (auto& l : stepLists_) l.clear();
  list(0);
}

// --- Destruction -----------------------------------------------------------------------------

void World::DestroyComponentNow(Component* c) {
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    if (c->steps_ & kStepOnDisable) c->OnDisable();
  }
  if (c->awoken_ && (c->steps_ & kStepOnDestroy)) c->OnDestroy();
  c->registered_ = false;
  compactPending_ = true;
  firstDeadSlot_ = std::min(firstDeadSlot_, c->slot_);
}

void World::DestroyTreeNow(GameObject* root) {
  // The list is kept between calls; a callback that destroys a tree at once (a scene load from
  // OnDestroy) finds it taken and makes its own.
  std::vector<Component*> comps;
  comps.swap(destroyScratch_);
  comps.clear();
  CollectTree(root, comps);
  for (Component* c : comps) DestroyComponentNow(c);
  comps.clear();
  if (comps.capacity() > destroyScratch_.capacity()) destroyScratch_.swap(comps);
}

void World::Compact() {
  if (!compactPending_) return;
  // Only what lies from the first dead entry on moves: a splash mark retired during play is near
  // the end, whatever the size of the tower before it.
  const auto bySlot = [](const Component* c, uint64_t slot) { return c->slot_ < slot; };
  const size_t from = static_cast<size_t>(
      std::lower_bound(registry_.begin(), registry_.end(), firstDeadSlot_, bySlot) - registry_.begin());
  size_t kept = from, deadListed = 0;
  for (size_t i = from; i < registry_.size(); ++i) {
    Component* c = registry_[i];
    if (c->registered_) {
      registry_[kept++] = c;
      continue;
    }
    if (i < listedCount_) ++deadListed;
    if (!classTouched_[c->classId_]) {
      classTouched_[c->classId_] = 1;
      touchedClasses_.push_back(c->classId_);
    }
  }
  registry_.resize(kept);
  for (uint32_t id : touchedClasses_) {
    std::vector<Component*>& members = byClass_[id];
    const auto first = std::lower_bound(members.begin(), members.end(), firstDeadSlot_, bySlot);
    members.erase(std::remove_if(first, members.end(), [](Component* c) { return !c->registered_; }),
                  members.end());
    classTouched_[id] = 0;
  }
  touchedClasses_.clear();
  std::erase_if(pendingStart_, [](Component* c) { return !c->registered_; });
  compactPending_ = false;
  firstDeadSlot_ = UINT64_MAX;
  auto dead = [](Component* c) { return !c->registered_; };
  if (stepping_ > 0 || stepListsStale_) {
    // A step pass walks the lists right now (a scene loaded from inside a step): they are made
    // anew before the next one.
    registryDirty_ = true;
    stepListsStale_ = true;
    return;
  }
  // The dead leave the step lists in place; what stays keeps its order, so nothing is re-sorted.
  for (auto& list : stepLists_) std::erase_if(list, dead);
  for (uint64_t& v : runnableVersion_) v = ~uint64_t{0};
  listedCount_ -= deadListed;
}

void World::FlushDestroyed() {
  if (!pendingDestroy_.empty()) ++structureVersion_;
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    // Callbacks first, while every object of the batch still exists.
    std::vector<GameObject*> objects;
    std::vector<Component*> comps;
    for (Object* o : batch) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyTreeNow(go);
        objects.push_back(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->registered_) continue;  // died with its object already
        DestroyComponentNow(c);
        comps.push_back(c);
      }
    }
    Compact();
    // One pass stops every sequence whose owner dies in this batch (owners are marked already).
    for (auto& state : coroutines_)
      if (!state->ownerless &&
          (!state->owner || !state->owner->target || state->owner->target->IsDestroying()))
        state->stopped = true;
    for (Component* c : comps) {
      if (!c->gameObject() || c->gameObject()->IsDestroying()) continue;
      auto& list = c->gameObject()->components_;
      std::erase_if(list, [&](auto& p) { return p.get() == c; });
    }
    // An object inside another destroyed tree dies with that tree.
    for (GameObject* go : objects) {
      bool insideOther = false;
      for (Transform* p = go->transform.parent(); p; p = p->parent())
        if (std::find(objects.begin(), objects.end(), p->gameObject()) != objects.end()) insideOther = true;
      if (insideOther) continue;
      if (Transform* parent = go->transform.parent()) {
        auto& kids = parent->children_;
        kids.erase(std::find(kids.begin(), kids.end(), &go->transform));
        delete go;  // the parent's list owned it
      } else {
        std::erase_if(roots_, [&](auto& p) { return p.get() == go; });
      }
    }
  }
}

// --- Scenes ----------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  std::erase_if(scenes_, [&](auto& s) { return s.buildIndex == buildIndex; });
  scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

void World::LoadScene(int buildIndex) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == buildIndex; });
  if (it == scenes_.end()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == name; });
  if (it == scenes_.end()) {
    Debug::LogError("Scene '" + std::string(name) + "' is not registered");
    return;
  }
  pendingLoad_ = it->buildIndex;
}

bool World::HasScene(int buildIndex) const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [&](const auto& s) { return s.buildIndex == buildIndex; });
}

void World::BuildOnFirstActive(GameObject* object, std::function<void(GameObject&)> build) {
  RF_ASSERT(object && object->world() == this && build, "BuildOnFirstActive needs an object of this world");
  lazyBuilds_.push_back({object, std::move(build)});
  if (!loading_ && object->activeInHierarchy()) {
    RunLazyBuilds();
    AwakeTree(object);
  }
}

void World::RunLazyBuilds() {
  const bool wasLoading = loading_;
  loading_ = true;  // what a build makes awakes afterwards, with the tree it belongs to
  // A build may switch on objects that have builds of their own: look again after each.
  for (size_t i = 0; i < lazyBuilds_.size();) {
    GameObject* go = lazyBuilds_[i].object.get();
    if (go && !go->IsDestroying() && !go->activeInHierarchy()) {
      ++i;
      continue;
    }
    std::function<void(GameObject&)> build = std::move(lazyBuilds_[i].build);
    lazyBuilds_.erase(lazyBuilds_.begin() + static_cast<std::ptrdiff_t>(i));
    if (go && !go->IsDestroying()) {
      build(*go);
      i = 0;
    }
  }
  loading_ = wasLoading;
}

void World::ClearScene() {
  for (auto& root : roots_)
    if (!root->keepOnLoad_) Destroy(root.get());
  FlushDestroyed();
  std::erase_if(lazyBuilds_, [](const LazyBuild& b) { return !b.object; });
  // Sequences owned by the world itself belong to no scene object and keep running.
}

bool World::LoadSceneNow(int buildIndex) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.buildIndex == buildIndex; });
  if (it == scenes_.end()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return false;
  }
  pendingLoad_ = -1;
  ++partsVersion_;
  ClearScene();
  active_ = {it->buildIndex, it->name};
  ++loadCount_;
  const size_t firstNew = registry_.size();
  loading_ = true;
  it->builder(*this);
  if (!lazyBuilds_.empty()) RunLazyBuilds();
  loading_ = false;
  // The scene's creation steps run in execution order, then creation order.
  std::vector<Component*> fresh(registry_.begin() + static_cast<std::ptrdiff_t>(firstNew), registry_.end());
  SortByExecutionOrder(fresh.begin(), fresh.end());
  for (Component* c : fresh)
    if (c->registered_ && c->gameObject()->activeInHierarchy()) AwakeAndEnable(c, true);
  return true;
}

// --- Templates -------------------------------------------------------------------------------

void World::AddResource(std::string name, std::unique_ptr<GameObject> tmpl) {
  RF_ASSERT(tmpl && tmpl->world() == nullptr, "a resource must be a template outside any world");
  std::unique_ptr<GameObject>& slot = resources_[std::move(name)];
  if (slot) unbuiltResources_.erase(slot.get());
  slot = std::move(tmpl);
}

void World::AddResourceBuiltOnUse(std::string name, std::unique_ptr<GameObject> shell,
                                  std::function<void(GameObject&)> build) {
  RF_ASSERT(shell && build, "a template built on use needs its shell and its builder");
  GameObject* p = shell.get();
  AddResource(std::move(name), std::move(shell));
  unbuiltResources_[p] = [p, build = std::move(build)] { build(*p); };
}

void World::ReadyResource(const GameObject& tmpl) {
  auto it = unbuiltResources_.find(&tmpl);
  if (it == unbuiltResources_.end()) return;
  const std::function<void()> build = std::move(it->second);
  unbuiltResources_.erase(it);
  build();
}

GameObject* World::LoadResource(std::string_view name) const {
  auto it = resources_.find(std::string(name));
  return it == resources_.end() ? nullptr : it->second.get();
}

// --- Sequences -------------------------------------------------------------------------------

CoroutineHandle World::StartCoroutine(Co co, const Object* owner) {
  auto state = std::make_shared<CoroutineState>();
  if (co.Done()) return CoroutineHandle(state);  // finished within its first step
  state->handle = co.Release();
  if (owner) {
    state->owner = owner->Token();
  } else {
    state->ownerless = true;
  }
  coroutines_.push_back(state);
  return CoroutineHandle(state);
}

void World::StopCoroutine(const CoroutineHandle& handle) {
  if (handle.State()) handle.State()->stopped = true;
}

void World::StopCoroutinesOf(const Object* owner) {
  for (auto& s : coroutines_)
    if (!s->ownerless && s->owner && s->owner->target == owner) s->stopped = true;
}

int World::RunningCoroutines() const {
  int n = 0;
  for (auto& s : coroutines_)
    if (!s->Done()) ++n;
  return n;
}

void World::ResumeCoroutines(bool endOfFrame) {
  const size_t count = coroutines_.size();  // started during this pass: next pass
  for (size_t i = 0; i < count; ++i) {
    // The list owns every state until the sweep below; it may grow (and move) while one runs.
    CoroutineState* s = coroutines_[i].get();
    if (s->Done()) continue;
    if (!s->ownerless && (!s->owner || !s->owner->target || s->owner->target->IsDestroying())) {
      s->stopped = true;
      continue;
    }
    WaitState& w = s->handle.promise().wait;
    bool ready = false;
    if (endOfFrame) {
      ready = w.kind == WaitKind::EndOfFrame;
    } else {
      switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
          ready = Time::frameCount > w.frame;
          break;
        case WaitKind::GameSeconds:
          ready = Time::time >= w.until && Time::frameCount > w.frame;
          break;
        case WaitKind::RealSeconds:
          ready = Time::unscaledTime >= w.until && Time::frameCount > w.frame;
          break;
        case WaitKind::Until:
          ready = Time::frameCount > w.frame && w.condition && w.condition();
          break;
        case WaitKind::EndOfFrame:
          break;
      }
    }
    if (!ready) continue;
    w = WaitState{};
    s->handle.resume();
  }
  // Frames of finished or stopped sequences are freed here, never while they run.
  for (auto& s : coroutines_)
    if (s->Done() && s->handle) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  std::erase_if(coroutines_, [](auto& s) { return !s->handle; });
}

// --- Frame loop ------------------------------------------------------------------------------

void World::Step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++Time::frameCount;
  if (beforeFrame) beforeFrame();
  Input::BeginFrame();
  Time::unscaledDeltaTime = realDelta;
  Time::unscaledTime += realDelta;
  const float scale = Time::timeScale < 0 ? 0 : Time::timeScale;
  const float frameDelta = std::min(realDelta * scale, Time::maximumDeltaTime);

  RunPendingStarts();
  SortRegistry();

  // Physics at a fixed step, catching up with game time.
  fixedAccumulator_ += frameDelta;
  while (fixedAccumulator_ >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    RunStep(0, &Component::FixedUpdate);
    if (physicsStep) physicsStep(Time::fixedDeltaTime);
  }

  Time::deltaTime = frameDelta;
  Time::time += frameDelta;
  MainThreadDispatcher::Drain();
  RunPendingStarts();
  SortRegistry();
  RunStep(1, &Component::Update);
  ResumeCoroutines(false);
  SortRegistry();
  RunStep(2, &Component::LateUpdate);
  ResumeCoroutines(true);
  FlushDestroyed();
  if (pendingLoad_ >= 0) LoadSceneNow(pendingLoad_);
  if (Store::Backend().Dirty()) Store::Flush();
}

void World::RunStep(int list, void (Component::*step)()) {
  ++stepping_;
  RunStepPass(list, step);
  --stepping_;
}

void World::RunStepPass(int list, void (Component::*step)()) {
  const std::vector<Component*>& components = stepLists_[list];
  const size_t n = components.size();
  auto takesPart = [](const Component* c) {
    return c->registered_ && !c->IsDestroying() && c->isActiveAndEnabled();
  };
  // Whether an entry takes part changes only with the structure: while it stands, the entries
  // found taking part last time are the ones to call.
  std::vector<uint32_t>& runnable = runnable_[list];
  const uint64_t version = structureVersion_;
  if (runnableVersion_[list] != version) {
    runnable.clear();
    for (size_t i = 0; i < n; ++i)
      if (takesPart(components[i])) runnable.push_back(static_cast<uint32_t>(i));
    runnableVersion_[list] = version;
  }
  size_t next = 0;  // first entry not yet passed
  for (const uint32_t i : runnable) {
    if (structureVersion_ != version) break;
    Component* c = components[i];
    next = i + 1;
    if (c->started_) (c->*step)();
  }
  if (structureVersion_ == version) return;
  // A step changed what takes part: the rest of the pass asks each entry as it comes.
  for (size_t i = next; i < n; ++i) {
    Component* c = components[i];
    if (c->started_ && takesPart(c)) (c->*step)();
  }
}

void World::RunFrames(int count, float deltaSeconds) {
  for (int i = 0; i < count; ++i) Step(deltaSeconds);
}

void World::Quit() {
  SortRegistry();
  const size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (c->registered_ && c->awoken_ && !c->IsDestroying()) c->OnApplicationQuit();
  }
  Store::Flush();
}

}  // namespace rf
