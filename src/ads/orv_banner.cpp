/*
 * Drives one SDK banner view from creation to destruction. load and show each install a fresh
 * relay through set, bind it to the view's events and then call the SDK; show first unbinds the
 * previous relay, so a single callback target stays registered. Methods work on a shared copy of
 * the view taken under viewMutex_, so a concurrent destroy cannot free it under them. Once destroy
 * has emptied the member, SDK calls are skipped and sizes read as 0.
 */
#include "ads/orv_banner.h"

#include <cmath>

#include "platform/log.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace {

using Relay = Orv_AdImplement::AdBehaviourImp;

// The relay's address is the key by which Unbind finds these handlers. Each handler holds the
// relay by shared pointer, so it stays alive, and its address unique, while registered.
void Bind(rf::ads::BannerView& view, const std::shared_ptr<Relay>& relay) {
  const void* key = relay.get();
  view.OnAdLoaded.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdLoaded(&s, a); });
  view.OnAdFailedToLoad.Add(key, [relay](rf::ads::AdObject& s, const rf::ads::AdFailedToLoadEventArgs& a) {
    relay->onAdError(&s, a);
  });
  view.OnAdOpening.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdOpened(&s, a); });
  view.OnAdClosed.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdClosed(&s, a); });
  view.OnAdLeavingApplication.Add(
      key, [relay](rf::ads::AdObject& s, const rf::ads::EventArgs& a) { relay->onAdLeftApplication(&s, a); });
}

// Must name the same events as Bind; one left out would go on reaching the old relay.
void Unbind(rf::ads::BannerView& view, const Relay* relay) {
  view.OnAdLoaded.Remove(relay);
  view.OnAdFailedToLoad.Remove(relay);
  view.OnAdOpening.Remove(relay);
  view.OnAdClosed.Remove(relay);
  view.OnAdLeavingApplication.Remove(relay);
}

}  // namespace

// The base takes adId by move, so the body reads id instead.
Orv_Banner::Orv_Banner(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs,
                       std::optional<rf::ads::AdSize> adSize)
    : Orv_AdImplement_Banner(std::move(adId), timeoutLoadingMs, timeoutLoadedMs),
      size(adSize.value_or(rf::ads::AdSize::Banner())) {
  rf::Debug::Log("Orv_Banner size " + size.ToString());
  bannerView_ = rf::ads::BannerView::Create(id, size, rf::ads::AdPosition::Unplaced);
  bannerView_->Hide();
}

// A dropped banner (purged, or replaced as the current one) takes its view with it.
Orv_Banner::~Orv_Banner() {
  if (auto view = bannerView()) view->Destroy();
}

std::shared_ptr<rf::ads::BannerView> Orv_Banner::bannerView() const {
  std::lock_guard lock(viewMutex_);
  return bannerView_;
}

void Orv_Banner::load(std::shared_ptr<Orv_AdBehaviour> cb) {
  // Marks are set before the request goes out, so they cannot overwrite what a callback of this
  // load records.
  loadingMoment.store(current());
  loading.store(true);
  loaded.store(false);
  auto relay = set(std::move(cb));
  auto view = bannerView();
  if (!view) return;
  Bind(*view, relay);
  view->LoadAd(rf::ads::AdRequest::Builder().Build());
}

void Orv_Banner::show(std::shared_ptr<Orv_AdBehaviour> cb) {
  auto view = bannerView();
  if (auto old = takeBehaviour(); old && view) Unbind(*view, old.get());
  auto relay = set(std::move(cb));
  if (!view) return;
  Bind(*view, relay);
  view->Show();
}

void Orv_Banner::destroy() {
  std::shared_ptr<rf::ads::BannerView> view;
  {
    // The swap gives the view to one caller; a second destroy, or the destructor, finds null. The
    // SDK calls follow outside the lock.
    std::lock_guard lock(viewMutex_);
    view.swap(bannerView_);
  }
  if (!view) return;
  // Unbound first, so an event raised by Destroy does not reach the relay.
  if (auto relay = adBehaviour()) Unbind(*view, relay.get());
  view->Destroy();
}

void Orv_Banner::hide() {
  if (auto view = bannerView()) view->Hide();
}

void Orv_Banner::setPosition(int adPosition) {
  if (auto view = bannerView()) view->SetPosition(adPosition);
}

void Orv_Banner::setPosition(int x, int y) {
  if (auto view = bannerView()) view->SetPosition(x, y);
}

int Orv_Banner::getWidth() const {
  auto view = bannerView();
  return view ? static_cast<int>(std::lround(view->GetWidthInPixels())) : 0;
}

int Orv_Banner::getHeight() const {
  auto view = bannerView();
  return view ? static_cast<int>(std::lround(view->GetHeightInPixels())) : 0;
}
