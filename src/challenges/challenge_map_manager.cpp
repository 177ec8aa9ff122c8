#include "challenges/challenge_map_manager.h"

#include "state/saved_keys.h"

bool ChallengeMapManager::IsMapShowingAvailable() {
  return rf::Store::GetInt(Keys::MapFlag, Keys::kMapFlagDefault) == 1;
}

void ChallengeMapManager::SetStartShowingFlag(bool isShowNeeded) {
  rf::Store::SetInt(Keys::MapFlag, isShowNeeded ? 1 : 0);
}
