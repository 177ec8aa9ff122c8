/*
 * Runs a simulated banner: loading, showing, an occasional click, and placement. Work that draws
 * an outcome or raises events is posted to Network, first with no delay to make the draw and then
 * with the drawn delay to deliver the result. Posted steps hold weak references and test
 * destroyed_ again, so a view that is dropped or destroyed in between gets no further step.
 * Visibility and placement are shared under mutex_, while the loaded and destroyed flags are
 * atomics.
 */
#include "sandbox/ads_sdk/banner_view.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "sandbox/ads_sdk/ad_display.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace rf::ads {

// make_shared cannot reach the private constructor, hence the plain new. Shared ownership is
// required, because LoadAd and Show call weak_from_this and shared_from_this.
std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, int position) {
  return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

BannerView::BannerView(std::string adUnitId, AdSize size, int position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
  // The pixel size is fixed here; later config changes do not resize the view. At density 2 a
  // 320x50 banner is 640x100, and a smart banner on a 720 pixel screen is 720x100.
  const AdNetworkConfig config = Network::Config();
  widthPx_ = size.IsFullWidth() ? static_cast<float>(config.screenWidthPx) : size.width * config.density;
  heightPx_ = size.height * config.density;
}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_.load()) return;
  std::weak_ptr<BannerView> weak = weak_from_this();
  Network::Post(0, [weak] {
    auto self = weak.lock();
    if (!self || self->destroyed_.load()) return;
    // Drawn inside the posted step because the network's generator is not thread-safe and belongs
    // to the event thread.
    const LoadOutcome o = Network::DrawLoad(AdKind::Banner);
    Network::Post(o.latencyMs, [weak, o] {
      if (auto view = weak.lock()) view->FinishLoad(o.filled, o.message);
    });
  });
}

void BannerView::FinishLoad(bool filled, const std::string& message) {
  if (destroyed_.load()) return;
  Network::CountEvent();
  if (filled) {
    // Set before raising, so a handler already sees IsLoaded() as true. A failed load leaves the
    // flag as it was.
    loaded_.store(true);
    OnAdLoaded.Raise(*this, EventArgs{});
  } else {
    OnAdFailedToLoad.Raise(*this, AdFailedToLoadEventArgs{message});
  }
}

void BannerView::Show() {
  if (destroyed_.load()) return;
  bool wasVisible;
  {
    // The lock ends before the calls below, since mutex_ is not recursive and IsVisible or
    // PositionCode would lock it again. Only a change from hidden to visible can lead to a click;
    // repeated Show calls draw nothing.
    std::lock_guard lock(mutex_);
    wasVisible = visible_;
    visible_ = true;
  }
  AdDisplay::TrackBanner(shared_from_this());
  if (!wasVisible) MaybeClickThrough();
}

// A visible banner may be clicked: opening, leaving the application, and closed after the ad's time.
void BannerView::MaybeClickThrough() {
  std::weak_ptr<BannerView> weak = weak_from_this();
  Network::Post(0, [weak] {
    auto self = weak.lock();
    // Hide may have run since Show posted this step; a banner hidden by then is not clicked.
    if (!self || self->destroyed_.load() || !self->IsVisible()) return;
    const ShowOutcome o = Network::DrawShow(AdKind::Banner);
    if (!o.leaves) return;
    Network::CountEvent();
    self->OnAdOpening.Raise(*self, EventArgs{});
    Network::CountEvent();
    self->OnAdLeavingApplication.Raise(*self, EventArgs{});
    Network::Post(o.durationMs, [weak] {
      auto view = weak.lock();
      if (!view || view->destroyed_.load()) return;
      Network::CountEvent();
      view->OnAdClosed.Raise(*view, EventArgs{});
    });
  });
}

void BannerView::Hide() {
  std::lock_guard lock(mutex_);
  visible_ = false;
}

void BannerView::Destroy() {
  // The exchange lets just one caller do the release, even when several threads call at once.
  if (destroyed_.exchange(true)) return;
  {
    std::lock_guard lock(mutex_);
    visible_ = false;
  }
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

void BannerView::SetPosition(int positionCode) {
  std::lock_guard lock(mutex_);
  position_ = positionCode;
  // Code and pixel placement exclude each other: each overload of SetPosition cancels the other's.
  // The old x_ and y_ remain but are not reported while this is false.
  pixelPlaced_ = false;
}

void BannerView::SetPosition(int x, int y) {
  std::lock_guard lock(mutex_);
  position_ = AdPosition::Unplaced;
  pixelPlaced_ = true;
  x_ = x;
  y_ = y;
}

float BannerView::GetWidthInPixels() const {
  return destroyed_.load() ? 0.0f : widthPx_;
}
float BannerView::GetHeightInPixels() const {
  return destroyed_.load() ? 0.0f : heightPx_;
}

bool BannerView::IsVisible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}

int BannerView::PositionCode() const {
  std::lock_guard lock(mutex_);
  return position_;
}

// Leaves x and y untouched when there is no pixel place; either pointer may be null.
bool BannerView::HasPixelPosition(int* x, int* y) const {
  std::lock_guard lock(mutex_);
  if (pixelPlaced_) {
    if (x) *x = x_;
    if (y) *y = y_;
  }
  return pixelPlaced_;
}

}  // namespace rf::ads
