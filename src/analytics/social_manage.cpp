/*
 * Initialises the social SDK, or reports an activation at once when it is already up; after an
 * initialisation, the callback reports it, or logs the failure.
 */
#include "analytics/social_manage.h"

#include "sandbox/social_sdk.h"

void SocialManage::Awake() {
  if (rf::SocialSdk::IsInitialized())
    rf::SocialSdk::ActivateApp();
  else
    rf::SocialSdk::Init(&SocialManage::InitCallback, &SocialManage::OnCoverChanged);
}

void SocialManage::InitCallback() {
  if (rf::SocialSdk::IsInitialized())
    rf::SocialSdk::ActivateApp();
  else
    rf::Debug::LogError("Failed to initialize the social SDK");
}

void SocialManage::OnCoverChanged(bool isGameShown) {
  rf::Time::timeScale = isGameShown ? 1.0f : 0.0f;
}
