/*
 * Turns the state of the ads into a flat list of rectangles and labels in draw order, plus the
 * screen rectangle that takes the closing click. Banners go in first, so a full-screen card and
 * the dimming behind it cover them. Positions are in pixels with y growing upwards, so the top of
 * the screen is at the full height.
 */
#include "platform/window/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace rf::window {

namespace {

void AddRect(AdOverlayLayout& out, const UiRect& r, const Color& c) {
  OverlayItem& item = out.items.emplace_back();
  item.kind = OverlayItem::Kind::Rect;
  item.rect = r;
  item.color = c;
}

void AddLabel(AdOverlayLayout& out, std::string text, glm::vec2 at, float sizePx, const Color& c, bool bold) {
  OverlayItem& item = out.items.emplace_back();
  item.kind = OverlayItem::Kind::Label;
  item.text = std::move(text);
  item.at = at;
  item.sizePx = sizePx;
  item.color = c;
  item.anchor = TextAnchor::MiddleCenter;
  item.bold = bold;
}

}  // namespace

// The strip is cut to the screen size first, then placed. Codes 0, 1 and 6 keep the centred x from
// the start: a 320 pixel strip on a 1000 pixel screen begins at 340.
UiRect BannerRect(const AdBannerStrip& b, float width, float height) {
  const float w = b.widthPx > 0 ? std::min(b.widthPx, width) : width;
  const float h = std::min(b.heightPx, height);
  float x = (width - w) * 0.5f, y = 0;
  switch (b.positionCode) {
    case 0:  // top
      y = height - h;
      break;
    case 1:  // bottom
      y = 0;
      break;
    case 2:  // top left
      x = 0, y = height - h;
      break;
    case 3:  // top right
      x = width - w, y = height - h;
      break;
    case 4:  // bottom left
      x = 0, y = 0;
      break;
    case 5:  // bottom right
      x = width - w, y = 0;
      break;
    case 6:  // centre
      y = (height - h) * 0.5f;
      break;
    default:  // pixels from the top left
      // The given y counts down from the top to the strip's upper edge: on a height of 800, y 100
      // and a strip 50 high give a lower edge of 650.
      x = static_cast<float>(b.x), y = height - static_cast<float>(b.y) - h;
      break;
  }
  return {{x, y}, {x + w, y + h}};
}

void LayoutAdOverlay(const AdOverlayState& ads, int width, int height, AdOverlayLayout& out) {
  out.items.clear();
  // Reset with the items, so a card that has gone leaves no close rectangle to click.
  out.hits = AdOverlayHits{};
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  for (const AdBannerStrip& b : ads.banners) {
    const UiRect r = BannerRect(b, W, H);
    AddRect(out, r, {0.12f, 0.12f, 0.14f, 0.95f});
    // Inset by 2 pixels, which leaves the darker rectangle below showing as a border.
    AddRect(out, {r.min + 2.0f, r.max - 2.0f}, {0.95f, 0.85f, 0.3f, 1});
    AddLabel(out, b.label, r.center(), std::max(12.0f, r.size().y * 0.45f), {0.1f, 0.1f, 0.1f, 1}, true);
  }
  if (!ads.fullScreenShown) return;
  out.hits.cardShown = true;
  AddRect(out, {{0, 0}, {W, H}}, {0, 0, 0, 0.7f});
  const UiRect card{{W * 0.08f, H * 0.2f}, {W * 0.92f, H * 0.8f}};
  AddRect(out, card, {0.97f, 0.97f, 0.99f, 1});
  AddRect(out, {{card.min.x, card.max.y - H * 0.08f}, card.max}, {0.2f, 0.45f, 0.9f, 1});
  // The close control's square comes before the card's lines, so the lines are drawn over it.
  const float c = H * 0.06f;
  if (ads.closable) {
    // A square of side c, a tenth of c in from the card's top right corner. The cross added last
    // is centred on this same rectangle.
    out.hits.close = {{card.max.x - c * 1.1f, card.max.y - c * 1.1f},
                      {card.max.x - c * 0.1f, card.max.y - c * 0.1f}};
    AddRect(out, out.hits.close, {0.1f, 0.1f, 0.12f, 0.9f});
  }
  const float s = std::max(14.0f, H * 0.03f);
  AddLabel(out, "Test Ad", {card.center().x, card.max.y - H * 0.04f}, s, Colors::white, true);
  AddLabel(out, ads.fullScreenTitle.empty() ? std::string("Test ad") : ads.fullScreenTitle, card.center(),
           s * 1.2f, {0.15f, 0.15f, 0.2f, 1}, true);
  // Rounded up, so 4.2 seconds left reads 5 and the line stays until the time reaches 0.
  if (ads.secondsLeft > 0)
    AddLabel(out, "Closes in " + std::to_string(static_cast<int>(std::ceil(ads.secondsLeft))) + " s",
             {card.center().x, card.min.y + H * 0.05f}, s * 0.8f, {0.3f, 0.3f, 0.35f, 1}, false);
  if (ads.closable) AddLabel(out, "X", out.hits.close.center(), c * 0.7f, Colors::white, true);
}

}  // namespace rf::window
