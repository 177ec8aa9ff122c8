#pragma once
// A banner view of the ads SDK: a small ad placed at a position code or at pixel coordinates,
// loaded once, shown and hidden at will. Its events are raised on the SDK's event thread.
// Made only through Create (the network keeps weak references for pending work); every
// operation may be called from any thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "sandbox/ads_sdk/ad_event.h"
#include "sandbox/ads_sdk/ad_event_args.h"
#include "sandbox/ads_sdk/ad_object.h"
#include "sandbox/ads_sdk/ad_request.h"
#include "sandbox/ads_sdk/ad_size.h"

namespace rf::ads {

class BannerView : public AdObject, public std::enable_shared_from_this<BannerView> {
 public:
  // A hidden view for adUnitId of size at position code position; nothing is requested yet.
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, int position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;  // the player opened the ad (clicked it)
  AdEvent<EventArgs> OnAdClosed;   // the opened ad was closed
  AdEvent<EventArgs> OnAdLeavingApplication;

  // Requests an ad; OnAdLoaded or OnAdFailedToLoad follows on the event thread.
  void LoadAd(const AdRequest& request);
  // Makes the view visible / invisible (nothing is raised).
  void Show();
  void Hide();
  // Releases the view: hidden, unbound, pending answers dropped. Later calls do nothing.
  void Destroy();
  // Places the view by position code (codes outside 0..6 keep it off screen) or at pixels.
  void SetPosition(int positionCode);
  void SetPosition(int x, int y);
  // Size of the view in pixels (0 once destroyed).
  float GetWidthInPixels() const;
  float GetHeightInPixels() const;

  // Inspection, for tests and tools.
  const std::string& AdUnitId() const { return adUnitId_; }
  AdSize Size() const { return size_; }
  bool IsVisible() const;
  bool IsLoaded() const { return loaded_.load(); }
  bool IsDestroyed() const { return destroyed_.load(); }
  // The position code in force (Unplaced after SetPosition(x, y)), and the pixel place if any.
  int PositionCode() const;
  bool HasPixelPosition(int* x, int* y) const;

  std::string_view TypeName() const override { return "BannerView"; }

 private:
  BannerView(std::string adUnitId, AdSize size, int position);
  void FinishLoad(bool filled, const std::string& message);
  void MaybeClickThrough();

  const std::string adUnitId_;
  const AdSize size_;
  float widthPx_ = 0;
  float heightPx_ = 0;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
  mutable std::mutex mutex_;  // guards the placement below
  bool visible_ = false;
  int position_;
  bool pixelPlaced_ = false;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace rf::ads
