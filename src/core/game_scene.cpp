#include "core/game_scene.h"

#include "ads/ads_manager.h"
#include "ads/ads_scene_setup.h"
#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation_wrapper.h"
#include "challenges/challenge_content.h"
#include "challenges/challenge_list_screen.h"
#include "challenges/challenge_manager.h"
#include "challenges/challenge_map_scene.h"
#include "core/ab_test.h"
#include "core/base.h"
#include "core/color_schemen.h"
#include "core/main_camera.h"
#include "core/mc.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/rigidbody.h"
#include "platform/sprite_renderer.h"
#include "platform/text_resource.h"
#include "platform/ui/event_system.h"
#include "publisher/halcyra.h"
#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/remote_settings.h"
#include "screens/game_screens.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/ui.h"
#include "skins/shop_screens.h"
#include "skins/skin_achievement_manager.h"
#include "skins/skin_art.h"
#include "skins/skin_manager.h"
#include "skins/splash_mark.h"

namespace {

glm::quat Yaw(float degrees) {
  return rf::AngleAxis(degrees, {0, 1, 0});
}

std::shared_ptr<rf::Material> MakeMaterial(std::string name, rf::Color main, rf::Color mid,
                                           rf::Color specular) {
  auto m = std::make_shared<rf::Material>();
  m->name = std::move(name);
  m->shader = rf::Shader::Register("Ringfall/Toon");
  m->SetColor("_ColorMain", main);
  m->SetColor("_MidColor", mid);
  m->SetColor("_SpecColor", specular);
  return m;
}

// The piece's shape in its own frame: centred on angle 0, so the piece object carries the turn.
rf::RingSector Centred(const rf::RingSector& s) {
  rf::RingSector c = s;
  const float span = s.SpanDeg();
  if (span >= 360.0f) {
    c.startDeg = 0;
    c.endDeg = 360;
  } else {
    c.startDeg = rf::NormalizeDeg(-span * 0.5f);
    c.endDeg = span * 0.5f;
  }
  return c;
}

class Builder {
 public:
  explicit Builder(GameAssets& a) : assets(a) {}
  GameAssets& assets;

  std::shared_ptr<rf::Material> MaterialFor(rf::PieceKind kind) const {
    switch (kind) {
      case rf::PieceKind::Fail:
        return assets.badassRef;
      case rf::PieceKind::Finish:
        return assets.finishRef;
      case rf::PieceKind::Safe:
        break;
    }
    return assets.platformRef;
  }

  void AddPiece(rf::GameObject& layer, const rf::PieceContent& piece, int index) {
    rf::GameObject* go = layer.CreateChild("piece" + std::to_string(index));
    AddPieceComponents(*go, piece);
  }

  void AddPieceComponents(rf::GameObject& go, const rf::PieceContent& piece) {
    if (!piece.tag.empty()) go.tag = piece.tag;
    const bool full = piece.shape.SpanDeg() >= 360.0f;
    go.transform.localRotation = full ? glm::quat(1, 0, 0, 0) : Yaw(piece.shape.MidDeg());
    const rf::RingSector shape = Centred(piece.shape);
    go.AddComponent<rf::MeshFilter>()->mesh = assets.SectorMesh(shape);
    go.AddComponent<rf::MeshRenderer>()->sharedMaterial = MaterialFor(piece.kind);
    go.AddComponent<rf::RingSectorCollider>()->sector = shape;
  }

  std::unique_ptr<rf::GameObject> Layer(const rf::LayerContent& layer) {
    auto go = std::make_unique<rf::GameObject>(layer.name);
    for (size_t i = 0; i < layer.pieces.size(); ++i) AddPiece(*go, layer.pieces[i], static_cast<int>(i));
    return go;
  }

  std::unique_ptr<rf::GameObject> Boost() {
    const rf::BoostContent& b = assets.tower.objects.boost;
    auto go = std::make_unique<rf::GameObject>("boost");
    go->tag = b.tag;
    auto* trigger = go->AddComponent<rf::SphereCollider>();
    trigger->isTrigger = true;
    trigger->center = b.offset;
    trigger->radius = b.radius;
    rf::GameObject* visual = go->CreateChild("visual");
    visual->transform.localPosition = b.offset;
    return go;
  }

  // Coin: a trigger tagged "CN"; child 0 its visual, child 1 its collect effect.
  void FillCoin(rf::GameObject& go) {
    const rf::CoinContent& c = assets.tower.objects.coin;
    go.tag = c.tag;
    auto* trigger = go.AddComponent<rf::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = c.radius;
    go.CreateChild(c.visual.empty() ? "visual" : c.visual);
    go.CreateChild(c.collectEffect.empty() ? "collect" : c.collectEffect)->AddComponent<rf::ParticleSystem>();
  }

  std::unique_ptr<rf::GameObject> Coin() {
    auto go = std::make_unique<rf::GameObject>("coin");
    FillCoin(*go);
    return go;
  }

  std::unique_ptr<rf::GameObject> CoinSet() {
    auto go = std::make_unique<rf::GameObject>("coinSet");
    for (const glm::vec3& p : assets.tower.objects.finishCoinSet.coins) {
      rf::GameObject* coin = go->CreateChild("coin");
      coin->transform.localPosition = p;
      FillCoin(*coin);
    }
    return go;
  }

  void FillWholeTower(rf::GameObject& tower, const rf::WholeTowerContent& content) {
    rf::GameObject* go = &tower;
    for (const rf::TowerChildContent& child : content.children) {
      rf::GameObject* c = nullptr;
      if (child.type == rf::TowerChildContent::Type::Boost) {
        c = go->CreateChild("boost");
        c->tag = "Boost";
        auto* trigger = c->AddComponent<rf::SphereCollider>();
        trigger->isTrigger = true;
        trigger->center = assets.tower.objects.boost.offset;
        trigger->radius = assets.tower.objects.boost.radius;
      } else {
        c = go->CreateChild(child.layer.name);
        for (size_t i = 0; i < child.layer.pieces.size(); ++i)
          AddPiece(*c, child.layer.pieces[i], static_cast<int>(i));
      }
      c->transform.localPosition = {0, child.layer.y, 0};
      c->transform.localRotation = Yaw(child.layer.angleDeg);
    }
  }
};

// Template names in the world's resources.
std::string GroupResource(std::string_view group, const std::string& name) {
  return "tower/" + std::string(group) + "/" + name;
}

void AddTemplates(rf::World& world, GameAssets& assets) {
  Builder b(assets);
  for (std::string_view group : rf::TowerGroupNames()) {
    for (const rf::LayerContent& layer : *assets.tower.Group(group)) {
      auto t = b.Layer(layer);
      t->name = std::string(group) + "/" + layer.name;
      world.AddResource(GroupResource(group, layer.name), std::move(t));
    }
  }
  auto finish = b.Layer(assets.tower.objects.finish);
  finish->name = "finish";
  world.AddResource("tower/finish", std::move(finish));
  auto revive = b.Layer(assets.tower.objects.reviveBlock);
  revive->name = "reviveBlock";
  world.AddResource("tower/reviveBlock", std::move(revive));
  world.AddResource("tower/boost", b.Boost());
  world.AddResource("tower/coin", b.Coin());
  world.AddResource("tower/coinSet", b.CoinSet());
  // The splash mark: placed at a thousandth of its size, so its picture sits on a child that
  // makes up for it and lies flat on the platform.
  auto decal = std::make_unique<rf::GameObject>("decal");
  rf::GameObject* markPicture = decal->CreateChild("mark");
  markPicture->transform.localScale = glm::vec3(SplashMark::kSize * 1000.0f);
  markPicture->AddComponent<rf::SpriteRenderer>()->sprite = SkinArt::SplashSprite(0);
  markPicture->AddComponent<SplashMark>();
  world.AddResource("fx/decal", std::move(decal));
  auto pickup = std::make_unique<rf::GameObject>("psPickup");
  pickup->AddComponent<rf::ParticleSystem>()->playOnAwake = true;
  world.AddResource("fx/pickup", std::move(pickup));
  // The tutorial and task towers (about a megabyte of objects together) are built when a level
  // first plays one: most runs play none of them. The assets outlive the world.
  const auto wholeTower = [&world, &assets](std::string name, const rf::WholeTowerContent& content) {
    world.AddResourceBuiltOnUse(
        std::move(name), std::make_unique<rf::GameObject>(content.name),
        [&assets, &content](rf::GameObject& shell) { Builder(assets).FillWholeTower(shell, content); });
  };
  for (size_t i = 0; i < assets.tower.tutorials.size(); ++i)
    wholeTower("tower/tutorial/" + std::to_string(i), assets.tower.tutorials[i]);
  for (size_t i = 0; i < assets.tower.tasks.size(); ++i)
    wholeTower("tower/task/" + std::to_string(i), assets.tower.tasks[i].tower);
}

std::vector<rf::Ref<rf::GameObject>> GroupRefs(rf::World& world, const GameAssets& assets,
                                               std::string_view group) {
  std::vector<rf::Ref<rf::GameObject>> out;
  for (const rf::LayerContent& layer : *assets.tower.Group(group))
    out.emplace_back(world.LoadResource(GroupResource(group, layer.name)));
  return out;
}

// The tower's layer templates by group, and the tutorial and task towers, looked up by name once
// when the game is installed (they live as long as the world), not at every scene load.
struct TowerTemplates {
  std::vector<std::vector<rf::Ref<rf::GameObject>>> groups;  // in the order of the group names
  std::vector<rf::Ref<rf::GameObject>> tutorials, tasks;
};

TowerTemplates FindTowerTemplates(rf::World& world, const GameAssets& assets) {
  TowerTemplates t;
  for (std::string_view group : rf::TowerGroupNames()) t.groups.push_back(GroupRefs(world, assets, group));
  for (size_t i = 0; i < assets.tower.tutorials.size(); ++i)
    t.tutorials.emplace_back(world.LoadResource("tower/tutorial/" + std::to_string(i)));
  for (size_t i = 0; i < assets.tower.tasks.size(); ++i)
    t.tasks.emplace_back(world.LoadResource("tower/task/" + std::to_string(i)));
  return t;
}

rf::ParticleSystem* Effect(rf::GameObject& parent, std::string name, bool active = true) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  auto* ps = go->AddComponent<rf::ParticleSystem>();
  go->SetActive(active);
  return ps;
}

rf::AudioSource* Sound(rf::GameObject& parent, std::string clip) {
  auto* source = parent.CreateChild("sound_" + clip)->AddComponent<rf::AudioSource>();
  source->clip = std::move(clip);
  return source;
}

// The ball's effects, sounds, spot and animation, and its templates.
void AddBallParts(rf::World& world, GameAssets& assets, rf::GameObject& ball, mc& controller) {
  rf::GameObject& model = *ball.transform.GetChild(0)->gameObject();
  controller.ballModel = &model;
  controller.anim = model.AddComponent<rf::Animator>();
  controller.mat = ball.GetComponent<rf::SphereCollider>()->sharedMaterial;
  controller.mcMat = assets.mcRef;
  controller.decal = {world.LoadResource("fx/decal")};
  controller.psPickup = world.LoadResource("fx/pickup");
  controller.psSplash = Effect(ball, "psSplash");
  controller.psGlow = Effect(ball, "psGlow", false);
  controller.extraSplash = Effect(ball, "extraSplash");
  controller.psBurn = Effect(ball, "psBurn", false);
  controller.psBurn1 = Effect(ball, "psBurn1", false);
  controller.extraSplashRecord = Effect(ball, "extraSplashRecord");
  controller.extraSplashDeath = Effect(ball, "extraSplashDeath");
  controller.pass = Sound(ball, "pass");
  controller.splash = Sound(ball, "splash");
  controller.death = Sound(ball, "death");
  controller.finishAnimPrefab = world.LoadResource("tower/finish");
  rf::GameObject* spot = ball.CreateChild("spot");
  spot->transform.localPosition = {0, -0.5f, 0};
  auto* sprite = spot->AddComponent<rf::SpriteRenderer>();
  sprite->sprite = SkinArt::SplashSprite(0);
  sprite->sortingOrder = 1;
  // Air drag grows down the tower, so deep falls get no faster than the camera follows well.
  controller.startDrag = 0.5f;
  controller.finalDrag = 1.0f;
}

// Start order of the game scene (tests/core/start_order_test.cpp holds it to this):
//  Load: creation steps in execution order, then creation order. The event system (-2000), then the
//    ball (`mc`, -1000): its Awake asks for `AdsManager`, whose creation steps run there and then,
//    reads the publisher's cohort from the store (no waiting) and may open the challenge map. Then
//    the rest as built below; `UI` asks the publisher for consent applicability (answered at a
//    later drain, to a safe reference); `SocialManage` starts the social SDK's initialisation.
//  Frame 1, starts in the order of creation: `AdsManager` first (its banner preload waits for the
//    wrapper's caches), the ball, the screens and managers, then the advertising objects: the
//    wrapper initialises the ads SDK and registers the caches; the policy reads its stored
//    settings and subscribes to remote settings (the first subscription starts the fetch on a
//    worker, so no answer can be missed); the analytics setup starts the dependency check on a
//    worker; the event controller records a first start's install date, and otherwise waits for
//    the social SDK before the install-age events. The main-thread drain then completes the social SDK's
//    initialisation and the consent answer.
//  Frame 2: the banner preload and the install-age events run. Remote settings and the analytics
//    flag land whenever their workers answer (the drain after the fetch; `init` at once).
//  0.2 s: `AdsManager` shows the banner at the bottom.
void BuildGameScene(rf::World& world, GameAssets& assets, const TowerTemplates& templates,
                    const GameOptions& options) {
  const rf::TowerContent& content = assets.tower;
  Builder b(assets);

  // The ball.
  rf::GameObject* ball = world.Create("Ball");
  ball->transform.SetPosition({0, BallStartHeight(assets), -content.ball.pathRadius});
  ball->transform.localScale = glm::vec3(1.816f);
  auto* ballController = ball->AddComponent<mc>();
  auto* body = ball->AddComponent<rf::Rigidbody>();
  body->useGravity = true;
  // The ball moves only on its vertical line; the tower turns under it.
  body->constraints = rf::kFreezePositionX | rf::kFreezePositionZ | rf::kFreezeRotation;
  auto* ballCollider = ball->AddComponent<rf::SphereCollider>();
  ballCollider->radius = content.ball.radius / 1.816f;
  ballCollider->sharedMaterial = std::make_shared<rf::PhysicMaterial>();
  // The model spins; its children are the ball skins, one shown at a time (the skin manager's).
  rf::GameObject* model = ball->CreateChild("model");
  std::vector<rf::Ref<rf::GameObject>> ballSkins;
  for (int i = 0; i <= static_cast<int>(assets.ballSkinMats.size()); ++i) {
    rf::GameObject* skin = model->CreateChild("skin" + std::to_string(i));
    skin->AddComponent<rf::MeshFilter>()->mesh = assets.ballMesh;
    skin->AddComponent<rf::MeshRenderer>()->sharedMaterial =
        i == 0 ? assets.mcRef : assets.ballSkinMats[static_cast<size_t>(i - 1)];
    skin->SetActive(i == 0);
    ballSkins.emplace_back(skin);
  }
  AddBallParts(world, assets, *ball, *ballController);

  // The tower.
  rf::GameObject* tower = world.Create("Tower");
  auto* base = tower->AddComponent<Base>();
  base->currentYOffset = content.settings.currentYOffset;
  base->rotateSpeed = content.settings.rotateSpeed;
  base->minSwipeDistX = content.settings.minSwipeDistX;
  base->maxRotSpeed = content.settings.maxRotSpeed;
  base->beginCount = content.beginCount;
  base->easyCount = content.easyCount;
  base->midCount = content.midCount;
  base->hardCount = content.hardCount;
  // The layer templates of each tower group, in the order of the group names.
  std::vector<rf::Ref<rf::GameObject>>* const groups[] = {
      &base->begin,       &base->easy,       &base->mid,       &base->hard,
      &base->beginAdd,    &base->easyAdd,    &base->midAdd,    &base->hardAdd,
      &base->beginAddnew, &base->easyAddnew, &base->midAddnew, &base->hardAddnew};
  const auto& names = rf::TowerGroupNames();
  RF_ASSERT(names.size() == std::size(groups), "one field of Base per tower group");
  RF_ASSERT(templates.groups.size() == names.size(), "templates found for every tower group");
  for (size_t i = 0; i < names.size(); ++i) *groups[i] = templates.groups[i];
  base->finish = world.LoadResource("tower/finish");
  base->reviveBlock = world.LoadResource("tower/reviveBlock");
  base->boost = world.LoadResource("tower/boost");
  base->coin = world.LoadResource("tower/coin");
  base->finishCoinSet = world.LoadResource("tower/coinSet");
  base->tutorialLevels.insert(base->tutorialLevels.end(), templates.tutorials.begin(),
                              templates.tutorials.end());
  base->levels.insert(base->levels.end(), templates.tasks.begin(), templates.tasks.end());
  base->roundedHalfPlatformMesh = assets.roundedHalfPlatformMesh;
  base->roundedQuarterPlatformMesh = assets.roundedQuarterPlatformMesh;

  // The starting platform: pieces 0 to 2, the coin holder as child 3, then the other pieces.
  const rf::StartingPlatformContent& sp = content.objects.startingPlatform;
  rf::GameObject* start = tower->CreateChild("startPlatform");
  start->transform.localPosition = {0, sp.y, 0};
  for (size_t i = 0; i < sp.pieces.size(); ++i) {
    if (static_cast<int>(i) == rf::StartingPlatformContent::kCoinHolderChildIndex) {
      rf::GameObject* holder = start->CreateChild("coinHolder");
      holder->transform.localPosition = sp.coinHolder.position;
      holder->CreateChild("coinPoint")->transform.localPosition = sp.coinHolder.coinPoint;
      holder->SetActive(sp.coinHolder.active);
    }
    b.AddPiece(*start, sp.pieces[i], static_cast<int>(i));
  }
  base->platforms.emplace_back(start);

  rf::GameObject* column = tower->CreateChild("mainBranch");
  column->AddComponent<rf::MeshFilter>()->mesh = assets.columnMesh;
  column->AddComponent<rf::MeshRenderer>()->sharedMaterial = assets.baseCylinderRef;
  base->mainBranch = column;

  const rf::NewRecordMarkerContent& nr = content.objects.newRecordMarker;
  rf::GameObject* marker = tower->CreateChild("newRecordMarker");
  rf::PieceContent ring;
  ring.shape = nr.shape;
  ring.shape.startDeg = 0;
  ring.shape.endDeg = 360;
  marker->AddComponent<rf::MeshFilter>()->mesh = assets.SectorMesh(ring.shape);
  marker->AddComponent<rf::MeshRenderer>()->sharedMaterial = assets.finishRef;
  marker->SetActive(nr.active);
  base->newRecordMarker = marker;

  rf::GameObject* confetti = world.Create("pdEffectsContainer");
  for (int i = 0; i < content.objects.confettiEffects; ++i) {
    rf::GameObject* fx = confetti->CreateChild("confetti" + std::to_string(i));
    fx->AddComponent<rf::ParticleSystem>()->playOnAwake = true;
    fx->SetActive(false);
  }
  base->pdEffectsContainer = confetti;

  // The camera.
  rf::GameObject* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<rf::Camera>();
  auto* cam = cameraObject->AddComponent<MainCamera>();
  cam->mc = ball;
  // Above and in front of the ball, looking down onto the next layers so their gaps and dangerous
  // pieces show well ahead; the same tilt the task physics give the camera.
  cam->Yoffset = 30;
  cameraObject->transform.SetPosition({0, BallStartHeight(assets) + cam->Yoffset, -50});
  cameraObject->transform.localRotation = rf::EulerDegrees(33, 0, 0);

  // Colours, skins and the screens.
  rf::GameObject* colors = world.Create("ColorScheme");
  auto* scheme = colors->AddComponent<colorSchemen>();
  const rf::ColorSchemesContent& cs = assets.colors;
  scheme->mcRef = assets.mcRef;
  scheme->platformRef = assets.platformRef;
  scheme->baseCylinderRef = assets.baseCylinderRef;
  scheme->badassRef = assets.badassRef;
  scheme->backgroundRef = assets.backgroundRef;
  scheme->mcRefSuper = cs.mcRefSuper;
  scheme->mcRefColored = cs.mcRefColored;
  scheme->mcRefTransp = cs.mcRefTransp;
  scheme->trailRef = cs.trailRef;
  scheme->trailGlobal = cs.trailGlobal;
  scheme->mcC = cs.schemes[0];
  scheme->platform = cs.schemes[1];
  scheme->baseCylinder = cs.schemes[2];
  scheme->badass = cs.schemes[3];
  scheme->background = cs.schemes[4];
  scheme->spot = ball->GetComponentInChildren<rf::SpriteRenderer>(true);
  scheme->spotMaterials.clear();
  for (int i = 0; i < SkinArt::kSplashSprites; ++i) scheme->spotMaterials.push_back(SkinArt::SplashSprite(i));
  ballController->colorSchemen = scheme;

  rf::GameObject* skins = world.Create("SkinManager");
  auto* skinManager = skins->AddComponent<SkinManager>();
  skinManager->skins = ballSkins;
  skinManager->platformMat = assets.platformRef;
  skinManager->columnMat = assets.baseCylinderRef;
  for (int i = 0; i < SkinArt::kColumnTextures; ++i)
    skinManager->textures.push_back(SkinArt::ColumnTexture(i));
  world.Create("SkinAchievementManager")->AddComponent<SkinAchievementManager>();

  BuildGameScreens(world, *ballController);
  for (UI* ui : world.FindObjectsOfType<UI>()) BuildShopScreens(world, *ui, assets.shop);
  if (UI* ui = ballController->canvas ? ballController->canvas->GetComponent<UI>() : nullptr;
      ui && ui->ChallengesUI)
    BuildChallengeList(*ui->ChallengesUI);

  // Variant content and the A/B test manager.
  rf::GameObject* abContent = world.Create("ABTestContent");
  auto* ab = abContent->AddComponent<ABTestContent>();
  rf::GameObject* bg = abContent->CreateChild("bgPicture");
  bg->SetActive(false);
  ab->bgPicture = bg;
  ab->newUiFont = "DejaVuSans-Bold";
  world.Create("ABTestManager")->AddComponent<ABTestManager>();
  world.Create("EventSystem")->AddComponent<rf::EventSystem>();
  if (options.ads) AddAdvertisingObjects(world, assets.ads);
}

}  // namespace

std::shared_ptr<rf::Mesh> GameAssets::SectorMesh(const rf::RingSector& centred) {
  const std::array<float, 4> key{centred.innerRadius, centred.outerRadius, centred.SpanDeg(),
                                 centred.thickness};
  auto it = meshes.find(key);
  if (it != meshes.end()) return it->second;
  const std::string name = rf::RingSectorMeshName(centred);
  auto mesh = std::make_shared<rf::Mesh>();
  mesh->name = name;
  mesh->vertexCount = rf::RingSectorVertexCount(centred);
  mesh->ringSector = centred;
  meshes.emplace(key, mesh);
  return mesh;
}

bool LoadGameAssets(const std::string& dataDir, GameAssets& assets, std::string& error) {
  if (!rf::LoadTowerContent(dataDir, assets.tower, error)) return false;
  // The string table is read by its manager on first use; a faulty one is logged, not fatal.
  rf::TextResources::RegisterFile(LocalizationManager::kResourceName, dataDir + "/localization.csv");
  // A malformed ads file is logged and gives safe values: the game runs without ads.
  assets.ads = LoadAdsFile(dataDir + "/ads.json");
  if (!rf::LoadColorSchemes(dataDir, rf::Shader::Register("Ringfall/Toon"), assets.colors, error))
    return false;
  if (!LoadChallengeCatalogue(dataDir, assets.challenges, error)) return false;
  // The column skins switch the column between these two.
  rf::Shader::Register("CustomMaterial");
  rf::Shader::Register("CustomMaterialNormal");
  // The skins' pictures (registered once per process, painted on first use), the ball skins' materials.
  SkinArt::Draw();
  assets.ballSkinMats.clear();
  for (int i = 1; i < SkinArt::kBallSkins; ++i) {
    auto m =
        MakeMaterial("ballSkin" + std::to_string(i), {1, 1, 1, 1}, {0.72f, 0.72f, 0.78f, 1}, {1, 1, 1, 1});
    m->shader = rf::Shader::Register("Ringfall/Skin");
    m->SetTexture("_Texture", SkinArt::BallTexture(i));
    assets.ballSkinMats.push_back(std::move(m));
  }
  if (!LoadShopContent(dataDir, static_cast<int>(assets.challenges.size()), assets.shop, error)) return false;
  assets.mcRef = MakeMaterial("mcRef", {1, 0.35f, 0.45f, 1}, {1, 0.6f, 0.65f, 1}, {1, 1, 1, 1});
  assets.platformRef =
      MakeMaterial("platformRef", {0.95f, 0.55f, 0.2f, 1}, {1, 0.7f, 0.35f, 1}, {1, 1, 1, 1});
  assets.badassRef =
      MakeMaterial("badassRef", {0.15f, 0.12f, 0.2f, 1}, {0.25f, 0.2f, 0.3f, 1}, {0.8f, 0.8f, 0.9f, 1});
  assets.finishRef = MakeMaterial("finishRef", {0.3f, 0.85f, 0.45f, 1}, {0.5f, 1, 0.6f, 1}, {1, 1, 1, 1});
  assets.baseCylinderRef =
      MakeMaterial("baseCylinderRef", {0.9f, 0.9f, 0.95f, 1}, {0.8f, 0.8f, 0.9f, 1}, {1, 1, 1, 1});
  assets.backgroundRef =
      MakeMaterial("backgroundRef", {0.2f, 0.3f, 0.5f, 1}, {0.3f, 0.45f, 0.7f, 1}, {1, 1, 1, 1});
  const rf::RingSector& ringShape = assets.tower.objects.finish.pieces.front().shape;
  rf::RingSector half{ringShape.innerRadius, ringShape.outerRadius, 270, 90, ringShape.thickness};
  rf::RingSector quarter{ringShape.innerRadius, ringShape.outerRadius, 315, 45, ringShape.thickness};
  assets.roundedHalfPlatformMesh =
      std::make_shared<rf::Mesh>(rf::Mesh{"rounded_half", rf::RingSectorVertexCount(half), half});
  assets.roundedQuarterPlatformMesh =
      std::make_shared<rf::Mesh>(rf::Mesh{"rounded_quarter", rf::RingSectorVertexCount(quarter), quarter});
  assets.columnMesh = std::make_shared<rf::Mesh>(rf::Mesh{"column", 0, std::nullopt});
  assets.ballMesh = std::make_shared<rf::Mesh>(rf::Mesh{"ball", 0, std::nullopt});
  return true;
}

float BallStartHeight(const GameAssets& assets) {
  const rf::TowerContent& t = assets.tower;
  return t.objects.startingPlatform.y + 10.0f + t.ball.radius;
}

void InstallGame(rf::World& world, GameAssets& assets, GameOptions options) {
  if (options.physics) rf::InstallPhysics(world);
  // A full-screen ad covers the game: a tap on it never reaches what lies under it.
  rf::Input::SetPointerCapture(
      [] { return rf::ads::AdDisplay::FullScreenShown() != rf::ads::FullScreenKind::None; });
  AddTemplates(world, assets);
  AddScreenTemplates(world);
  RegisterGameManagerTemplate<AdsManager>();
  RegisterGameManagerTemplate<ChallengeManager>()->tasks = assets.challenges;
  RegisterGameManagerTemplate<LocalizationManager>();
  TaskManager* tasks = RegisterGameManagerTemplate<TaskManager>();
  for (const rf::TaskContent& t : assets.tower.tasks)
    tasks->taskList.push_back({static_cast<TASK_TYPE>(t.taskType), t.value, t.description, false});
  InstallMapScene(world, {assets.ballMesh, assets.mcRef});
  world.RegisterScene(kGameSceneIndex, kGameSceneName,
                      [&assets, options, templates = FindTowerTemplates(world, assets)](rf::World& w) {
                        BuildGameScene(w, assets, templates, options);
                      });
}
