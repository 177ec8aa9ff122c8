/*
 * Rebuilds a scrolling button list as plain data each frame, on top of a smoothed frame time.
 * BuildFrame first derives the sizes from the screen, then limits the scroll position to them, and
 * then lays the rows out from that position, so the order of these steps matters. It writes the
 * layout fields of the component as it goes, unlike a pure query. The actions call the wrapper's
 * static methods or load the other scene.
 */
#include "ads/orv_main_menu.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/orv_mediation_wrapper.h"
#include "sandbox/ads_sdk/ad_position.h"

void Orv_MainMenu::Update() {
  // Each frame closes a tenth of the gap to the newest frame time, which steadies the fps figure;
  // unscaled time keeps it independent of the game's time scale.
  deltaTime += (rf::Time::unscaledDeltaTime - deltaTime) * 0.1f;
  frame = BuildFrame();
}

rf::DevPanelState Orv_MainMenu::BuildFrame() {
  using W = Orv_MediationWrapper;
  using rf::ads::AdSize;
  const int w = rf::Screen::Width();
  const int h = rf::Screen::Height();
  const float sw = static_cast<float>(w);
  const float sh = static_cast<float>(h);
  rf::DevPanelState f;
  f.labelFontSize = sh * 0.06f;
  // deltaTime is 0 until the first Update, so the division is guarded.
  f.lowerRightLines.push_back(fmt::format("{:.0f} fps", deltaTime > 0 ? 1.0f / deltaTime : 0.0f));
  // Headless there is one display, the screen itself.
  f.lowerRightLines.push_back(fmt::format("Screen {}-{}", w, h));
  f.lowerRightLines.push_back(fmt::format("ScreenRs {}-{}", w, h));
  f.lowerRightLines.push_back(fmt::format("DisplayS {}-{}", w, h));
  f.lowerRightLines.push_back(fmt::format("DisplayR {}-{}", w, h));

  buttonDimensions = sw * 0.5f;
  const float bh = sh * 0.15f;
  // The tighter of height and width decides. On 1080 x 1920 a button is 540 by 288, giving min(96,
  // 36) = 36; on 1920 x 1080 it is 960 by 162, giving min(54, 64) = 54.
  const float font = std::min(bh / 3.0f, buttonDimensions / 15.0f);
  scrollViewWidth = buttonDimensions + scrollBarWidth + buttonStylePaddingRight;
  scrollViewHeight = sh;
  scrollContentHeight = bh * 17.0f;
  // Limits the scroll to what lies beyond the view. With a height of 1000, rows are 150 and the
  // content 2550, so the position stays within 0 to 1550. The inner max keeps the upper bound from
  // dropping below 0, which clamp requires.
  scrollPosition = std::clamp(scrollPosition, 0.0f, std::max(0.0f, scrollContentHeight - scrollViewHeight));

  struct Entry {
    const char* caption;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {"Request Banner", [] { W::LoadBanner(rf::ads::AdPosition::Bottom, false, AdSize::Banner()); }},
      {"Show Banner", [] { W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::Banner()); }},
      {"Request\nSmart Banner",
       [] { W::LoadBanner(rf::ads::AdPosition::Bottom, false, AdSize::SmartBanner()); }},
      {"Show\nSmart Banner", [] { W::ShowBanner(rf::ads::AdPosition::Bottom, AdSize::SmartBanner()); }},
      {"Hide\nBanner", [] { W::HideBanner(); }},
      {"Destroy\nBanner", [] { W::DestroyBanner(); }},
      {"Load\nLoadingBanner",
       [] {
         W::LoadLoadingBanner(
             [] {
               // The slot is read once the load reports back. The queued log holds the banner by
               // shared pointer, so it outlives a destroy in between, and an empty slot logs
               // zeros.
               auto b = W::currentLoadingBanner.load();
               rf::MainThreadDispatcher::Enqueue([b] {
                 rf::Debug::Log(fmt::format("size of currentLoadingBanner {} {}", b ? b->getWidth() : 0,
                                            b ? b->getHeight() : 0));
               });
             },
             false, std::nullopt);
       }},
      {"Show\nLoading Banner", [] { W::ShowLoadingBanner(rf::ads::AdPosition::Center, AdSize::Banner()); }},
      {"Hide\nLoading Banner", [] { W::HideLoadingBanner(); }},
      {"Destroy\nLoading Banner", [] { W::DestroyLoadingBanner(); }},
      {"Request\nInterstitial", [] { W::LoadInterstitial(true); }},
      {"Show\nInterstitial", [] { W::ShowInterstitial([] {}); }},
      {"Destroy\nInterstitial", [] { W::DestroyInterstitial(); }},
      {"Request\nRewarded Ad", [] { W::LoadReward(true); }},
      {"Show\nRewarded Ad", [] { W::ShowReward([] {}, [] {}); }},
      {"To\nGameScene", [] { rf::SceneManager::LoadScene("GameScene"); }},
  };
  // Rows start above the view by the scrolled distance: scrolled 300 with rows of 150, the third
  // row sits at 0.
  float y = -scrollPosition;
  for (const Entry& e : entries) {
    f.buttons.push_back({e.caption, 0.0f, y, buttonDimensions, bh, font, rf::Color(1, 1, 1), e.action});
    y += bh;
  }
  f.outputMessage = outputMessage;
  f.outputX = sw * 0.55f;
  f.outputY = sh * 0.925f;
  f.outputWidth = sw * 0.5f;
  f.outputHeight = sh * 0.05f;
  f.scrolls = true;
  f.scrollWidth = scrollViewWidth;
  f.scrollHeight = scrollViewHeight;
  f.scrollPosition = scrollPosition;
  f.scrollContentHeight = scrollContentHeight;
  f.scrollBarWidth = scrollBarWidth;
  return f;
}
