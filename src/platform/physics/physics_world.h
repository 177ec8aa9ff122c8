#pragma once
// The physics step: moves every dynamic body under the global gravity and its drag, sweeps its
// spheres against the scene's colliders so that no speed carries a ball through a platform,
// bounces it off what it meets, and reports the touches and trigger entries that began in the
// step. Installed as the world's physics hook; main thread only.
//
// Semantics, in short:
// - A body is an enabled Rigidbody on an active object; it owns the colliders of its object and
//   of descendants without a body of their own. Only its spheres move with it and meet others;
//   its other shapes are obstacles for other bodies. Rotation is not simulated.
// - Each step a dynamic body gets gravity (if useGravity), then drag (v *= max(0, 1 - drag dt)),
//   frozen axes are zeroed, and it moves along v dt, stopping at every solid it meets (at most
//   kMaxMovesPerStep times a step; what is left after that is dropped). At a touch the speed
//   into the surface is reflected by the combined bounciness of the two materials (clamped to
//   [0, 1]); there is no friction. A ball found overlapping a solid at the start of a step is
//   pushed out along the shortest way first.
// - Frozen position axes (Rigidbody::constraints) are never moved: not by gravity, a push or a
//   bounce. A held body meets a surface along the normal's free part (pushed out and bounced as
//   far as the touch needs along its free axes); a touch from the side, with less than
//   kSideTouchShare of the normal free, is no touch at all: the body slides past, unreported,
//   and so is an overlap it is already moving out of.
// - A kinematic body does not move and does not respond, and raises no contacts; its spheres
//   still enter triggers (tested where the body stands).
// - A pair counts as a trigger pair when either collider isTrigger; it reports entry only and
//   never stops the ball. Triggers are swept along the ball's path too.
// - OnCollisionEnter reaches the enabled components of both objects once when a touch begins;
//   the touch lasts while the pair keeps touching (gap at most kContactSkin) or hitting, step
//   after step. OnTriggerEnter likewise once per entry; leaving (no overlap for one step) allows
//   the next one.
// - Bodies move in the order of their creation (InstanceId); each body's events are delivered
//   right after its own move, ordered by time of impact within the step, then by the other
//   collider's InstanceId, then by the body collider's. The body's side hears first, then the
//   other side. An event is skipped for a side switched off (inactive, disabled or being
//   destroyed) by an earlier handler; handlers may also change velocities and kinematic
//   switches, which take effect from the next step.
// - Broad phase: the colliders without a body are indexed by height whenever the world's
//   structure changes, so a step looks only at those within the band a body can reach. Between
//   structure changes such a collider may turn about the vertical axis (the tower turning
//   does), nothing else: a scene that moves or reshapes one otherwise calls
//   World::NoteStructureChange. Debug builds check this every step. A structure change that
//   touched no collider or body (World::PartsVersion) keeps the lists as they are; after one that
//   did, the world's lists of colliders and bodies are checked against what was kept, bodiless
//   ones that left are dropped, and only another change among them walks the scene again. Poses
//   and posed solids are kept while the transforms they come from keep their bits, so a tower at
//   rest is posed once.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/collider.h"
#include "platform/physics/pose.h"
#include "platform/physics/posed_shape.h"
#include "platform/physics/shape_distance.h"

namespace rf {

class GameObject;
class Rigidbody;
class World;

// Gap (units) up to which a pair still counts as touching; past it the touch has ended.
inline constexpr float kContactSkin = 0.01f;
// Solid hits a body resolves within one step.
inline constexpr int kMaxMovesPerStep = 4;

class PhysicsWorld {
 public:
  // Advances every body in world by dt seconds (ignored unless > 0) and delivers the events of
  // the step. Keeps only the ids of touching pairs between steps, never pointers.
  void Step(World& world, float dt);

 private:
  struct ColliderEntry {
    Collider* collider;
    ShapeKind kind;
    Pose pose;  // of the collider's object
    float minY, maxY;
    int body;  // index in bodies_ of the owning body, or -1
    uint64_t id;
  };
  struct BodyEntry {
    Rigidbody* body;
    GameObject* object;
    uint64_t id;
    int node;  // the body's object
  };
  struct Candidate {
    const ColliderEntry* entry;
    const PosedShape* shape;  // kept by placed_ or dynamicShapes_
    // The shape's distance at the one centre it was last asked of in this move, for a sweep that
    // starts there.
    glm::vec3 askedAt{0.0f};
    float askedDistance = 0.0f;
    bool asked = false;
  };
  struct Sphere {
    const ColliderEntry* entry;
    glm::vec3 centre;  // world, at the start of the step
    float radius;
  };
  // A touch or an overlap of this step, first moment only.
  struct Touch {
    Collider* self;  // the body's sphere
    Collider* other;
    uint64_t selfId, otherId;
    bool trigger;
    float time;  // fraction of the step
    glm::vec3 point, normal, relativeVelocity;
  };

  // Colliders and bodies as found by the last walk of the scene, with the chains of objects above
  // them (and nothing of subtrees without physics). The walk happens again only when a structure
  // change altered them (StillAsScanned); poses are composed along the kept chains, on first need
  // in a step and only where the bits they come from changed.
  struct Node {
    const Transform* transform;
    int parent;    // index in nodes_, or -1 for a root
    uint64_t id;   // of the object
    size_t place;  // among its parent's children, or its root's place among the world's roots
  };
  struct Source {
    Collider* collider;
    ShapeKind kind;
    int node;  // the collider's object
    int body;  // index in bodies_, or -1
    uint64_t id;
  };
  // A collider without a body, by the heights it spans (widened a little, so that turning about
  // the vertical axis, which keeps heights up to rounding, never takes it out of its band).
  struct Indexed {
    float minY, maxY;
    int source;        // index in sources_
    glm::vec3 centre;  // of a ball around its solid, in the owner's frame (ColliderBound)
    float radius;      // of that ball; infinite when it has none
  };
  void Gather(World& world);
  void Scan(World& world);
  void BuildIndex();
  // Writes scanKey_ and scanStatics_ for this scan's bodiless colliders.
  void KeyStatics();
  // Points the kept index at this scan's sources when they are the ones it was built from.
  bool ReuseIndex(const World& world);
  void CheckIndex();
  void Visit(GameObject& object, int parent, size_t place, int body);
  // Whether a walk now would find what the last one found: the same live colliders and bodies, on
  // the same chains of objects at the same places. Looks only at those (the world's lists of
  // them) instead of at every object, so a change elsewhere (a splash mark, the interface) costs
  // little. Never follows a kept pointer: what it compares them with is alive. When bodiless
  // colliders only have gone (switched off, or their objects moved away), the kept lists drop
  // them instead of asking for a walk.
  enum class Rescan { None, Walk };
  Rescan StillAsScanned(const World& world);
  // Takes the kept parts not in survivors_ out of the lists and the index; false (nothing
  // changed) when a body or a collider of one is among them.
  bool Drop();
  std::vector<int> survivors_;  // scratch: asListed_ entries found live, in order
  bool SameChain(const GameObject& object, int node, const World& world);
  void ListParts(const World& world);
  // Calls visit(c) for every enabled collider and body of the five classes on an active object,
  // in the world's order, until it returns false.
  template <class Visitor>
  static void ForEachLivePart(const World& world, Visitor visit);
  // The kept colliders and bodies in the order ForEachLivePart meets them (an index into sources_,
  // or -1 - an index into bodies_), when the walk found exactly those; else asChecked_ is false.
  std::vector<int> asListed_;
  bool asChecked_ = false;
  std::vector<uint64_t> chainChecked_;  // by node: the check that found its chain as kept
  uint64_t checks_ = 0;
  // What a component is to the step: a ShapeKind's value, kRoleBody or kRoleNone.
  int RoleOf(const Component& c);
  static constexpr int8_t kRoleBody = 4, kRoleNone = 5, kRoleUnknown = -1;
  std::vector<int8_t> roles_;  // by class number
  // The pose of node n in this gathering, composed top-down on first need.
  const Pose& PoseOf(int n);
  struct KeptPose;
  void Refresh(int n);  // PoseOf's first look in a gathering
  // Composes a node's pose anew: out of line, as most looks find the kept one.
  [[gnu::noinline]] void Recompose(KeptPose& k, const KeptPose* parent, const Transform& t);
  // What the step reads of bodiless collider e, kept while its pose keeps its bits (a tower at
  // rest is posed once, not every step): where its bound stands in the world, ...
  struct Placed;
  const Placed& PlacedOf(const Indexed& e);
  // ... and, after PlacedOf(e), its solid and exact band, also kept while its shape's values keep
  // theirs; nullptr when it has none.
  const PosedShape* ShapeOf(const Indexed& e, float& minY, float& maxY);
  void MoveBody(const BodyEntry& body, int index, float dt);
  struct Hit {
    const Sphere* sphere;
    const Candidate* other;
    float t;
    SurfacePoint surface;
  };

  // Candidates of body (colliders of other bodies or none) whose band meets [lo, hi], by id;
  // bodiless ones only where their bound comes within reach of near.
  void SelectCandidates(int body, float lo, float hi, glm::vec3 near, float reach);
  void AddCandidate(const ColliderEntry& e, float lo, float hi);
  // Records the touch of self (a sphere of the moving body) with other, unless already noted.
  void Note(const ColliderEntry& self, const ColliderEntry& other, bool trigger, float time,
            const SurfacePoint& at, glm::vec3 velocity);
  bool DeliverNew();

  std::vector<Node> nodes_;
  std::vector<Source> sources_;
  std::vector<int> dynamic_;  // indices of sources_ owned by a body
  const World* scannedWorld_ = nullptr;
  uint64_t scannedVersion_ = 0;
  uint64_t scannedPartsVersion_ = 0;  // World::PartsVersion when the lists were last found good
  // What the index was built from: per bodiless collider in walk order, its id, its kind and the
  // ids of its object and every ancestor, then 0. A structure change that leaves this and the
  // world's move counter as they were (a decal or a label added, a screen switched) keeps the
  // index, so the walk is all it costs.
  std::vector<uint64_t> indexedKey_;
  std::vector<uint64_t> scanKey_;    // scratch
  std::vector<int> indexedStatics_;  // sources_ indices of the bodiless colliders, in walk order
  std::vector<int> scanStatics_;     // scratch
  std::vector<int> sourceRemap_;     // scratch
  uint64_t indexedMoveVersion_ = 0;
  // A node's pose with the bits it was composed from, kept across steps between structure changes.
  struct KeptPose {
    uint64_t scan = 0;  // the scan this entry belongs to; of an earlier one it reads as empty
    Pose pose;
    Pose local;            // the transform's local values it was composed from
    uint64_t stamp = 0;    // the gathering that last looked at it
    uint64_t version = 0;  // new whenever pose is composed anew; 0 until the first time
    uint64_t parentVersion = 0;
  };
  struct Placed {
    uint64_t scan = 0;          // as KeptPose::scan
    uint64_t version = 0;       // of the owner's pose centre was made for; 0: none yet
    ColliderShapeKey key;       // of the shape's values the solid was made from
    glm::vec3 centre{0.0f};     // of the index's bound, in the world
    uint64_t shapeVersion = 0;  // the pose version the values below were made for; 0: none yet
    bool solid = false;         // ColliderBand and PoseCollider gave a solid
    float minY = 0.0f, maxY = 0.0f;
    PosedShape shape;
  };
  std::vector<KeptPose> kept_;                   // by node
  uint64_t poseVersions_ = 0;                    // the last version handed out
  std::vector<Placed> placed_;                   // by source, bodiless ones only
  uint64_t stamp_ = 0;                           // this gathering; never repeats
  uint64_t scan_ = 0;                            // this scan; never repeats
  std::vector<Indexed> index_;                   // by minY
  std::vector<Indexed> tall_;                    // spanning much more than most: tested every time
  float indexReach_ = 0.0f;                      // largest maxY - minY in index_
  std::vector<ColliderEntry> colliders_;         // of dynamic_, this gathering
  std::vector<ColliderEntry> statics_;           // scratch: bodiless candidates of one selection
  std::vector<const PosedShape*> staticShapes_;  // scratch: their solids
  std::vector<PosedShape> dynamicShapes_;        // scratch: solids of other bodies' colliders
  std::vector<BodyEntry> bodies_;
  std::vector<int> order_;  // indices of bodies_ by id
  std::vector<Candidate> candidates_;
  std::vector<Sphere> spheres_;
  std::vector<Hit> hits_;
  std::vector<Touch> touches_;                           // of the body being moved
  std::vector<std::pair<uint64_t, uint64_t>> previous_;  // touching pairs of the last step, sorted
  std::vector<std::pair<uint64_t, uint64_t>> current_;   // of this step
};

// Makes world's physics hook run a PhysicsWorld of its own (replacing any earlier hook).
void InstallPhysics(World& world);

}  // namespace rf
