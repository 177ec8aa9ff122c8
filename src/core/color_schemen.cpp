/*
 * Recolours the game by copying three colours per kind of object from scheme materials into
 * reference materials; the scheme materials themselves are not changed. Start picks a scheme and
 * remembers its ball material, and ApplyScheme does the copying and then derives the transparent
 * ball, trail and spot colours. GlowOn overwrites the ball's reference colours and GlowOff writes
 * the remembered ones over them, so Start has to run first.
 */
#include "core/color_schemen.h"

#include "core/base.h"
#include "core/mc.h"
#include "skins/skin_manager.h"

namespace {

constexpr const char* kMain = "_ColorMain";
constexpr const char* kMid = "_MidColor";
constexpr const char* kSpec = "_SpecColor";

}  // namespace

void colorSchemen::SwitchColors(const MaterialPtr& matRef, const MaterialPtr& mat) {
  if (!matRef || !mat) return;
  for (const char* p : {kMain, kMid, kSpec}) matRef->SetColor(p, mat->GetColor(p));
}

void colorSchemen::SetTrailFromBall() {
  if (!mcRef) return;
  const rf::Color mid = mcRef->GetColor(kMid);
  if (trailRef) trailRef->SetColor(kMain, mid);
  if (trailGlobal) trailGlobal->SetColor(kMain, mid);
}

void colorSchemen::ApplyScheme(int k) {
  struct Kind {
    const char* name;
    const std::vector<MaterialPtr>& list;
    const MaterialPtr& ref;
  };
  const Kind kinds[] = {{"mcC", mcC, mcRef},
                        {"platform", platform, platformRef},
                        {"baseCylinder", baseCylinder, baseCylinderRef},
                        {"badass", badass, badassRef},
                        {"background", background, backgroundRef}};
  for (const Kind& kind : kinds) {
    // A short scheme list is broken content: that kind keeps the colours it has.
    if (k < 0 || k >= static_cast<int>(kind.list.size()) || !kind.list[static_cast<size_t>(k)]) {
      rf::Debug::LogError("Colour scheme " + std::to_string(k) + " has no " + kind.name + " material");
      continue;
    }
    SwitchColors(kind.ref, kind.list[static_cast<size_t>(k)]);
  }
  // All three colours of the transparent ball come from the specular colour of mcRefSuper, so they
  // do not depend on k.
  if (mcRefTransp && mcRefSuper) {
    const rf::Color specular = mcRefSuper->GetColor(kSpec);
    for (const char* p : {kMain, kMid, kSpec}) mcRefTransp->SetColor(p, specular);
  }
  // Must follow the loop: the trail and the spot read the middle colour that the loop has just
  // written to mcRef.
  SetTrailFromBall();
  if (spot && mcRef) spot->color = mcRef->GetColor(kMid);
}

void colorSchemen::Start() {
  mc* ball = mc::Instance();
  const int L = Base::currentLevel;
  // Level 10 uses scheme 10 % 9 = 1.
  const int k = ball && ball->gameId == GAME_MORE_COLORS ? rf::Random::Range(9, 12) : L % 9;
  ApplyScheme(k);
  mcCurrentMat = k < static_cast<int>(mcC.size()) ? mcC[static_cast<size_t>(k)] : nullptr;
}

void colorSchemen::SwitchColors() {
  ++shift;
  ApplyScheme((Base::currentLevel + shift) % 9);
}

void colorSchemen::GlowOn() {
  if (isGlowing) return;
  isGlowing = true;
  SwitchColors(mcRef, mcRefSuper);
  SetTrailFromBall();
}

void colorSchemen::GlowOff() {
  if (!isGlowing) return;
  isGlowing = false;
  SwitchColors(mcRef, mcCurrentMat);
  SetTrailFromBall();
}

void colorSchemen::SwitchSpotColor() {
  const int r = rf::Random::Range(0, 100);
  if (!spot || !mcRefColored) return;
  // 0 to 32 gives the specular colour, 33 to 65 the middle one, the rest the main one.
  spot->color = mcRefColored->GetColor(r <= 32 ? kSpec : r <= 65 ? kMid : kMain);
}

// Skins 0 and 11 both use entry 0 and skin 12 uses entry 1. Skins 1 to 10 give a negative index,
// which is logged and leaves the sprite as it was.
void colorSchemen::SwitchSpot() {
  SkinManager* skins = SkinManager::Instance();
  const int s = skins ? skins->currentSkinPlatform : 0;
  // In 64 bits: a stored skin number may be anything, INT_MIN included.
  const int64_t i = s == 0 ? 0 : int64_t{s} - 11;
  if (!spot) return;
  if (i < 0 || i >= static_cast<int64_t>(spotMaterials.size())) {
    rf::Debug::LogError("No spot sprite for splash skin " + std::to_string(s));
    return;
  }
  spot->sprite = spotMaterials[static_cast<size_t>(i)];
}

void TextureChanger::Start() {
  if (mat) mat->SetTexture("_Texture", texturte);
}
