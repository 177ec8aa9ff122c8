#include "platform/window/ad_overlay.h"

#include <gtest/gtest.h>

namespace rf::window {
namespace {

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

std::vector<std::string> Labels(const AdOverlayLayout& layout) {
  std::vector<std::string> out;
  for (const OverlayItem& item : layout.items)
    if (item.kind == OverlayItem::Kind::Label) out.push_back(item.text);
  return out;
}

TEST(AdOverlayLayoutTest, BannersSitAtTheirPositionCodes) {
  struct Case {
    int code;
    UiRect expected;  // on a 400 x 800 screen, a 320 x 50 strip
  };
  const Case cases[] = {
      {0, {{40, 750}, {360, 800}}}, {1, {{40, 0}, {360, 50}}},     {2, {{0, 750}, {320, 800}}},
      {3, {{80, 750}, {400, 800}}}, {4, {{0, 0}, {320, 50}}},      {5, {{80, 0}, {400, 50}}},
      {6, {{40, 375}, {360, 425}}}, {99, {{10, 730}, {330, 780}}},  // pixels: x 10, y 20 from top
  };
  for (const Case& c : cases) {
    AdBannerStrip strip;
    strip.positionCode = c.code;
    strip.x = 10;
    strip.y = 20;
    strip.widthPx = 320;
    strip.heightPx = 50;
    const UiRect r = BannerRect(strip, 400, 800);
    EXPECT_EQ(r.min, c.expected.min) << "code " << c.code;
    EXPECT_EQ(r.max, c.expected.max) << "code " << c.code;
  }
  // A smart banner spans the screen; a strip never outgrows it.
  AdBannerStrip wide;
  wide.widthPx = 0;
  wide.heightPx = 2000;
  const UiRect r = BannerRect(wide, 400, 800);
  EXPECT_EQ(r.min, glm::vec2(0, 0));
  EXPECT_EQ(r.max, glm::vec2(400, 800));
}

TEST(AdOverlayLayoutTest, BannerIsAFramedStripWithItsLabelAndNoHits) {
  AdOverlayState ads;
  ads.banners.push_back({});
  ads.banners.back().label = "Test banner 320x50";
  AdOverlayLayout layout;
  LayoutAdOverlay(ads, 400, 800, layout);
  ASSERT_EQ(layout.items.size(), 3u);
  EXPECT_TRUE(Inside(layout.items[1].rect, layout.items[0].rect));
  EXPECT_EQ(layout.items[2].text, "Test banner 320x50");
  EXPECT_EQ(layout.items[2].at, layout.items[0].rect.center());
  EXPECT_FALSE(layout.hits.cardShown);
}

TEST(AdOverlayLayoutTest, CardShowsTitleCountdownAndAHittableCloseControl) {
  AdOverlayState ads;
  ads.fullScreenShown = true;
  ads.fullScreenTitle = "Test rewarded video";
  ads.secondsLeft = 2.2f;
  AdOverlayLayout layout;
  LayoutAdOverlay(ads, 720, 1280, layout);
  EXPECT_EQ(Labels(layout),
            (std::vector<std::string>{"Test Ad", "Test rewarded video", "Closes in 3 s", "X"}));
  ASSERT_TRUE(layout.hits.cardShown);
  const UiRect screen{{0, 0}, {720, 1280}};
  EXPECT_EQ(layout.items[0].rect.min, screen.min);  // the dimmed game behind the card
  EXPECT_EQ(layout.items[0].rect.max, screen.max);
  const UiRect& card = layout.items[1].rect;
  EXPECT_GT(layout.hits.close.size().x, 0);
  EXPECT_TRUE(Inside(layout.hits.close, card));
  // The close control is drawn where it is hit, and its mark sits on it.
  bool drawn = false;
  for (const OverlayItem& item : layout.items)
    if (item.kind == OverlayItem::Kind::Rect && item.rect.min == layout.hits.close.min &&
        item.rect.max == layout.hits.close.max)
      drawn = true;
  EXPECT_TRUE(drawn);
  EXPECT_EQ(layout.items.back().at, layout.hits.close.center());

  // A card that cannot be closed yet, with no countdown and no title: no close control to hit.
  ads.closable = false;
  ads.secondsLeft = 0;
  ads.fullScreenTitle.clear();
  LayoutAdOverlay(ads, 720, 1280, layout);
  EXPECT_EQ(Labels(layout), (std::vector<std::string>{"Test Ad", "Test ad"}));
  EXPECT_TRUE(layout.hits.cardShown);
  EXPECT_EQ(layout.hits.close.size().x, 0);

  // Nothing shown: nothing drawn, nothing to hit (the storage is reused, not appended to).
  LayoutAdOverlay(AdOverlayState{}, 720, 1280, layout);
  EXPECT_TRUE(layout.items.empty());
  EXPECT_FALSE(layout.hits.cardShown);
}

}  // namespace
}  // namespace rf::window
