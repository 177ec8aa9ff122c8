#pragma once
// Build indices and names of the program's scenes, for code that loads them without building them.

inline constexpr int kGameSceneIndex = 0;
inline constexpr const char* kGameSceneName = "Game";
inline constexpr int kMapSceneIndex = 1;
inline constexpr const char* kMapSceneName = "ChallengeMap";
