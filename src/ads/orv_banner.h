#pragma once
// A banner ad unit: one SDK banner view, created hidden and off screen, loaded once, then shown,
// hidden and placed as often as the wrapper likes.
#include <memory>
#include <mutex>
#include <optional>

#include "ads/orv_ad_implement.h"
#include "sandbox/ads_sdk/banner_view.h"

class Orv_Banner : public Orv_AdImplement_Banner {
 public:
  rf::ads::AdSize size;  // fixed at construction

  // size absent: the SDK's standard banner.
  Orv_Banner(std::string adId, int64_t timeoutLoadingMs, int64_t timeoutLoadedMs,
             std::optional<rf::ads::AdSize> adSize);
  ~Orv_Banner() override;

  void load(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  void show(std::shared_ptr<Orv_AdBehaviour> adBehaviour) override;
  void destroy() override;
  void hide() override;
  void setPosition(int adPosition) override;
  void setPosition(int x, int y) override;
  int getWidth() const override;
  int getHeight() const override;
  rf::ads::AdSize getSize() const override { return size; }

  // The SDK view (null once destroyed). Any thread.
  std::shared_ptr<rf::ads::BannerView> bannerView() const;

 private:
  mutable std::mutex viewMutex_;  // leaf lock: guards bannerView_ only
  std::shared_ptr<rf::ads::BannerView> bannerView_;
};
