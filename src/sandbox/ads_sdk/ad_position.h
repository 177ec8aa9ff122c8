#pragma once
// Banner position codes of the ads SDK.

namespace rf::ads::AdPosition {

inline constexpr int Top = 0;
inline constexpr int Bottom = 1;
inline constexpr int TopLeft = 2;
inline constexpr int TopRight = 3;
inline constexpr int BottomLeft = 4;
inline constexpr int BottomRight = 5;
inline constexpr int Center = 6;
// One past the last named code: the view is kept off screen until it gets a real position.
inline constexpr int Unplaced = 7;

// True for the seven named codes.
inline constexpr bool IsNamed(int code) {
  return code >= Top && code <= Center;
}

}  // namespace rf::ads::AdPosition
