/*
 * Gives the game one static interface to four ad caches: two kinds of banner, interstitials and
 * rewarded videos. Start registers a cache for each enabled kind; a call for an unregistered kind
 * loads nothing. Banners live in a current slot and are shown from there, with a show flag
 * recording whether the game still wants them when a load finishes. Interstitials and rewarded
 * videos are dispatched from their cache at show time, and a miss starts a load instead. Error
 * counters and show flags are guarded by sync, which is taken before loc.
 */
#include "ads/orv_mediation_wrapper.h"

#include <fmt/format.h>

#include "ads/orv_mediation.h"
#include "ads/orv_vendor.h"
#include "ads/orv_wrapper_callbacks.h"
#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/ads_sdk/ad_position.h"

namespace {

using Wrapper = Orv_MediationWrapper;

// The cache of key when registered, else null. One look under loc.
std::shared_ptr<Orv_Mediation> Registered(std::string_view key) {
  // Held across both calls, since getMediation would create a cache of capacity 10 for a missing
  // key. It is released on return, before the caller touches the pool, which keeps to the lock
  // order.
  std::lock_guard lock(Orv_Mediation::loc);
  return Orv_Mediation::containsMediation(key) ? Orv_Mediation::getMediation(key) : nullptr;
}

// The counter of one of the four keys, or null. Caller holds sync.
int32_t* CounterOf(std::string_view key) {
  // The pointer leads to a shared static, so it must be used while sync is still held. An unknown
  // key gives null, which the counter methods ignore.
  if (key == "loading_banner") return &Wrapper::errorsofLoadingBanner;
  if (key == "banner") return &Wrapper::errorsofBanner;
  if (key == "inter") return &Wrapper::errorsofInter;
  if (key == "reward") return &Wrapper::errorsofReward;
  return nullptr;
}

// An absent size becomes empty text, for the log lines.
std::string SizeText(const Wrapper::AdSizeOpt& size) {
  return size ? size->ToString() : std::string();
}

// What differs between the two banner kinds.
struct BannerKind {
  std::string_view key;
  BannerLoadCallback::TYPE type;
  // References to the wrapper's statics, so a BannerKind built on the spot acts on the shared slot
  // and flag, not on copies.
  SharedSlot<Orv_AdImplement_Banner>& current;
  bool& showFlag;
};

BannerKind BannerKindOf() {
  return {"banner", BannerLoadCallback::BANNER, Wrapper::currentBanner, Wrapper::showBanner};
}
BannerKind LoadingKindOf() {
  return {"loading_banner", BannerLoadCallback::LOADING_BANNER, Wrapper::currentLoadingBanner,
          Wrapper::showLoadingBanner};
}

// Destroys the kind's current banner, resets its counter if asked, and refills its cache.
void LoadBannerKind(const BannerKind& kind, bool reset, Wrapper::AdSizeOpt size, Wrapper::Action loaded) {
  // The exchange empties the slot and takes the old banner in one step, so two callers cannot both
  // destroy it. This happens even when the fetch below starts nothing, for instance at full
  // capacity.
  if (auto old = kind.current.exchange(nullptr)) old->destroy();
  // Before the fetch, so that an error of the new load counts from zero.
  if (reset) Wrapper::resetError(kind.key);
  if (auto cache = Registered(kind.key))
    cache->fetchBySize(std::make_shared<BannerLoadCallback>(std::move(loaded), kind.type), size);
}

// Returns a copy read under sync; the game may change its mind right after.
bool ShowFlag(const BannerKind& kind) {
  std::lock_guard lock(Wrapper::sync);
  return kind.showFlag;
}

void SetShowFlag(const BannerKind& kind, bool value) {
  std::lock_guard lock(Wrapper::sync);
  kind.showFlag = value;
}

struct ShowTexts {
  std::string_view show, differentSize, noBanner, sizeLine;
};

// Shows the kind's current banner when it matches sizeToMatch; otherwise loads one and lets the
// reshow action show it once loaded, if the game still wants it then.
void ShowBannerKind(const BannerKind& kind, const ShowTexts& texts, Wrapper::AdSizeOpt sizeToMatch,
                    const std::function<void(Orv_AdImplement_Banner&)>& place, Wrapper::Action reshow,
                    const std::function<void(Wrapper::Action, bool, Wrapper::AdSizeOpt)>& loadWithAction) {
  // Set before anything is loaded, because the reshow action checks it when the load finishes. A
  // hide or destroy in the meantime clears it, and the banner then stays hidden.
  SetShowFlag(kind, true);
  auto banner = kind.current.load();
  // An absent size accepts whatever banner is current; a given size has to equal the banner's own.
  if (banner && (!sizeToMatch || *sizeToMatch == banner->getSize())) {
    rf::Debug::Log(texts.show);
    // Placed before it is shown, so it does not appear at its old position first.
    place(*banner);
    banner->show(nullptr);
    // The banner is captured, so the line reads a live object whatever happens meanwhile.
    rf::MainThreadDispatcher::Enqueue([banner, line = std::string(texts.sizeLine)] {
      rf::Debug::Log(fmt::format("{}{} {}", line, banner->getWidth(), banner->getHeight()));
    });
    return;
  }
  if (banner) {
    rf::Debug::Log(texts.differentSize);
    // A change of size also resets the error counter, while an empty slot below leaves the count
    // as it stands.
    loadWithAction(std::move(reshow), true, sizeToMatch);
  } else {
    rf::Debug::Log(texts.noBanner);
    loadWithAction(std::move(reshow), false, sizeToMatch);
  }
}

constexpr ShowTexts kBannerTexts{"show currentBanner ", "load because adSize diffent ",
                                 "load because currentBanner", "size of currentBanner "};
constexpr ShowTexts kLoadingTexts{"show currentLoadingBanner ", "load Loading Banner because adSize diffent ",
                                  "load because currentLoadingBanner", "size of currentLoadingBanner "};

}  // namespace

// --- start-up ---------------------------------------------------------------------------------

void Orv_MediationWrapper::Awake() {
  // The first instance wins and survives scene changes; a later one removes its whole game object
  // and leaves _instance alone.
  if (_instance && _instance.get() != this) {
    rf::Destroy(gameObject());
    return;
  }
  _instance = this;
  rf::DontDestroyOnLoad(gameObject());
}

void Orv_MediationWrapper::Start() {
  if (_instance.get() != this) return;  // a duplicate on its way out
  platformParams = android;
  // Without parameters no cache is registered, so later load and show calls find nothing to work
  // on.
  if (!platformParams) return;
  const Orv_Params& p = *platformParams;
  // The SDK is initialized before any cache exists, and so before the first load.
  rf::ads::Network::Initialize(p.App_ID);
  struct Kind {
    std::string_view key;
    Orv_Vendor::AdType type;
    const std::string& id;
    bool enabled;
    int32_t caches;
  };
  const Kind kinds[] = {
      {"loading_banner", Orv_Vendor::Loading_Banner, p.Loading_Banner_ID, p.loading_banner_Enable,
       p.loading_banner_caches},
      {"banner", Orv_Vendor::Banner, p.Banner_ID, p.banner_Enable, p.banner_caches},
      {"inter", Orv_Vendor::Interstitial, p.Inter_ID, p.inter_Enable, p.inter_caches},
      {"reward", Orv_Vendor::RewardedVideo, p.Reward_ID, p.reward_Enable, p.reward_caches},
  };
  // A disabled kind gets no cache at all, which is how the rest of the wrapper recognizes it. The
  // capacity applies only if the key is not yet registered.
  for (const Kind& k : kinds)
    if (k.enabled) Orv_Mediation::getMediation(k.key, k.caches)->setVendor(Orv_Vendor(k.id, k.type));
}

void Orv_MediationWrapper::ResetStaticState() {
  {
    // Only counters and flags need sync. The slots are emptied after it is released, because
    // dropping the last reference to a banner runs its destructor, which calls the SDK.
    std::lock_guard lock(sync);
    errorsofLoadingBanner = errorsofBanner = errorsofInter = errorsofReward = 0;
    showLoadingBanner = showBanner = false;
  }
  currentLoadingBanner.store(nullptr);
  currentBanner.store(nullptr);
  currentInter.store(nullptr);
  _instance = nullptr;
}

// --- error counters ---------------------------------------------------------------------------

void Orv_MediationWrapper::incError(std::string_view mediation) {
  // The counter changes only for a known key whose cache is registered. The registry check takes
  // loc inside sync, the permitted order.
  std::lock_guard lock(sync);
  if (int32_t* c = CounterOf(mediation); c && Orv_Mediation::containsMediation(mediation)) ++*c;
}

void Orv_MediationWrapper::decError(std::string_view mediation) {
  std::lock_guard lock(sync);
  if (int32_t* c = CounterOf(mediation); c && Orv_Mediation::containsMediation(mediation)) --*c;
}

void Orv_MediationWrapper::resetError(std::string_view mediation) {
  std::lock_guard lock(sync);
  if (int32_t* c = CounterOf(mediation); c && Orv_Mediation::containsMediation(mediation)) *c = 0;
}

// Tells whether the errors counted for a kind still leave room for another load. With a capacity
// of 3, two errors allow it and three do not. A key without a counter is allowed, while a known
// key without a cache is refused.
bool Orv_MediationWrapper::canNextLoad(std::string_view mediation) {
  std::lock_guard lock(sync);
  int32_t* c = CounterOf(mediation);
  if (!c) return true;
  auto cache = Registered(mediation);
  return cache && *c < cache->getSizeOfCaches();
}

// --- loading ----------------------------------------------------------------------------------

void Orv_MediationWrapper::Load(std::string_view mediation, bool reset) {
  // The reset comes first, so errors of the load started below are counted afresh. The fetch
  // itself may still start nothing when the pool is full.
  if (reset) resetError(mediation);
  if (auto cache = Registered(mediation))
    cache->fetch(std::make_shared<LoadCallback>(std::string(mediation)));
}

void Orv_MediationWrapper::LoadInterstitial(bool reset) {
  Load("inter", reset);
}
void Orv_MediationWrapper::LoadReward(bool reset) {
  Load("reward", reset);
}

void Orv_MediationWrapper::LoadBanner(int adPosition, bool reset, AdSizeOpt adSize) {
  rf::Debug::Log("LoadBanner 1 " + SizeText(adSize));
  // The slot is read when the load finishes instead of being captured now, as the banner does not
  // exist yet. The action only places the banner; showing it takes a ShowBanner call.
  LoadBannerKind(BannerKindOf(), reset, adSize, [adPosition] {
    if (auto b = currentBanner.load()) b->setPosition(adPosition);
  });
}

void Orv_MediationWrapper::LoadBanner(int x, int y, bool reset, AdSizeOpt adSize) {
  rf::Debug::Log("LoadBanner 2 " + SizeText(adSize));
  LoadBannerKind(BannerKindOf(), reset, adSize, [x, y] {
    if (auto b = currentBanner.load()) b->setPosition(x, y);
  });
}

void Orv_MediationWrapper::LoadBanner(Action loaded, bool reset, AdSizeOpt adSize) {
  rf::Debug::Log("LoadBanner 3 " + SizeText(adSize));
  // The caller's action takes the place of the positioning one, so any placement is up to it.
  LoadBannerKind(BannerKindOf(), reset, adSize, std::move(loaded));
}

void Orv_MediationWrapper::LoadLoadingBanner(int adPosition, bool reset, AdSizeOpt) {
  rf::Debug::Log("LoadLoadingBanner 1");
  // This kind has one fixed size; the size argument is ignored, here and in the two overloads
  // below.
  LoadBannerKind(LoadingKindOf(), reset, rf::ads::AdSize::MediumRectangle(), [adPosition] {
    if (auto b = currentLoadingBanner.load()) b->setPosition(adPosition);
  });
}

void Orv_MediationWrapper::LoadLoadingBanner(int x, int y, bool reset, AdSizeOpt) {
  rf::Debug::Log("LoadLoadingBanner 2");
  LoadBannerKind(LoadingKindOf(), reset, rf::ads::AdSize::MediumRectangle(), [x, y] {
    if (auto b = currentLoadingBanner.load()) b->setPosition(x, y);
  });
}

void Orv_MediationWrapper::LoadLoadingBanner(Action loaded, bool reset, AdSizeOpt) {
  rf::Debug::Log("LoadLoadingBanner 3");
  LoadBannerKind(LoadingKindOf(), reset, rf::ads::AdSize::MediumRectangle(), std::move(loaded));
}

// --- banners ----------------------------------------------------------------------------------

void Orv_MediationWrapper::ShowBanner(int adPosition, AdSizeOpt adSize) {
  rf::Debug::Log("ShowBanner 1 " + SizeText(adSize));
  ShowBannerKind(
      BannerKindOf(), kBannerTexts, adSize,
      [adPosition](Orv_AdImplement_Banner& b) { b.setPosition(adPosition); },
      [adPosition, adSize] {
        // Runs once the load is done. The repeated call goes through the whole check again, with
        // the original size, and shows the banner if it is now current and fits.
        if (ShowFlag(BannerKindOf())) ShowBanner(adPosition, adSize);
      },
      [](Action a, bool reset, AdSizeOpt size) { LoadBanner(std::move(a), reset, size); });
}

// Same path as the overload above, but with pixel coordinates passed to setPosition in place of a
// named position.
void Orv_MediationWrapper::ShowBanner(int x, int y, AdSizeOpt adSize) {
  rf::Debug::Log("ShowBanner 2 " + SizeText(adSize));
  ShowBannerKind(
      BannerKindOf(), kBannerTexts, adSize, [x, y](Orv_AdImplement_Banner& b) { b.setPosition(x, y); },
      [x, y, adSize] {
        if (ShowFlag(BannerKindOf())) ShowBanner(x, y, adSize);
      },
      [](Action a, bool reset, AdSizeOpt size) { LoadBanner(std::move(a), reset, size); });
}

void Orv_MediationWrapper::ShowLoadingBanner(int adPosition, AdSizeOpt adSize) {
  rf::Debug::Log("ShowLoadingBanner 1");
  // Matching and loading both use the fixed size, so a current banner loaded by this wrapper fits.
  // adSize is merely carried along to the repeated call.
  ShowBannerKind(
      LoadingKindOf(), kLoadingTexts, rf::ads::AdSize::MediumRectangle(),
      [adPosition](Orv_AdImplement_Banner& b) { b.setPosition(adPosition); },
      [adPosition, adSize] {
        if (ShowFlag(LoadingKindOf())) ShowLoadingBanner(adPosition, adSize);
      },
      [](Action a, bool reset, AdSizeOpt size) { LoadLoadingBanner(std::move(a), reset, size); });
}

void Orv_MediationWrapper::ShowLoadingBanner(int x, int y, AdSizeOpt adSize) {
  rf::Debug::Log("ShowLoadingBanner 2");
  ShowBannerKind(
      LoadingKindOf(), kLoadingTexts, rf::ads::AdSize::MediumRectangle(),
      [x, y](Orv_AdImplement_Banner& b) { b.setPosition(x, y); },
      [x, y, adSize] {
        if (ShowFlag(LoadingKindOf())) ShowLoadingBanner(x, y, adSize);
      },
      [](Action a, bool reset, AdSizeOpt size) { LoadLoadingBanner(std::move(a), reset, size); });
}

void Orv_MediationWrapper::HideBanner() {
  // Cleared even with no banner in the slot, so that a load still under way does not bring one up
  // when it ends.
  SetShowFlag(BannerKindOf(), false);
  if (auto b = currentBanner.load()) b->hide();
}

void Orv_MediationWrapper::DestroyBanner() {
  SetShowFlag(BannerKindOf(), false);
  // A replacement is requested only when there was a banner to destroy. It arrives hidden, because
  // the flag is now false and the load action merely positions it.
  if (auto b = currentBanner.exchange(nullptr)) {
    b->destroy();
    LoadBanner(rf::ads::AdPosition::Bottom, false, std::nullopt);
  }
}

void Orv_MediationWrapper::HideLoadingBanner() {
  SetShowFlag(LoadingKindOf(), false);
  rf::Debug::Log("HideLoadingBanner");
  // The banner stays in its slot, so a later show can use it without a new load.
  if (auto b = currentLoadingBanner.load()) b->hide();
}

void Orv_MediationWrapper::DestroyLoadingBanner() {
  SetShowFlag(LoadingKindOf(), false);
  rf::Debug::Log("DestroyLoadingBanner");
  // Emptied before the reload, so LoadLoadingBanner finds no old banner and does not destroy this
  // one twice.
  if (auto b = currentLoadingBanner.exchange(nullptr)) {
    b->destroy();
    LoadLoadingBanner(rf::ads::AdPosition::Bottom, false, std::nullopt);
  }
}

// --- interstitial and rewarded video -----------------------------------------------------------

void Orv_MediationWrapper::ShowInterstitial(Action close) {
  auto cache = Registered("inter");
  if (!cache) return;
  auto ad = cache->dispatch();
  // Remembers the ad for DestroyInterstitial, since dispatch has removed it from the pool. A miss
  // stores null and so forgets the ad shown before.
  currentInter.store(ad);
  if (!ad) {
    LoadInterstitial(true);
    return;
  }
  ad->show(std::make_shared<ShowInterCallback>(std::move(close)));
}

void Orv_MediationWrapper::DestroyInterstitial() {
  // Reaches the ad last dispatched for showing, not those waiting in the pool.
  if (auto ad = currentInter.exchange(nullptr)) ad->destroy();
}

// Note the order of the actions: close first, then reward. With nothing loaded neither is called,
// and a load starts instead. The ad shown is not remembered in a slot, so there is no matching
// destroy.
void Orv_MediationWrapper::ShowReward(Action close, Action reward) {
  auto cache = Registered("reward");
  if (!cache) return;
  auto ad = cache->dispatch();
  if (!ad) {
    LoadReward(true);
    return;
  }
  ad->show(std::make_shared<ShowRewardCallback>(std::move(close), std::move(reward)));
}

// --- readiness --------------------------------------------------------------------------------

bool Orv_MediationWrapper::isBannerReady() {
  // Before Awake has set _instance the answer is false and no load is started.
  const bool registered = _instance && Registered("banner");
  if (registered && currentBanner) return true;
  // Asking has a side effect: a miss requests a banner. Frequent polling does not pile up loads,
  // because a full pool refuses more; with a capacity of 1 and one loading, further calls add
  // nothing.
  if (registered) LoadBanner(rf::ads::AdPosition::Bottom, false, std::nullopt);
  return false;
}

bool Orv_MediationWrapper::isBannerLoadingReady() {
  const bool registered = _instance && Registered("loading_banner");
  // Readiness here means a banner in the current slot, not a loaded unit in the pool.
  if (registered && currentLoadingBanner) return true;
  if (registered) LoadLoadingBanner(rf::ads::AdPosition::Bottom, false, std::nullopt);
  return false;
}

bool Orv_MediationWrapper::isInterReady() {
  // Unlike the banner checks this asks the pool itself, as interstitials stay there until they are
  // shown.
  auto cache = _instance ? Registered("inter") : nullptr;
  if (cache && cache->isReady()) return true;
  if (cache) LoadInterstitial(true);
  return false;
}

bool Orv_MediationWrapper::isRewardReady() {
  auto cache = _instance ? Registered("reward") : nullptr;
  if (cache && cache->isReady()) return true;
  // The miss also resets the error counter, so polling here clears errors counted so far.
  if (cache) LoadReward(true);
  return false;
}
