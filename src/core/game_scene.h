#pragma once
// The game scene (build index 0, "Game") and the process-wide assets its loads share: the
// content read from data/, the templates made from it, the reference materials and meshes.
#include <map>
#include <memory>
#include <string>

#include "core/content.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"

inline constexpr int kGameSceneIndex = 0;
inline constexpr const char* kGameSceneName = "Game";
inline constexpr int kMapSceneIndex = 1;
inline constexpr const char* kMapSceneName = "ChallengeMap";

// Everything the game scene is built from. Loaded once; shared by every scene load.
struct GameAssets {
  rf::TowerContent tower;
  // Reference materials: the colour schemes write into these, every piece draws with them, and
  // they keep their colours across scene loads.
  std::shared_ptr<rf::Material> mcRef, platformRef, badassRef, finishRef, baseCylinderRef, backgroundRef;
  std::map<std::string, std::shared_ptr<rf::Mesh>, std::less<>> meshes;
  std::shared_ptr<rf::Mesh> roundedHalfPlatformMesh, roundedQuarterPlatformMesh, columnMesh, ballMesh;

  // The shared mesh of a ring sector shape, made on first use.
  std::shared_ptr<rf::Mesh> SectorMesh(const rf::RingSector& centred);
};

// Reads data/ into assets. False with error "<file>: <problem>" when the content is malformed.
bool LoadGameAssets(const std::string& dataDir, GameAssets& assets, std::string& error);

// Registers the game scene (and the challenge map's index) in world and adds the templates
// made from assets as resources. assets must outlive world.
void InstallGame(rf::World& world, GameAssets& assets);

// Height at which the ball starts, above the starting platform.
float BallStartHeight(const GameAssets& assets);
