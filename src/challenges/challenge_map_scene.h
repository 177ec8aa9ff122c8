#pragma once
// The challenge map scene (build index 1): its templates (a loop of 30 stages, a stage label)
// and its builder. Drawn with sprites, particles and interface text only.
#include <memory>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"

// The map's sky, the camera's clear colour (pictures of the map are checked for it).
inline constexpr rf::Color kMapSkyColor{0.43f, 0.71f, 0.93f, 1};

// What the map borrows from the game: the ball's look.
struct MapSceneLook {
  std::shared_ptr<rf::Mesh> ballMesh;
  std::shared_ptr<rf::Material> ballMaterial;
};

// Adds the map's templates as resources of world and registers the map scene. world must be
// the current world; look is copied.
void InstallMapScene(rf::World& world, MapSceneLook look);
