// Data models the renderer, sound and widgets read: the behaviour game code relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/color.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/particle_system.h"
#include "platform/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/world.h"

namespace rf {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The first call of material() gives the renderer a copy of its own and puts it into
// sharedMaterial, so later calls return the same object. Until then the renderer draws the asset
// it shares with others. The test changes each side in turn and checks that the other does not
// follow.
TEST(MaterialTest, InstanceIsPerRendererAndSharedStaysShared) {
  World world;
  auto shared = std::make_shared<Material>("platform");
  shared->SetColor("_ColorMain", kRed);
  auto* a = world.Create("a")->AddComponent<MeshRenderer>();
  auto* b = world.Create("b")->AddComponent<MeshRenderer>();
  a->sharedMaterial = shared;
  b->sharedMaterial = shared;

  std::shared_ptr<Material> instance = a->material();
  instance->SetColor("_ColorMain", kBlue);
  EXPECT_NE(instance, shared);
  EXPECT_EQ(instance->name, "platform (Instance)");
  EXPECT_EQ(a->sharedMaterial, instance);  // the renderer now draws its instance
  EXPECT_EQ(a->material(), instance);      // made once
  EXPECT_EQ(shared->GetColor("_ColorMain"), kRed);
  EXPECT_EQ(b->sharedMaterial, shared);

  // Changing the shared asset reaches every renderer still on it, not the instance.
  shared->SetColor("_ColorMain", Colors::green);
  EXPECT_EQ(b->sharedMaterial->GetColor("_ColorMain"), Colors::green);
  EXPECT_EQ(a->material()->GetColor("_ColorMain"), kBlue);

  // Assigning a material replaces the instance; the next material() instances the new one.
  a->sharedMaterial = shared;
  EXPECT_FALSE(a->HasInstanceMaterial());
  // The old instance is still held by the test, so the new one cannot have been given its address
  // and the comparison is reliable.
  EXPECT_NE(a->material(), instance);
}

TEST(MaterialTest, PropertiesAndShaderRegistry) {
  Material m("column");
  EXPECT_FALSE(m.HasProperty("_Texture"));
  m.SetTexture("_Texture", "wood");
  EXPECT_TRUE(m.HasProperty("_Texture"));
  EXPECT_EQ(m.GetTexture("_Texture"), "wood");
  {
    LogCapture log;
    // Reading a colour that was never set gives the default Color and logs one line.
    EXPECT_EQ(m.GetColor("_MidColor"), Color());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  const Shader* plain = Shader::Register("CustomMaterial");
  // Registering a name again returns the same pointer, so a shader found earlier stays the one in
  // use.
  EXPECT_EQ(Shader::Register("CustomMaterial"), plain);
  EXPECT_EQ(Shader::Find("CustomMaterial"), plain);
  LogCapture log;
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
}

TEST(MaterialTest, InstantiateSharesMaterialAndCopiesButtonState) {
  World world;
  auto shared = std::make_shared<Material>("ball");
  // The template is a plain local object that the world did not create; only the copy made from it
  // belongs to the world.
  GameObject tmpl("piece");
  tmpl.AddComponent<MeshRenderer>()->sharedMaterial = shared;
  tmpl.AddComponent<Button>()->interactable = false;

  GameObject* copy = world.Instantiate(tmpl);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial, shared);
  EXPECT_FALSE(copy->GetComponent<Button>()->interactable);

  // A copy of a renderer that owns an instance must not write into the original's instance.
  GameObject* original = world.Create("live");
  auto* renderer = original->AddComponent<MeshRenderer>();
  renderer->sharedMaterial = shared;
  std::shared_ptr<Material> originalInstance = renderer->material();
  originalInstance->SetColor("_ColorMain", kRed);
  auto* copied = world.Instantiate(*original)->GetComponent<MeshRenderer>();
  // The copy starts on the very object the original draws with, but without owning it. Its first
  // material() call must therefore make another instance; if ownership were copied as well, the
  // blue below would overwrite the original's red.
  EXPECT_EQ(copied->sharedMaterial, originalInstance);
  copied->material()->SetColor("_ColorMain", kBlue);
  EXPECT_NE(copied->material(), originalInstance);
  EXPECT_EQ(originalInstance->GetColor("_ColorMain"), kRed);
}

TEST(ColorTest, HsvRoundTripAndKnownHues) {
  // The greys, white and black matter most here: with equal channels the usual hue formula would
  // divide by zero, and for black the saturation formula would too.
  const Color samples[] = {{1, 0, 0},          {0, 1, 0},          {0, 0, 1},          {1, 1, 1},   {0, 0, 0},
                           {0.5f, 0.5f, 0.5f}, {0.2f, 0.7f, 0.4f}, {0.9f, 0.1f, 0.6f}, {1, 0.5f, 0}};
  for (const Color& c : samples) {
    SCOPED_TRACE(ToHtmlStringRGB(c));
    const Hsv hsv = RGBToHSV(c);
    EXPECT_GE(hsv.h, 0.0f);
    // The upper end is excluded, so red has the single hue 0 and is not also reported as 1.
    EXPECT_LT(hsv.h, 1.0f);
    EXPECT_TRUE(ApproxEqual(HSVToRGB(hsv), c, 1e-5f));
  }
  // Hue is a fraction of the colour circle: green at 120 of 360 degrees is 1/3, blue at 240 is 2/3
  // and magenta at 300 is 5/6.
  EXPECT_NEAR(RGBToHSV({0, 1, 0}).h, 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(RGBToHSV({0, 0, 1}).h, 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(RGBToHSV({1, 0, 1}).h, 5.0f / 6.0f, 1e-6f);
  // Hue wraps; value 0.7 darker as the column fade asks for it.
  EXPECT_EQ(HSVToRGB(1.0f, 1, 1), kRed);
  const Hsv dark = RGBToHSV({0.8f, 0.4f, 0.2f});
  // The value is the largest channel, 0.8, and drops to 0.1. Hue and saturation stay, so each
  // channel shrinks to an eighth: 0.8 to 0.1, 0.4 to 0.05 and 0.2 to 0.025.
  EXPECT_EQ(HSVToRGB(dark.h, dark.s, dark.v - 0.7f), Color(0.1f, 0.05f, 0.025f, 1));
  EXPECT_EQ(Lerp(Colors::black, Colors::white, 2.0f), Colors::white);  // t clamped
}

TEST(ColorTest, ParseHtmlColorAndStripTags) {
  EXPECT_EQ(ParseHtmlColor("#ff8000"), Color(1, 128.0f / 255, 0, 1));
  // The last two of eight digits are the alpha: hexadecimal 80 is 128, so 128/255. With six
  // digits, as above, the alpha is 1.
  EXPECT_EQ(ParseHtmlColor("#FFFFFF80"), Color(1, 1, 1, 128.0f / 255));
  // Five, seven and nine digits are refused, and so are a missing # and letters beyond f.
  for (const char* bad : {"", "#", "ff8000", "#ff800", "#ff80000", "#gg0000", "#ff0000ff0"})
    EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;

  struct Case {
    const char* in;
    const char* out;
  };
  // A closing tag is removed only together with an opening tag that was removed. In the second
  // case both closing tags have such a partner and go; in the third the opening tag stays as text,
  // so its closing tag must stay as well.
  const Case cases[] = {
      {"<color=#ffffffff>TAP</color> to play", "TAP to play"},
      {"a<color=#102030>b<color=#ffffffff>c</color>d</color>e", "abcde"},
      {"<color=red>x</color>", "<color=red>x</color>"},  // not a hex colour: drawn as text
      {"x</color>", "x</color>"},                        // nothing open
      {"<color=#ffffff", "<color=#ffffff"},
      {"1 < 2 > 0", "1 < 2 > 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichTextColorTags(c.in), c.out) << c.in;
}

TEST(ImageTest, FillAmountIsClamped) {
  struct Case {
    float in, out;
  };
  // NaN is listed because it fails every comparison, so a clamp written with plain comparisons
  // could let it through. It has to come out as 0, while infinity is clamped to 1 like any large
  // value.
  const Case cases[] = {{-0.5f, 0},
                        {0, 0},
                        {0.25f, 0.25f},
                        {1, 1},
                        {3, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 1}};
  Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

TEST(ButtonTest, ClickRunsListenersOnlyWhenClickable) {
  World world;
  GameObject* go = world.Create("button");
  auto* button = go->AddComponent<Button>();
  std::vector<int> calls;
  button->onClick.AddListener([&] { calls.push_back(1); });
  button->onClick.AddListener([&] {
    calls.push_back(2);
    button->onClick.AddListener([&] { calls.push_back(3); });  // from the next click on
  });

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  // Each of the three conditions that block a click is undone before the next is set, so each is
  // shown to be enough by itself.
  calls.clear();
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  button->interactable = true;
  go->SetActive(false);
  EXPECT_FALSE(button->Click());
  go->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);
  EXPECT_TRUE(calls.empty());

  EXPECT_TRUE(button->Click());
  // There is a single 3 although its listener has now been added twice: the second was added
  // during this very click and would first run on the next.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  button->onClick.RemoveAllListeners();
  calls.clear();
  // The result tells whether the button could be clicked, not whether anything listened, so it is
  // true with no listeners left.
  EXPECT_TRUE(button->Click());
  EXPECT_TRUE(calls.empty());
}

TEST(ParticleSystemTest, StopsAfterDurationOfGameTime) {
  World world;
  auto* once = world.Create("splash")->AddComponent<ParticleSystem>();
  auto* looping = world.Create("glow")->AddComponent<ParticleSystem>();
  once->duration = 0.5f;
  looping->duration = 0.5f;
  looping->loop = true;
  once->Play();
  looping->Play();

  world.RunFrames(4, 0.1f);
  EXPECT_TRUE(once->isPlaying());
  // Four frames made 0.4 s, still within the 0.5 s duration, and three more make 0.7 s. Both
  // checks keep away from 0.5 itself, where rounding in the sum could decide the result.
  world.RunFrames(3, 0.1f);
  EXPECT_FALSE(once->isPlaying());
  // The end of playing does not remove the particles already there, so the two states are asked
  // for separately.
  EXPECT_TRUE(once->hasParticles());
  EXPECT_TRUE(looping->isPlaying());

  // Paused game time holds the effect.
  once->Play();
  Time::timeScale = 0;
  // These frames would add up to 1 s, twice the duration, if the effect did not follow the scaled
  // time.
  world.RunFrames(10, 0.1f);
  EXPECT_TRUE(once->isPlaying());
  // timeScale is static, so leaving it at 0 would also freeze the tests that run after this one.
  Time::timeScale = 1;
  EXPECT_EQ(once->playCount(), 2);

  // Hiding the object stops and clears it.
  once->gameObject()->SetActive(false);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->hasParticles());
}

TEST(AnimatorTest, RecordsStatesAndTriggers) {
  Animator anim;
  // No states are listed for this animator, so it accepts names without checking them.
  anim.Play("Base Layer.Splash");
  anim.Play("Base Layer.plus", 0, 0.0f);
  anim.SetTrigger("OPN");
  anim.SetTrigger("CD");
  anim.ResetTrigger("CD");
  anim.SetBool("open", true);
  EXPECT_EQ(anim.currentState(), "Base Layer.plus");
  EXPECT_EQ(anim.playedStates(), (std::vector<std::string>{"Base Layer.Splash", "Base Layer.plus"}));
  // The history keeps CD although it was reset: it records what was set, while IsTriggerSet tells
  // what is still pending.
  EXPECT_EQ(anim.triggerHistory(), (std::vector<std::string>{"OPN", "CD"}));
  EXPECT_TRUE(anim.IsTriggerSet("OPN"));
  EXPECT_FALSE(anim.IsTriggerSet("CD"));
  EXPECT_TRUE(anim.GetBool("open"));
  EXPECT_FALSE(anim.GetBool("never"));

  // With known states, an unknown one is refused and a bare name matches its layer path.
  Animator known;
  known.states = {"Base Layer.appear"};
  LogCapture log;
  known.Play("Base Layer.missing");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(known.currentState(), "");
  known.Play("appear");
  // The name is recorded as it was passed, not as the full path it matched, and the refused one
  // has left no entry.
  EXPECT_EQ(known.playedStates(), (std::vector<std::string>{"appear"}));
}

TEST(CameraTest, WorldToScreenRoundTrip) {
  World world;
  // Set here because the expected centre, 360 by 640, is half of this size.
  Screen::SetSize(720, 1280);
  GameObject* go = world.Create("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  go->transform.localPosition = {0, 10, -50};
  go->transform.SetLocalEulerAngles({33, 0, 0});
  EXPECT_EQ(Camera::main(), cam);

  // A point straight ahead lands in the middle of the screen at its distance.
  const glm::vec3 ahead = go->transform.position() + go->transform.forward() * 20.0f;
  const glm::vec3 mid = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(mid.x, 360, 1e-3);
  EXPECT_NEAR(mid.y, 640, 1e-3);
  EXPECT_NEAR(mid.z, 20, 1e-3);
  // Up and right in the world are up and right on the screen.
  const glm::vec3 upRight = cam->WorldToScreenPoint(ahead + go->transform.up() + go->transform.right());
  EXPECT_GT(upRight.x, 360);
  EXPECT_GT(upRight.y, 640);

  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    // The third number is the distance from the camera; without it a screen point would stand for
    // a whole line in the world. Going to the world and back must return all three numbers in
    // either projection.
    const glm::vec3 screen(100, 1000, 7);
    const glm::vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen));
    EXPECT_NEAR(back.x, screen.x, 1e-2) << ortho;
    EXPECT_NEAR(back.y, screen.y, 1e-2) << ortho;
    EXPECT_NEAR(back.z, screen.z, 1e-3) << ortho;
  }
}

}  // namespace
}  // namespace rf
