#include "ads/ads_manager.h"

#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation_wrapper.h"

int AdsManager::BannerDisplayedEvent::Add(std::function<void(float)> handler) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void AdsManager::BannerDisplayedEvent::Remove(int id) {
  std::lock_guard lock(mutex_);
  handlers_.erase(id);
}

void AdsManager::BannerDisplayedEvent::Raise(float value) const {
  std::map<int, std::function<void(float)>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = handlers_;
  }
  for (const auto& [id, handler] : snapshot)
    if (handler) handler(value);
}

void AdsManager::Start() {
  StartCoroutine(PreloadBannerWhenReady());
  StartCoroutine(ShowBannerSoon());
}

rf::Co AdsManager::PreloadBannerWhenReady() {
  // The facade is made during the ball's creation, so its start runs before the wrapper's, which
  // registers the caches a load goes into; this waits for that start, in the same frame.
  rf::WaitUntil cachesReady{[] { return Orv_MediationWrapper::CachesReady(); }};
  co_await cachesReady;
  ORV::Orv_AdsManage::LoadBanner();
}

rf::Co AdsManager::ShowBannerSoon() {
  co_await rf::WaitForSeconds{0.2f};
  ORV::Orv_AdsManage::ShowBanner(0);
}

void AdsManager::ShowInterstitial() {
  ORV::Orv_AdsManage::ShowInterstitial();
}

void AdsManager::ShowForcedInterstitial() {
  rf::Debug::Log("--- Forced Interstitial");
  ORV::Orv_AdsManage::ShowInterstitial();
}

bool AdsManager::IsVideoReady() {
  return ORV::Orv_AdsManage::isHadRewarded();
}

void AdsManager::ShowVideo(std::function<void(bool)>) {
  // The facade may be gone by the time a video closes: the actions hold a safe reference.
  rf::Ref<AdsManager> self(this);
  ORV::Orv_AdsManage::ShowRewardedVideo(
      [self] {
        if (self) self->_callbackReward();
      },
      [self] {
        if (self) self->_callbackClose();
      });
}
