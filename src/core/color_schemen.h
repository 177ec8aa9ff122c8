#pragma once
// The colour controller: applies the level's colour scheme to the shared reference materials at
// scene start, switches the ball to its glowing colours while it is charged, and colours the
// spot under the ball. One per game scene.
#include <memory>
#include <string>
#include <vector>

#include "managers/base_scene_manager.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/sprite_renderer.h"

class colorSchemen : public BaseSceneManager<colorSchemen> {
  RF_COMPONENT(colorSchemen)

  using MaterialPtr = std::shared_ptr<rf::Material>;
  MaterialPtr mcRef, mcRefColored, mcRefTransp, mcRefSuper;
  MaterialPtr platformRef, baseCylinderRef, badassRef, backgroundRef;
  MaterialPtr trailRef, trailGlobal;
  // Entry i of each list is scheme i for that kind of object: 0 to 8 normal, 9 to 11 extra.
  std::vector<MaterialPtr> mcC, platform, baseCylinder, badass, background;
  rf::Ref<rf::SpriteRenderer> spot;
  std::vector<std::string> spotMaterials;  // spot sprites for the splash skins
  MaterialPtr mcCurrentMat;
  bool isGlowing = false;
  int32_t shift = 0;

  void Start() override;
  // Copies the three colours of mat into matRef.
  static void SwitchColors(const MaterialPtr& matRef, const MaterialPtr& mat);
  // Moves to the next scheme.
  void SwitchColors();
  void GlowOn();
  void GlowOff();
  void SwitchSpotColor();
  void SwitchSpot();

 private:
  void ApplyScheme(int k);
  void SetTrailFromBall();
};

// Sets the material's texture property "_Texture" at start.
class TextureChanger : public rf::Component {
  RF_COMPONENT(TextureChanger)

  std::shared_ptr<rf::Material> mat;
  std::string texturte;

  void Start() override;
};
