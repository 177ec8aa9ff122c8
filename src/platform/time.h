#pragma once
// Frame timing, written by the world's frame loop and read by everyone (main thread).
// Seconds throughout. Game time runs at timeScale; real time does not.

namespace rf {

struct Time {
  static inline float deltaTime = 0;           // game seconds of this frame (fixed step inside FixedUpdate)
  static inline float unscaledDeltaTime = 0;   // real seconds of this frame
  static inline float timeScale = 1;           // 0 pauses game time, physics and game-time waits
  static inline double time = 0;               // game seconds since the world started
  static inline double unscaledTime = 0;       // real seconds since the world started
  static inline float fixedDeltaTime = 0.02f;  // physics step, seconds
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's game time
  static inline int frameCount = 0;                    // frames begun since the world started
  static inline int targetFrameRate = -1;              // wish of the game; the window honours it

  static double realtimeSinceStartup() { return unscaledTime; }
  // Back to the start values (a new world).
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    targetFrameRate = -1;
  }
};

}  // namespace rf
