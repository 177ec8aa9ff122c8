/*
 * Wires a scene's advertising and analytics objects from one AdsFile, creating each component on
 * its own object and handing the wrapper its Android and iOS records.
 */
#include "ads/ads_scene_setup.h"

#include "ads/orv_ads_manage.h"
#include "ads/orv_mediation_wrapper.h"
#include "analytics/orv_analytics_setup.h"
#include "analytics/orv_log_event_controller.h"
#include "analytics/orv_logger.h"
#include "analytics/social_manage.h"
#include "sandbox/ads_sdk/ad_network.h"

void AddAdvertisingObjects(rf::World& world, const AdsFile& file) {
  // Only the first load configures the network; once a wrapper exists from an earlier scene, the
  // settings already in force stay.
  if (!Orv_MediationWrapper::Instance()) rf::ads::Network::Configure(file.network);
  auto* wrapper = world.Create("Orv_MediationWrapper")->AddComponent<Orv_MediationWrapper>();
  wrapper->android = file.android;
  wrapper->ios = file.ios;
  world.Create("Orv_AdsManage")->AddComponent<ORV::Orv_AdsManage>();
  world.Create("Orv_Logger")->AddComponent<Orv_Logger>();
  world.Create("Orv_AnalyticsSetup")->AddComponent<Orv_AnalyticsSetup>();
  world.Create("Orv_LogEventController")->AddComponent<ORV::Orv_LogEventController>();
  world.Create("SocialManage")->AddComponent<SocialManage>();
}
