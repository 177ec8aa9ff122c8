/*
 * Compares, blends and converts colours between RGB, HSV and hex text. Clamp01 guards the
 * conversions from RGB and to text, while LerpUnclamped and ApproxEqual work on raw components.
 * RGBToHSV and HSVToRGB share one hue layout, six sectors scaled to a single turn, so a change to
 * one needs the same change in the other.
 */
#include "platform/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rf {

namespace {

float Clamp01(float x) {
  if (!(x > 0.0f)) return 0.0f;  // NaN reads as 0
  return x < 1.0f ? x : 1.0f;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ToByte(float x) {
  // Rounds to nearest: 0.5 gives 127.5, which becomes 128 and prints as 80.
  return static_cast<int>(std::lround(Clamp01(x) * 255.0f));
}

}  // namespace

bool ApproxEqual(const Color& a, const Color& b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

Color Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Hsv RGBToHSV(const Color& color) {
  const float r = Clamp01(color.r);
  const float g = Clamp01(color.g);
  const float b = Clamp01(color.b);
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float delta = max - min;
  Hsv out;
  out.v = max;
  if (max <= 0.0f || delta <= 0.0f) return out;  // black or grey: no hue, no saturation
  out.s = delta / max;
  float h;
  // The largest component picks the third of the hue circle and the other two give the offset. For
  // (1, 0, 0.5) the offset is -0.5, which becomes -0.083 after the division by 6 and 0.917 after
  // the wrap.
  if (max == r)
    h = (g - b) / delta;
  else if (max == g)
    h = 2.0f + (b - r) / delta;
  else
    h = 4.0f + (r - g) / delta;
  h /= 6.0f;
  if (h < 0.0f) h += 1.0f;
  // Adding 1 to a tiny negative hue can round to exactly 1, which is stored as 0.
  out.h = h >= 1.0f ? 0.0f : h;
  return out;
}

Color HSVToRGB(float h, float s, float v) {
  s = Clamp01(s);
  v = Clamp01(v);
  // NaN or infinity would survive the wrap below and make the conversion to int undefined.
  if (!std::isfinite(h)) h = 0.0f;
  h -= std::floor(h);  // one turn
  if (s <= 0.0f) return Color(v, v, v, 1.0f);
  const float sector = h * 6.0f;
  // The wrap can also round up to a full turn, giving sector 6; the cap keeps it in the last one.
  // Hue 0.917 gives sector 5 with f near 0.5, so full s and v return about (1, 0, 0.5).
  const int i = std::min(static_cast<int>(sector), 5);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return Color(v, t, p, 1.0f);
    case 1:
      return Color(q, v, p, 1.0f);
    case 2:
      return Color(p, v, t, 1.0f);
    case 3:
      return Color(p, q, v, 1.0f);
    case 4:
      return Color(t, p, v, 1.0f);
    default:
      return Color(v, p, q, 1.0f);
  }
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float c[4] = {0, 0, 0, 1};
  // Seven characters give three rounds, leaving alpha at its preset 1; nine give a fourth that
  // overwrites it.
  for (size_t k = 0; k * 2 + 1 < text.size(); ++k) {
    const int hi = HexDigit(text[1 + k * 2]);
    const int lo = HexDigit(text[2 + k * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(c[0], c[1], c[2], c[3]);
}

std::string ToHtmlStringRGB(const Color& color) {
  return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

std::string ToHtmlStringRGBA(const Color& color) {
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                     ToByte(color.a));
}

}  // namespace rf
