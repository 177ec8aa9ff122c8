#pragma once
// The game scene (build index 0, "Game") and the process-wide assets its loads share: the
// content read from data/, the templates made from it, the reference materials and meshes.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/orv_params.h"
#include "challenges/challenge_manager.h"
#include "core/color_content.h"
#include "core/content.h"
#include "core/scene_ids.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "skins/shop_content.h"

// Everything the game scene is built from. Loaded once; shared by every scene load.
struct GameAssets {
  AdsFile ads;  // from data/ads.json
  rf::TowerContent tower;
  rf::ColorSchemesContent colors;                           // from data/colors.json
  std::vector<ChallengeManager::ChallengeTask> challenges;  // from data/challenges.json
  ShopContent shop;                                         // from data/shop.json
  // Reference materials: the colour schemes write into these, every piece draws with them, and
  // they keep their colours across scene loads.
  std::shared_ptr<rf::Material> mcRef, platformRef, badassRef, finishRef, baseCylinderRef, backgroundRef;
  // Meshes of ring sectors by what names them: radii, span and thickness.
  std::map<std::array<float, 4>, std::shared_ptr<rf::Mesh>> meshes;
  std::shared_ptr<rf::Mesh> roundedHalfPlatformMesh, roundedQuarterPlatformMesh, columnMesh, ballMesh;
  // Ball skin n >= 1 draws with entry n - 1: its picture wrapped round the ball.
  std::vector<std::shared_ptr<rf::Material>> ballSkinMats;

  // The shared mesh of a ring sector shape, made on first use.
  std::shared_ptr<rf::Mesh> SectorMesh(const rf::RingSector& centred);
};

// Reads data/ (tower content, colour schemes, challenge catalogue) into assets. False with error "<file>:
// <problem>" when the content is malformed.
bool LoadGameAssets(const std::string& dataDir, GameAssets& assets, std::string& error);

// What a world runs beside the scene objects. The program runs everything; tests that drive
// contacts or ads by hand switch parts off.
struct GameOptions {
  bool physics = true;  // the physics step moves the ball and raises contacts
  bool ads = true;      // the advertising and analytics objects and the sandbox ad network
};

// Registers the game scene in world and adds the templates made from assets as resources, among
// them those of the persistent managers. world must be the current world; assets must outlive it.
void InstallGame(rf::World& world, GameAssets& assets, GameOptions options = {});

// Height at which the ball starts, above the starting platform.
float BallStartHeight(const GameAssets& assets);
