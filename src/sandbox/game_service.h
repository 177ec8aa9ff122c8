#pragma once
// The platform's leaderboard and sign-in service as the game reaches it. This local stand-in
// answers sign-in requests from a setting, on the main thread, at once. Main thread only.
#include <functional>

namespace rf::GameService {

// Whether the platform's local player is signed in.
bool IsAuthenticated();
// Asks the platform to sign the local player in; done gets the result, on the main thread.
void Authenticate(std::function<void(bool success)> done);
// Opens the platform's leaderboard screen (headless: counted only).
void ShowLeaderboard();
// Stand-in settings and state (tools and tests).
void SetSignInWillSucceed(bool succeed);
int LeaderboardShownCount();
// Back to a signed-out service whose sign-in succeeds.
void Reset();

}  // namespace rf::GameService
