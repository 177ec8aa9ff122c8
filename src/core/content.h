#pragma once
// The game scene's tower content as plain data, loaded and checked from data/tower/*.json.
// Nothing here touches the engine: the tower builder turns these records into templates.
//
// Placement conventions shared by every record: angles are degrees about the vertical axis
// (see platform/ring_sector.h), heights are world units, a layer's pieces are its direct
// children in list order. A piece is best built with its local turn at shape.MidDeg() and its
// mesh centred on angle 0 (shape.meshName), so that it flies outwards when its layer breaks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/ring_sector.h"

namespace rf {

enum class PieceKind { Safe, Fail, Finish };

struct PieceContent {
  PieceKind kind = PieceKind::Safe;
  std::string tag;  // collider tag: "" for a safe piece, "Fail", "Finish"
  RingSector shape;
  int vertexCount = 0;   // RingSectorVertexCount(shape): 72 picks the rounded half mesh
  std::string meshName;  // RingSectorMeshName(shape)
};

// One platform layer: a group template, the finish, the revive block, or a layer of a
// hand-made tower (which also carries its place inside the tower).
struct LayerContent {
  std::string name;
  float y = 0.0f;         // local height inside a hand-made tower; 0 elsewhere
  float angleDeg = 0.0f;  // local turn inside a hand-made tower; 0 elsewhere
  std::vector<PieceContent> pieces;
};

// Boost pickup: a sphere trigger tagged "Boost", offset from the pickup's origin.
struct BoostContent {
  std::string tag = "Boost";
  float radius = 0.0f;
  glm::vec3 offset{0.0f};
};

// Coin: a sphere trigger tagged "CN"; child 0 shows `visual`, child 1 plays `collectEffect`.
struct CoinContent {
  std::string tag = "CN";
  float radius = 0.0f;
  std::string visual;
  std::string collectEffect;
};

// Coin holder of the starting platform; its child 0 is the point coins are strung from.
struct CoinHolderContent {
  bool active = false;  // switched on by the bonus-level builder in coin variants
  glm::vec3 position{0.0f};
  glm::vec3 coinPoint{0.0f};  // child 0, relative to the holder
};

// The scene's starting platform. Its children, in order: pieces[0..2], the coin holder
// (child index kCoinHolderChildIndex), then pieces[3..].
struct StartingPlatformContent {
  static constexpr int kCoinHolderChildIndex = 3;
  float y = 0.0f;
  std::vector<PieceContent> pieces;  // at least kCoinHolderChildIndex
  CoinHolderContent coinHolder;
};

struct CoinSetContent {
  std::vector<glm::vec3> coins;  // coin positions relative to the finish layer
};

struct NewRecordMarkerContent {
  bool active = false;
  RingSector shape;  // a full ring around the layer it marks
};

// The tower's central column: a cylinder `height` tall (2, which the column sizing assumes)
// and `radius` wide at scale 1.
struct ColumnContent {
  float height = 2.0f;
  float radius = 0.0f;
};

// Scene settings of the tower builder.
struct TowerSettings {
  float rotateSpeed = 0.0f;     // degrees per drag across the screen width
  float minSwipeDistX = 0.0f;   // fling threshold
  float maxRotSpeed = 0.0f;     // pixels counted per frame at most
  float currentYOffset = 0.0f;  // height of the first procedural layer
};

struct TowerObjectsContent {
  StartingPlatformContent startingPlatform;
  LayerContent finish;  // full ring of "Finish" pieces
  LayerContent reviveBlock;
  BoostContent boost;
  CoinContent coin;
  CoinSetContent finishCoinSet;
  NewRecordMarkerContent newRecordMarker;
  ColumnContent mainBranch;
  int confettiEffects = 0;  // children of the confetti container
};

// Ball size and where it bounces, as the gap checks see it.
struct BallGeometry {
  float radius = 0.0f;
  float pathRadius = 0.0f;    // distance of the ball's centre from the tower axis
  float gapClearance = 0.0f;  // extra room a gap must leave on each side of the ball
  // Narrowest gap, in degrees, the ball falls through at pathRadius.
  float MinGapDeg() const;
};

// A direct child of a whole-tower template: a layer or (task towers only) a boost pickup.
struct TowerChildContent {
  enum class Type { Layer, Boost };
  Type type = Type::Layer;
  std::string tag;     // "" for a layer, "Boost" for a boost
  LayerContent layer;  // for a boost: only y and angleDeg are used
};

struct WholeTowerContent {
  std::string name;
  std::vector<TowerChildContent> children;  // top to bottom; the last is the finish layer
};

struct TaskContent {
  int32_t taskType = 0;      // TASK_TYPE value
  std::string taskTypeName;  // "TASK_GRAVITY_HIGH" and so on
  int32_t value = 0;         // target score; 0 means reaching the finish is enough
  std::string description;   // string-table key
  WholeTowerContent tower;
};

struct TowerContent {
  // Per-level count tables, entries 0 to 90.
  std::vector<int32_t> beginCount, easyCount, midCount, hardCount;
  // Platform template groups, named as the tower builder's fields.
  std::vector<LayerContent> begin, easy, mid, hard;
  std::vector<LayerContent> beginAdd, easyAdd, midAdd, hardAdd;
  std::vector<LayerContent> beginAddnew, easyAddnew, midAddnew, hardAddnew;
  BallGeometry ball;
  TowerObjectsContent objects;
  TowerSettings settings;
  std::vector<WholeTowerContent> tutorials;  // one per onboarding level
  std::vector<TaskContent> tasks;            // index = task id = whole-tower template number

  // The group named `name` ("begin", "easyAdd", ...), or nullptr for an unknown name.
  std::vector<LayerContent>* Group(std::string_view name);
  const std::vector<LayerContent>* Group(std::string_view name) const;
};

// Names of the twelve template groups, in file order.
const std::vector<std::string_view>& TowerGroupNames();

// Entries every count table holds: levels 0 to 90.
inline constexpr int kCountTableSize = 91;

// Reads and checks dataDir + "/tower/{counts,platforms,objects,tutorials,tasks}.json" into out.
// On failure returns false and sets error to "<file>: <where>: <problem>"; out is then
// partly filled and must not be used. Never throws. Main thread (reads files).
bool LoadTowerContent(const std::string& dataDir, TowerContent& out, std::string& error);

}  // namespace rf
