/*
 * Holds the sign-in state in plain variables and calls the sign-in handler before Authenticate
 * returns.
 */
#include "sandbox/game_service.h"

namespace rf::GameService {

namespace {
bool authenticated = false;
bool willSucceed = true;
int leaderboardShown = 0;
}  // namespace

bool IsAuthenticated() {
  return authenticated;
}

void Authenticate(std::function<void(bool success)> done) {
  // A sign-in sticks: once true, later calls report true even after SetSignInWillSucceed(false),
  // until Reset.
  authenticated = authenticated || willSucceed;
  if (done) done(authenticated);
}

void ShowLeaderboard() {
  ++leaderboardShown;
}

void SetSignInWillSucceed(bool succeed) {
  willSucceed = succeed;
}

int LeaderboardShownCount() {
  return leaderboardShown;
}

void Reset() {
  authenticated = false;
  willSucceed = true;
  leaderboardShown = 0;
}

}  // namespace rf::GameService
