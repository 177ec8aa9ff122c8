#pragma once
// The challenge catalogue as content: data/challenges.json, read and checked into the records
// the challenge manager's template carries.
#include <string>
#include <vector>

#include "challenges/challenge_manager.h"

// Reads and checks dataDir + "/challenges.json" into out (at least the entries the progress
// scan visits). On failure returns false, sets error to "<file>: <where>: <problem>" and leaves
// out empty. Never throws. Main thread (reads a file).
bool LoadChallengeCatalogue(const std::string& dataDir, std::vector<ChallengeManager::ChallengeTask>& out,
                            std::string& error);
