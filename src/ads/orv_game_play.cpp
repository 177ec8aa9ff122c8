/*
 * Builds a button panel each frame and hands it over as plain data. Update smooths the frame time
 * and stores BuildFrame's result; positions are fractions of the screen, so the layout follows a
 * size change by the next frame. Each button carries an action that calls the wrapper's static
 * methods or loads a scene.
 */
#include "ads/orv_game_play.h"

#include <fmt/format.h>

#include "ads/orv_mediation_wrapper.h"
#include "sandbox/ads_sdk/ad_position.h"

void Orv_GamePlay::Update() {
  // Moves a tenth of the way to the newest frame time. Starting at 0 with 0.02 s frames it gives
  // 0.002, then 0.0038, so the fps figure starts high and settles.
  deltaTime += (rf::Time::unscaledDeltaTime - deltaTime) * 0.1f;
  frame = BuildFrame();
}

rf::DevPanelState Orv_GamePlay::BuildFrame() const {
  using W = Orv_MediationWrapper;
  const float sw = static_cast<float>(rf::Screen::Width());
  const float sh = static_cast<float>(rf::Screen::Height());
  rf::DevPanelState f;
  f.labelFontSize = sh * 0.06f;
  f.lowerRightLines.push_back(fmt::format("{:.0f} fps", deltaTime > 0 ? 1.0f / deltaTime : 0.0f));
  // Left edges: with a width of 0.35 the columns span 0.10 to 0.45 and 0.55 to 0.90.
  const float columns[] = {0.10f, 0.55f};
  const float rows[] = {0.05f, 0.225f, 0.40f, 0.575f, 0.75f};
  struct Entry {
    int column, row;
    const char* caption;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {0, 0, "Request\nBanner", [] { W::LoadBanner(rf::ads::AdPosition::Bottom, true, std::nullopt); }},
      {0, 1, "Destroy\nBanner", [] { W::DestroyBanner(); }},
      {0, 2, "Request\nInterstitial", [] { W::LoadInterstitial(true); }},
      {0, 3, "Show\nInterstitial", [] { W::ShowInterstitial([] {}); }},
      {0, 4, "Destroy\nInterstitial", [] { W::DestroyInterstitial(); }},
      {1, 0, "Request\nRewarded Ad", [] { W::LoadReward(true); }},
      {1, 1, "Show\nRewarded Ad", [] { W::ShowReward([] {}, [] {}); }},
      {1, 2, "To\nMainScene", [] { rf::SceneManager::LoadScene("MainScene"); }},
      {1, 3, "Show\nBanner", [] { W::ShowBanner(rf::ads::AdPosition::Bottom, std::nullopt); }},
      {1, 4, "Hide\nBanner", [] { W::HideBanner(); }},
  };
  for (const Entry& e : entries)
    f.buttons.push_back({e.caption, sw * columns[e.column], sh * rows[e.row], sw * 0.35f, sh * 0.15f,
                         sw * 0.035f, rf::Color(1, 1, 1), e.action});
  f.outputMessage = outputMessage;
  f.outputX = sw * 0.55f;
  f.outputY = sh * 0.925f;
  f.outputWidth = sw * 0.35f;
  f.outputHeight = sh * 0.05f;
  return f;
}
