#pragma once
// RGBA colour of four floats, each nominally in [0, 1], and the conversions the game uses
// (HSV colour correction, linear fades, "#RRGGBB[AA]" text as in rich-text colour tags).
#include <optional>
#include <string>
#include <string_view>

namespace rf {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;  // a default colour is transparent black; the three-value form is opaque

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
};

// Largest per-component difference that still counts as the same colour for operator==.
inline constexpr float kColorEqualTolerance = 1e-5f;

// True when every component of a and b differs by at most tolerance.
bool ApproxEqual(const Color& a, const Color& b, float tolerance = kColorEqualTolerance);
// Approximate equality (kColorEqualTolerance), so colours that went through float maths compare
// equal; like every tolerance comparison it is not transitive.
inline bool operator==(const Color& a, const Color& b) {
  return ApproxEqual(a, b);
}

// Component-wise interpolation from a (t = 0) to b (t = 1); t is clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);
// As Lerp, but t is not clamped.
Color LerpUnclamped(const Color& a, const Color& b, float t);

// Hue, saturation and value, each in [0, 1] (hue 1 is the same as 0).
struct Hsv {
  float h = 0.0f;
  float s = 0.0f;
  float v = 0.0f;
};
// HSV of the colour's red, green and blue (alpha is dropped); inputs are clamped to [0, 1].
Hsv RGBToHSV(const Color& color);
// Opaque colour of hue, saturation and value; h wraps to a turn, s and v are clamped to [0, 1].
Color HSVToRGB(float h, float s, float v);
inline Color HSVToRGB(const Hsv& hsv) {
  return HSVToRGB(hsv.h, hsv.s, hsv.v);
}

// Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits of either case; nullopt otherwise.
std::optional<Color> ParseHtmlColor(std::string_view text);
// "#RRGGBB" in upper-case hex; components are clamped to [0, 1] and rounded.
std::string ToHtmlStringRGB(const Color& color);
// "#RRGGBBAA" in upper-case hex; components are clamped to [0, 1] and rounded.
std::string ToHtmlStringRGBA(const Color& color);

// Named colours.
namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 1, 0, 1};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

}  // namespace rf
