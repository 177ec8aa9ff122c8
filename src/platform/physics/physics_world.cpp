#include "platform/physics/physics_world.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/assert.h"
#include "platform/float_bits.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physic_material.h"
#include "platform/physics/sphere_sweep.h"
#include "platform/rigidbody.h"
#include "platform/world.h"

namespace rf {

namespace {

using PairKey = std::pair<uint64_t, uint64_t>;

const PhysicMaterial& MaterialOf(const Collider& c) {
  static const PhysicMaterial kDefault;
  return c.sharedMaterial ? *c.sharedMaterial : kDefault;
}

float Bounciness(const Collider& a, const Collider& b) {
  const PhysicMaterial& ma = MaterialOf(a);
  const PhysicMaterial& mb = MaterialOf(b);
  return std::clamp(CombinePhysicValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine),
                    0.0f, 1.0f);
}

void Freeze(const Rigidbody& rb, glm::vec3& v) {
  if (rb.IsFrozen(kFreezePositionX)) v.x = 0.0f;
  if (rb.IsFrozen(kFreezePositionY)) v.y = 0.0f;
  if (rb.IsFrozen(kFreezePositionZ)) v.z = 0.0f;
}

// 1 on the axes the body may move along, 0 on its frozen ones.
glm::vec3 FreeAxes(const Rigidbody& rb) {
  glm::vec3 axes(1.0f);
  Freeze(rb, axes);
  return axes;
}

// The way along the free axes that opens a gap against normal by one unit per unit moved: the
// normal itself for a free body; for a held one the normal's free part, lengthened so that it
// still does (a ball held on its vertical line lifts off a corner straight up, as far as the
// corner needs). Only for touches that are not from the side (IsSideTouch).
glm::vec3 Lift(glm::vec3 normal, glm::vec3 freeAxes) {
  if (freeAxes == glm::vec3(1.0f)) return normal;
  const glm::vec3 free = normal * freeAxes;
  return free / glm::dot(free, free);
}

// Whether a held body goes by a solid it touches or overlaps without meeting it: from the side,
// or already on its way out (a ball that slid past a corner leaving under it). Never for a free
// body.
bool PassesBy(glm::vec3 normal, glm::vec3 velocity, glm::vec3 freeAxes) {
  if (freeAxes == glm::vec3(1.0f)) return false;
  return IsSideTouch(normal, freeAxes) || glm::dot(velocity, normal) > 0.0f;
}

// Takes the speed into the surface out of v and gives back the bounced share of it, along lift.
void Respond(glm::vec3& v, glm::vec3 normal, glm::vec3 lift, float bounciness) {
  const float into = glm::dot(v, normal);
  if (into < 0.0f) v -= (1.0f + bounciness) * into * lift;
}

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool SolidPair(const Collider& a, const Collider& b) {
  return !a.isTrigger && !b.isTrigger;
}

// The collider if it still takes part: enabled, on an active object, not being destroyed.
Collider* Live(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  return c && !c->IsDestroying() && c->isActiveAndEnabled() ? c : nullptr;
}

// Calls deliver on each enabled component of side's object while both colliders still take
// part. Re-reads everything between calls: a handler may switch either side off.
template <class Fn>
void Send(const Ref<Collider>& side, const Ref<Collider>& partner, Fn deliver) {
  for (size_t i = 0;; ++i) {
    Collider* self = Live(side);
    Collider* other = Live(partner);
    if (!self || !other) return;
    const auto& components = self->gameObject()->components();
    if (i >= components.size()) return;
    Component& c = *components[i];
    if (c.enabled() && !c.IsDestroying()) deliver(c, *self, *other);
  }
}

}  // namespace

int PhysicsWorld::RoleOf(const Component& c) {
  // By exact class, decided once per class with the type names the roles are defined by.
  const uint32_t id = c.ClassId();
  if (id >= roles_.size()) roles_.resize(id + 16, kRoleUnknown);
  int8_t& role = roles_[id];
  if (role == kRoleUnknown) {
    ShapeKind kind;
    role = ColliderKindOf(c, kind)                ? static_cast<int8_t>(kind)
           : c.TypeName() == Rigidbody::kTypeName ? kRoleBody
                                                  : kRoleNone;
  }
  return role;
}

void PhysicsWorld::Visit(GameObject& object, int parent, size_t place, int body) {
  if (!object.activeSelf() || object.IsDestroying()) return;
  const int node = static_cast<int>(nodes_.size());
  nodes_.push_back({&object.transform, parent, object.InstanceId(), place});
  const size_t first = sources_.size();
  const size_t firstBody = bodies_.size();
  bool ownBody = false;
  for (const auto& owned : object.components()) {
    const Component& c = *owned;
    if (!c.enabled() || c.IsDestroying()) continue;
    const int role = RoleOf(c);
    if (role == kRoleNone) continue;
    if (role != kRoleBody) {
      auto* collider = static_cast<Collider*>(owned.get());
      sources_.push_back({collider, static_cast<ShapeKind>(role), node, body, collider->InstanceId()});
    } else if (!ownBody) {
      // The first body on an object owns its colliders, those found before it included.
      ownBody = true;
      body = static_cast<int>(bodies_.size());
      bodies_.push_back({static_cast<Rigidbody*>(owned.get()), &object, c.InstanceId(), node});
      for (size_t i = first; i < sources_.size(); ++i) sources_[i].body = body;
    }
  }
  const auto& children = object.transform.children();
  for (size_t i = 0; i < children.size(); ++i) Visit(*children[i]->gameObject(), node, i, body);
  // A subtree with nothing of physics in it (most of the interface) leaves no nodes behind: they
  // are the last ones added, and nothing refers to them.
  if (sources_.size() == first && bodies_.size() == firstBody) nodes_.resize(static_cast<size_t>(node));
}

void PhysicsWorld::Scan(World& world) {
  nodes_.clear();
  sources_.clear();
  bodies_.clear();
  order_.clear();
  dynamic_.clear();
  const auto& roots = world.Roots();
  for (size_t i = 0; i < roots.size(); ++i) Visit(*roots[i], -1, i, -1);
  ListParts(world);
  for (int i = 0; i < static_cast<int>(bodies_.size()); ++i) order_.push_back(i);
  std::sort(order_.begin(), order_.end(), [&](int a, int b) { return bodies_[a].id < bodies_[b].id; });
  for (int i = 0; i < static_cast<int>(sources_.size()); ++i)
    if (sources_[static_cast<size_t>(i)].body >= 0) dynamic_.push_back(i);
  // Node and source numbers change with the walk, so nothing kept by them carries over: entries of
  // an earlier scan read as empty (cleared on first use rather than all here).
  ++scan_;
  kept_.resize(nodes_.size());
  placed_.resize(sources_.size());
  const bool sameWorld = scannedWorld_ == &world;
  scannedWorld_ = &world;
  scannedVersion_ = world.StructureVersion();
  KeyStatics();
  if (sameWorld && ReuseIndex(world)) {
    ++stamp_;
    return;
  }
  BuildIndex();
  indexedKey_.swap(scanKey_);
  indexedStatics_.swap(scanStatics_);
  indexedMoveVersion_ = world.MoveVersion();
}

void PhysicsWorld::KeyStatics() {
  scanStatics_.clear();
  size_t length = 0;
  for (int i = 0; i < static_cast<int>(sources_.size()); ++i) {
    const Source& src = sources_[static_cast<size_t>(i)];
    if (src.body >= 0) continue;
    scanStatics_.push_back(i);
    length += 3;
    for (int n = src.node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) ++length;
  }
  scanKey_.resize(length);
  uint64_t* out = scanKey_.data();
  for (int i : scanStatics_) {
    const Source& src = sources_[static_cast<size_t>(i)];
    *out++ = src.id;
    *out++ = static_cast<uint64_t>(src.kind);
    for (int n = src.node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent)
      *out++ = nodes_[static_cast<size_t>(n)].id;
    *out++ = 0;
  }
}

bool PhysicsWorld::ReuseIndex(const World& world) {
  if (world.MoveVersion() != indexedMoveVersion_ || scanKey_ != indexedKey_) return false;
  // The same colliders on the same chains: only their places in sources_ may have moved.
  int largest = -1;
  for (int old : indexedStatics_) largest = std::max(largest, old);
  sourceRemap_.assign(static_cast<size_t>(largest + 1), -1);
  for (size_t k = 0; k < indexedStatics_.size(); ++k)
    sourceRemap_[static_cast<size_t>(indexedStatics_[k])] = scanStatics_[k];
  for (Indexed& e : index_) e.source = sourceRemap_[static_cast<size_t>(e.source)];
  for (Indexed& e : tall_) e.source = sourceRemap_[static_cast<size_t>(e.source)];
  indexedStatics_.swap(scanStatics_);
  return true;
}

namespace {

bool SameBits(float a, float b) {
  return FloatBits(a) == FloatBits(b);
}

bool SameBits(glm::vec3 a, glm::vec3 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBits(const Pose& kept, const Transform& t) {
  const glm::vec3& p = t.localPosition;
  const glm::quat& r = t.localRotation;
  const glm::vec3& s = t.localScale;
  return SameBits(kept.position.x, p.x) && SameBits(kept.position.y, p.y) && SameBits(kept.position.z, p.z) &&
         SameBits(kept.rotation.x, r.x) && SameBits(kept.rotation.y, r.y) && SameBits(kept.rotation.z, r.z) &&
         SameBits(kept.rotation.w, r.w) && SameBits(kept.scale.x, s.x) && SameBits(kept.scale.y, s.y) &&
         SameBits(kept.scale.z, s.z);
}

}  // namespace

inline const Pose& PhysicsWorld::PoseOf(int n) {
  KeptPose& k = kept_[static_cast<size_t>(n)];
  if (k.stamp != stamp_) Refresh(n);
  return k.pose;
}

void PhysicsWorld::Refresh(int n) {
  KeptPose& k = kept_[static_cast<size_t>(n)];
  if (k.scan != scan_) {
    k = KeptPose{};
    k.scan = scan_;
  }
  k.stamp = stamp_;
  const Node& node = nodes_[static_cast<size_t>(n)];
  const KeptPose* parent = nullptr;
  if (node.parent >= 0) {
    PoseOf(node.parent);
    parent = &kept_[static_cast<size_t>(node.parent)];
  }
  const uint64_t parentVersion = parent ? parent->version : 0;
  // Same composition, in the same order, as a walk from the root: the same bits. So a pose
  // whose parent and local values kept their bits is the one composed before.
  if (k.version != 0 && k.parentVersion == parentVersion && SameBits(k.local, *node.transform)) return;
  Recompose(k, parent, *node.transform);
}

void PhysicsWorld::Recompose(KeptPose& k, const KeptPose* parent, const Transform& t) {
  k.pose = ComposePose(parent ? parent->pose : Pose{}, t);
  k.local = Pose{t.localPosition, t.localRotation, t.localScale};
  k.parentVersion = parent ? parent->version : 0;
  k.version = ++poseVersions_;
}

inline const PhysicsWorld::Placed& PhysicsWorld::PlacedOf(const Indexed& e) {
  const Source& src = sources_[static_cast<size_t>(e.source)];
  const Pose& pose = PoseOf(src.node);
  const uint64_t version = kept_[static_cast<size_t>(src.node)].version;
  Placed& p = placed_[static_cast<size_t>(e.source)];
  if (p.scan != scan_) {
    p = Placed{};
    p.scan = scan_;
  }
  if (p.version != version) {
    p.version = version;
    p.centre = pose.position + pose.rotation * e.centre;
    p.shapeVersion = 0;
  }
  return p;
}

const PosedShape* PhysicsWorld::ShapeOf(const Indexed& e, float& minY, float& maxY) {
  const Source& src = sources_[static_cast<size_t>(e.source)];
  Placed& p = placed_[static_cast<size_t>(e.source)];  // PlacedOf(e) made it current
  const ColliderShapeKey key = ShapeKeyOf(*src.collider, src.kind);
  if (p.shapeVersion != p.version || !(p.key == key)) {
    const Pose& pose = kept_[static_cast<size_t>(src.node)].pose;
    p.shapeVersion = p.version;
    p.key = key;
    p.solid = ColliderBand(*src.collider, src.kind, pose, p.minY, p.maxY) &&
              PoseCollider(*src.collider, src.kind, pose, p.shape);
  }
  minY = p.minY;
  maxY = p.maxY;
  return p.solid ? &p.shape : nullptr;
}

namespace {

// Sideways margin of a selection beyond what a body can reach in a step: well above the gaps at
// which a touch or an overlap counts, so a collider left out could have answered nothing.
constexpr float kCullSlack = 0.05f;

// How far a band may drift by rounding while its collider turns about the vertical axis.
float Slack(float lo, float hi) {
  return 1e-3f + 1e-5f * std::max(std::abs(lo), std::abs(hi));
}

}  // namespace

void PhysicsWorld::BuildIndex() {
  ++stamp_;
  index_.clear();
  tall_.clear();
  for (int i = 0; i < static_cast<int>(sources_.size()); ++i) {
    const Source& src = sources_[static_cast<size_t>(i)];
    if (src.body >= 0) continue;
    float lo = 0.0f;
    float hi = 0.0f;
    if (!ColliderBand(*src.collider, src.kind, PoseOf(src.node), lo, hi)) continue;
    const float slack = Slack(lo, hi);
    glm::vec3 centre(0.0f);
    float radius = std::numeric_limits<float>::infinity();
    if (!ColliderBound(*src.collider, src.kind, PoseOf(src.node), centre, radius))
      radius = std::numeric_limits<float>::infinity();
    index_.push_back({lo - slack, hi + slack, i, centre, radius});
  }
  // The few colliders far taller than most (a column through the tower) would widen every
  // query; they are tested on their own.
  std::vector<float> heights;
  heights.reserve(index_.size());
  for (const Indexed& e : index_) heights.push_back(e.maxY - e.minY);
  float limit = std::numeric_limits<float>::infinity();
  if (!heights.empty()) {
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                     heights.end());
    limit = 4.0f * heights[heights.size() / 2] + 1.0f;
  }
  indexReach_ = 0.0f;
  size_t kept = 0;
  for (const Indexed& e : index_) {
    if (e.maxY - e.minY > limit) {
      tall_.push_back(e);
      continue;
    }
    indexReach_ = std::max(indexReach_, e.maxY - e.minY);
    index_[kept++] = e;
  }
  index_.resize(kept);
  std::sort(index_.begin(), index_.end(), [](const Indexed& x, const Indexed& y) {
    return x.minY != y.minY ? x.minY < y.minY : x.source < y.source;
  });
}

void PhysicsWorld::CheckIndex() {
  // Every bodiless collider still within the band it was indexed by.
  std::vector<const Indexed*> bySource(sources_.size(), nullptr);
  for (const Indexed& e : index_) bySource[static_cast<size_t>(e.source)] = &e;
  for (const Indexed& e : tall_) bySource[static_cast<size_t>(e.source)] = &e;
  for (size_t i = 0; i < sources_.size(); ++i) {
    const Source& src = sources_[i];
    if (src.body >= 0) continue;
    float lo = 0.0f;
    float hi = 0.0f;
    const bool solid = ColliderBand(*src.collider, src.kind, PoseOf(src.node), lo, hi);
    const Indexed* e = bySource[i];
    glm::vec3 centre(0.0f);
    float radius = std::numeric_limits<float>::infinity();
    const bool bounded = solid && ColliderBound(*src.collider, src.kind, PoseOf(src.node), centre, radius);
    RF_ASSERT(solid == (e != nullptr) && (!solid || (lo >= e->minY && hi <= e->maxY)) &&
                  (!bounded || (radius <= e->radius && glm::length(centre - e->centre) <= 1e-3f * e->radius)),
              "a collider without a body moved or changed shape without World::NoteStructureChange");
  }
}

template <class Visitor>
void PhysicsWorld::ForEachLivePart(const World& world, Visitor visit) {
  // Every component class names itself (RF_COMPONENT), so the type names the walk matches are
  // exactly these five classes. The world's lists hold those on active objects that are not being
  // destroyed, each class in a fixed order.
  const auto each = [&](const auto& found) {
    for (const Component* c : found)
      if (c->enabled() && !visit(c)) return false;
    return true;
  };
  each(world.FindObjectsOfExactType<RingSectorCollider>()) &&
      each(world.FindObjectsOfExactType<SphereCollider>()) &&
      each(world.FindObjectsOfExactType<MeshCollider>()) &&
      each(world.FindObjectsOfExactType<BoxCollider>()) && each(world.FindObjectsOfExactType<Rigidbody>());
}

void PhysicsWorld::ListParts(const World& world) {
  std::vector<std::pair<const Component*, int>> kept;
  for (int i = 0; i < static_cast<int>(sources_.size()); ++i)
    kept.emplace_back(sources_[static_cast<size_t>(i)].collider, i);
  for (int i = 0; i < static_cast<int>(bodies_.size()); ++i)
    kept.emplace_back(bodies_[static_cast<size_t>(i)].body, -1 - i);
  std::sort(kept.begin(), kept.end());
  asListed_.clear();
  asChecked_ = true;
  ForEachLivePart(world, [&](const Component* c) {
    const auto it = std::lower_bound(kept.begin(), kept.end(), std::make_pair(c, INT_MIN));
    // One the walk passed over (a second body on an object, one under an object being destroyed):
    // only a walk can tell, every time.
    if (it == kept.end() || it->first != c) return asChecked_ = false;
    asListed_.push_back(it->second);
    return true;
  });
  if (asListed_.size() != kept.size()) asChecked_ = false;
  chainChecked_.assign(nodes_.size(), 0);
}

bool PhysicsWorld::SameChain(const GameObject& object, int node, const World& world) {
  // Up from the live object beside the kept chain: the same objects (by id, never reused), each
  // at the same place under the same parent, up to a root at its place among the world's roots.
  // A node found as kept earlier in this check ends the climb: its chain above was looked at.
  const Transform* t = &object.transform;
  for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
    const Node& kept = nodes_[static_cast<size_t>(n)];
    if (!t || t != kept.transform) return false;
    if (chainChecked_[static_cast<size_t>(n)] == checks_) return true;
    const GameObject& o = *t->gameObject();
    if (o.InstanceId() != kept.id || !o.activeSelf() || o.IsDestroying()) return false;
    const Transform* parent = t->parent();
    if (parent) {
      const auto& siblings = parent->children();
      if (kept.place >= siblings.size() || siblings[kept.place] != t) return false;
    } else {
      const auto& roots = world.Roots();
      if (kept.parent >= 0 || kept.place >= roots.size() || roots[kept.place].get() != &o) return false;
    }
    chainChecked_[static_cast<size_t>(n)] = checks_;  // a failure anywhere fails the whole check
    t = parent;
  }
  return t == nullptr;
}

PhysicsWorld::Rescan PhysicsWorld::StillAsScanned(const World& world) {
  if (!asChecked_) return Rescan::Walk;
  ++checks_;
  // The live parts must be the kept ones in the same order, some perhaps gone: a walk keeps the
  // order of what it finds, so it would find exactly those that are left.
  size_t k = 0;
  bool same = true;
  survivors_.clear();
  ForEachLivePart(world, [&](const Component* c) {
    for (;; ++k) {
      if (k >= asListed_.size()) return same = false;  // one that was not kept
      const int part = asListed_[k];
      const bool body = part < 0;
      const Component* kept =
          body ? static_cast<const Component*>(bodies_[static_cast<size_t>(-1 - part)].body)
               : sources_[static_cast<size_t>(part)].collider;
      if (c != kept) continue;  // the kept one is gone (never followed: only its address is read)
      const uint64_t id =
          body ? bodies_[static_cast<size_t>(-1 - part)].id : sources_[static_cast<size_t>(part)].id;
      const int node =
          body ? bodies_[static_cast<size_t>(-1 - part)].node : sources_[static_cast<size_t>(part)].node;
      // The same address holding a new part, or the very one somewhere else: only a walk can tell.
      same = c->InstanceId() == id && SameChain(*c->gameObject(), node, world);
      if (same) survivors_.push_back(part);
      ++k;
      return same;
    }
  });
  if (!same) return Rescan::Walk;
  if (survivors_.size() == asListed_.size()) return Rescan::None;
  return Drop() ? Rescan::None : Rescan::Walk;
}

bool PhysicsWorld::Drop() {
  // Only colliders without a body may have gone (a passed layer's pieces): bodies, and the
  // colliders they own, keep their numbers and everything kept by them.
  size_t bodiesLeft = 0;
  for (int part : survivors_) bodiesLeft += part < 0 ? 1 : 0;
  if (bodiesLeft != bodies_.size()) return false;
  sourceRemap_.assign(sources_.size(), -1);
  for (int part : survivors_)
    if (part >= 0) sourceRemap_[static_cast<size_t>(part)] = 0;
  for (int i : dynamic_)
    if (sourceRemap_[static_cast<size_t>(i)] < 0) return false;
  // What is left keeps its order, as a walk would list it; kept poses are by node and stay.
  size_t left = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (sourceRemap_[i] < 0) continue;
    sourceRemap_[i] = static_cast<int>(left);
    sources_[left] = sources_[i];
    placed_[left] = std::move(placed_[i]);
    ++left;
  }
  sources_.resize(left);
  placed_.resize(left);
  for (int& i : dynamic_) i = sourceRemap_[static_cast<size_t>(i)];
  // The index keeps the bands of those left (still good: nothing moved since it was built, as the
  // move counter says), renumbered in the same order, so it stays sorted.
  const auto renumber = [&](std::vector<Indexed>& list) {
    size_t n = 0;
    for (const Indexed& e : list) {
      const int to = sourceRemap_[static_cast<size_t>(e.source)];
      if (to < 0) continue;
      list[n] = e;
      list[n++].source = to;
    }
    list.resize(n);
  };
  renumber(index_);
  renumber(tall_);
  asListed_.clear();
  for (int part : survivors_) asListed_.push_back(part < 0 ? part : sourceRemap_[static_cast<size_t>(part)]);
  KeyStatics();
  indexedKey_.swap(scanKey_);
  indexedStatics_.swap(scanStatics_);
  return true;
}

void PhysicsWorld::Gather(World& world) {
  if (scannedWorld_ != &world || scannedVersion_ != world.StructureVersion()) {
    // A change that touched no collider or body (a decal, a pop-up, the interface) needs no look.
    if (scannedWorld_ == &world && world.MoveVersion() == indexedMoveVersion_ &&
        (world.PartsVersion() == scannedPartsVersion_ || StillAsScanned(world) == Rescan::None))
      scannedVersion_ = world.StructureVersion();
    else
      Scan(world);
    scannedPartsVersion_ = world.PartsVersion();
  }
  ++stamp_;
#ifndef NDEBUG
  CheckIndex();
#endif
  colliders_.clear();
  for (int i : dynamic_) {
    const Source& src = sources_[static_cast<size_t>(i)];
    const Pose& pose = PoseOf(src.node);
    float lo = 0.0f;
    float hi = 0.0f;
    if (ColliderBand(*src.collider, src.kind, pose, lo, hi))
      colliders_.push_back({src.collider, src.kind, pose, lo, hi, src.body, src.id});
  }
}

void PhysicsWorld::Note(const ColliderEntry& self, const ColliderEntry& other, bool trigger, float time,
                        const SurfacePoint& at, glm::vec3 velocity) {
  for (const Touch& t : touches_)
    if (t.selfId == self.id && t.otherId == other.id) return;  // the first moment counts
  touches_.push_back(
      {self.collider, other.collider, self.id, other.id, trigger, time, at.point, at.normal, velocity});
}

void PhysicsWorld::AddCandidate(const ColliderEntry& e, float lo, float hi) {
  if (e.maxY < lo || e.minY > hi) return;
  PosedShape& shape = dynamicShapes_.emplace_back();  // reserved: earlier pointers stay good
  if (PoseCollider(*e.collider, e.kind, e.pose, shape))
    candidates_.push_back({&e, &shape});
  else
    dynamicShapes_.pop_back();
}

void PhysicsWorld::SelectCandidates(int body, float lo, float hi, glm::vec3 near, float reach) {
  candidates_.clear();
  statics_.clear();
  staticShapes_.clear();
  dynamicShapes_.clear();
  dynamicShapes_.reserve(colliders_.size());
  // Bodiless colliders from the index, with their exact bands of this step.
  auto take = [&](const Indexed& e) {
    if (e.maxY < lo || e.minY > hi) return;
    // Too far sideways to meet: every query it could answer would say so.
    if (glm::length(PlacedOf(e).centre - near) > e.radius + reach) return;
    float minY = 0.0f;
    float maxY = 0.0f;
    const PosedShape* shape = ShapeOf(e, minY, maxY);
    if (!shape || maxY < lo || minY > hi) return;
    const Source& src = sources_[static_cast<size_t>(e.source)];
    statics_.push_back({src.collider, src.kind, PoseOf(src.node), minY, maxY, -1, src.id});
    staticShapes_.push_back(shape);
  };
  if (std::isnan(lo) || std::isnan(hi)) {
    for (const Indexed& e : index_) take(e);  // compares as false, so meets everything
  } else {
    // index_ is sorted by minY and no entry spans more than indexReach_.
    auto it = std::upper_bound(index_.begin(), index_.end(), hi,
                               [](float y, const Indexed& e) { return y < e.minY; });
    while (it != index_.begin() && (--it)->minY >= lo - indexReach_) take(*it);
  }
  for (const Indexed& e : tall_) take(e);
  for (size_t k = 0; k < statics_.size(); ++k) candidates_.push_back({&statics_[k], staticShapes_[k]});
  for (const ColliderEntry& e : colliders_)
    if (e.body != body || body < 0) AddCandidate(e, lo, hi);
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.entry->id < b.entry->id; });
}

void PhysicsWorld::MoveBody(const BodyEntry& body, int index, float dt) {
  Rigidbody& rb = *body.body;
  touches_.clear();
  spheres_.clear();
  for (const ColliderEntry& e : colliders_) {
    if (e.body != index || e.kind != ShapeKind::Sphere) continue;
    PosedShape s;
    if (PoseCollider(*e.collider, e.kind, e.pose, s) && s.radius > 0.0f)
      spheres_.push_back({&e, s.origin, s.radius});
  }

  // Bounds of the body's spheres now.
  float lo = std::numeric_limits<float>::infinity();
  float hi = -lo;
  for (const Sphere& s : spheres_) {
    lo = std::min(lo, s.centre.y - s.radius);
    hi = std::max(hi, s.centre.y + s.radius);
  }
  // ... and sideways: a ball round them all.
  glm::vec3 near(0.0f);
  for (const Sphere& s : spheres_) near += s.centre / static_cast<float>(spheres_.size());
  float spread = 0.0f;
  for (const Sphere& s : spheres_) spread = std::max(spread, glm::length(s.centre - near) + s.radius);

  if (rb.isKinematic) {
    // Stands still: only the triggers it stands in.
    if (spheres_.empty()) return;
    SelectCandidates(index, lo, hi, near, spread + kCullSlack);
    for (const Sphere& s : spheres_)
      for (const Candidate& c : candidates_) {
        if (SolidPair(*s.entry->collider, *c.entry->collider)) continue;
        if (!(c.shape->Distance(s.centre) - s.radius <= 0.0f)) continue;
        Note(*s.entry, *c.entry, true, 0.0f, c.shape->Surface(s.centre), glm::vec3(0.0f));
      }
    return;
  }

  glm::vec3 v = rb.velocity;
  if (rb.useGravity) v += Physics::gravity * dt;
  v *= std::max(0.0f, 1.0f - rb.drag * dt);
  Freeze(rb, v);
  if (!Finite(v)) {
    Debug::LogError(
        fmt::format("Physics: body \"{}\" had no finite velocity; stopped it", body.object->name));
    v = glm::vec3(0.0f);
  }

  glm::vec3 offset(0.0f);  // how far the body has moved in this step
  const glm::vec3 freeAxes = FreeAxes(rb);
  if (!spheres_.empty()) {
    // Everything the spheres can reach this step: no path of length |v| dt leaves this band
    // (a bounce never speeds the body up).
    const float reach = glm::length(v) * dt + kContactSkin;
    SelectCandidates(index, lo - reach, hi + reach, near, spread + reach + kCullSlack);

    // Out of any solid it overlaps before it moves, along the shortest way.
    const glm::vec3 entering = v;
    for (bool culled : {true, false}) {
      float pushed = 0.0f;  // farthest the push has moved it so far
      for (const Sphere& s : spheres_)
        for (Candidate& c : candidates_) {
          if (!SolidPair(*s.entry->collider, *c.entry->collider)) continue;
          const glm::vec3 centre = s.centre + offset;
          c.askedAt = centre;
          c.askedDistance = c.shape->Distance(centre);
          c.asked = true;
          const float gap = c.askedDistance - s.radius;
          if (gap >= kContactTolerance) continue;
          const SurfacePoint at = c.shape->Surface(centre);
          if (PassesBy(at.normal, v, freeAxes)) continue;
          Note(*s.entry, *c.entry, false, 0.0f, at, v);
          const glm::vec3 lift = Lift(at.normal, freeAxes);
          if (gap < 0.0f) offset -= lift * gap;
          pushed = std::max(pushed, glm::length(offset));
          Respond(v, at.normal, lift, Bounciness(*s.entry->collider, *c.entry->collider));
          Freeze(rb, v);
        }
      // A push that went beyond the sideways reach may have met what the selection left out:
      // push again from the start with everything in the band.
      if (!culled || pushed <= reach) break;
      offset = glm::vec3(0.0f);
      v = entering;
      touches_.clear();
      SelectCandidates(index, lo - reach, hi + reach, near, std::numeric_limits<float>::infinity());
    }
    if (offset != glm::vec3(0.0f)) {
      const float reachAfter = glm::length(v) * dt + kContactSkin;
      SelectCandidates(index, std::min(lo, lo + offset.y) - reachAfter,
                       std::max(hi, hi + offset.y) + reachAfter, near + offset,
                       spread + reachAfter + kCullSlack);
    }

    float elapsed = 0.0f;  // fraction of the step used
    for (int move = 0; move < kMaxMovesPerStep && elapsed < 1.0f; ++move) {
      const glm::vec3 path = v * (dt * (1.0f - elapsed));
      const float length = glm::length(path);
      hits_.clear();
      float first = 1.0f;
      if (length > 0.0f)
        for (const Sphere& s : spheres_)
          for (const Candidate& c : candidates_) {
            if (!SolidPair(*s.entry->collider, *c.entry->collider)) continue;
            const glm::vec3 from = s.centre + offset;
            const bool known = c.asked && SameBits(c.askedAt, from);
            const SweepHit h = SweepSphere(*c.shape, from, from + path, s.radius, SweepMode::Solid, freeAxes,
                                           known ? std::optional<float>(c.askedDistance) : std::nullopt);
            if (!h.hit) continue;
            hits_.push_back({&s, &c, h.t, h.surface});
            first = std::min(first, h.t);
          }
      const bool blocked = !hits_.empty();
      const glm::vec3 travelled = blocked ? path * first : path;
      // Triggers met on the way (where it stands, when it does not move).
      for (const Sphere& s : spheres_)
        for (const Candidate& c : candidates_) {
          if (SolidPair(*s.entry->collider, *c.entry->collider)) continue;
          const glm::vec3 from = s.centre + offset;
          const SweepHit h = SweepSphere(*c.shape, from, from + travelled, s.radius, SweepMode::Overlap);
          if (h.hit) Note(*s.entry, *c.entry, true, elapsed + (1.0f - elapsed) * first * h.t, h.surface, v);
        }
      offset += travelled;
      if (!blocked) break;
      elapsed += (1.0f - elapsed) * first;
      // Every solid met at that moment (a seam between two pieces meets both), in id order.
      std::sort(hits_.begin(), hits_.end(), [](const Hit& x, const Hit& y) {
        return x.other->entry->id != y.other->entry->id ? x.other->entry->id < y.other->entry->id
                                                        : x.sphere->entry->id < y.sphere->entry->id;
      });
      const float window = kContactTolerance / length;
      const glm::vec3 before = v;
      for (const Hit& h : hits_) {
        if (h.t > first + window) continue;
        Note(*h.sphere->entry, *h.other->entry, false, elapsed, h.surface, before);
        Respond(v, h.surface.normal, Lift(h.surface.normal, freeAxes),
                Bounciness(*h.sphere->entry->collider, *h.other->entry->collider));
        Freeze(rb, v);
      }
    }

    // Pairs left touching at the end of the step.
    for (const Sphere& s : spheres_)
      for (const Candidate& c : candidates_) {
        if (!SolidPair(*s.entry->collider, *c.entry->collider)) continue;
        const glm::vec3 centre = s.centre + offset;
        if (!(c.shape->Distance(centre) - s.radius <= kContactSkin)) continue;
        const SurfacePoint at = c.shape->Surface(centre);
        if (!PassesBy(at.normal, v, freeAxes)) Note(*s.entry, *c.entry, false, 1.0f, at, v);
      }
  } else {
    offset = v * dt;
  }

  rb.velocity = v;
  if (offset == glm::vec3(0.0f)) return;
  body.object->transform.SetPosition(body.object->transform.position() + offset);
  // Later bodies meet this one where it is now.
  for (ColliderEntry& e : colliders_)
    if (e.body == index) {
      e.pose.position += offset;
      e.minY += offset.y;
      e.maxY += offset.y;
    }
}

bool PhysicsWorld::DeliverNew() {
  std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
    if (a.time != b.time) return a.time < b.time;
    if (a.otherId != b.otherId) return a.otherId < b.otherId;
    return a.selfId < b.selfId;
  });
  for (const Touch& t : touches_) current_.emplace_back(t.selfId, t.otherId);
  bool delivered = false;
  for (const Touch& t : touches_) {
    if (std::binary_search(previous_.begin(), previous_.end(), PairKey{t.selfId, t.otherId})) continue;
    // From here on a handler may switch anything off; every use re-reads through references.
    const Ref<Collider> self(t.self);
    const Ref<Collider> other(t.other);
    if (!Live(self) || !Live(other)) continue;
    delivered = true;
    if (t.trigger) {
      Send(self, other, [](Component& c, Collider&, Collider& o) { c.OnTriggerEnter(o); });
      Send(other, self, [](Component& c, Collider&, Collider& o) { c.OnTriggerEnter(o); });
      continue;
    }
    Send(self, other, [&](Component& c, Collider&, Collider& o) {
      c.OnCollisionEnter(Collision{&o, o.gameObject(), t.point, t.normal, t.relativeVelocity});
    });
    Send(other, self, [&](Component& c, Collider&, Collider& o) {
      c.OnCollisionEnter(Collision{&o, o.gameObject(), t.point, -t.normal, -t.relativeVelocity});
    });
  }
  return delivered;
}

void PhysicsWorld::Step(World& world, float dt) {
  if (!(dt > 0.0f)) return;
  current_.clear();
  Gather(world);
  for (size_t k = 0; k < order_.size();) {
    const BodyEntry body = bodies_[order_[k]];
    MoveBody(body, order_[k], dt);
    if (!DeliverNew()) {
      ++k;
      continue;
    }
    // Handlers may have changed the scene: look again and go on with the bodies after this one.
    Gather(world);
    k = 0;
    while (k < order_.size() && bodies_[order_[k]].id <= body.id) ++k;
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  previous_.swap(current_);
}

void InstallPhysics(World& world) {
  auto physics = std::make_shared<PhysicsWorld>();
  World* target = &world;
  world.physicsStep = [physics, target](float dt) { physics->Step(*target, dt); };
}

}  // namespace rf
