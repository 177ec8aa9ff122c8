/*
 * Measures pictures so that drawn output can be checked by numbers: how much of an image is near
 * given colours, how far two images differ, how well two colours contrast and what the mean colour
 * of a rectangle is. MeasurePng reads and counts in one go, while LoadPngRgb fills an RgbImage for
 * DifferentShare and MeanColour to work on. Pixels are handled as three bytes each, rows from the
 * top down, and alpha plays no part.
 */
#include "platform/window/image_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include <stb_image.h>

namespace rf::window {

bool MeasurePng(const std::string& path, const std::vector<Color>& colours, float tolerance,
                ImageColours& out) {
  int w = 0, h = 0, n = 0;
  // The final 3 makes stb_image convert to RGB whatever the file holds; n only receives the file's
  // own channel count. On failure out is left untouched.
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &n, 3),
                                                         stbi_image_free);
  if (!pixels) return false;
  out = ImageColours{};
  out.width = w;
  out.height = h;
  std::vector<long> near(colours.size(), 0);
  std::unordered_set<uint32_t> distinct;
  const long count = static_cast<long>(w) * h;
  for (long i = 0; i < count; ++i) {
    const unsigned char* p = pixels.get() + i * 3;
    distinct.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    // Colours are tested independently, so a pixel near two of them counts for both and the shares
    // may add up to more than 1. All three channels must be within tolerance: 0.02 allows 5 steps
    // of 255.
    for (size_t k = 0; k < colours.size(); ++k) {
      const Color& c = colours[k];
      if (std::fabs(p[0] / 255.0f - c.r) <= tolerance && std::fabs(p[1] / 255.0f - c.g) <= tolerance &&
          std::fabs(p[2] / 255.0f - c.b) <= tolerance)
        ++near[k];
    }
  }
  out.distinctColours = static_cast<int>(distinct.size());
  for (long k : near)
    out.shares.push_back(count > 0 ? static_cast<float>(k) / static_cast<float>(count) : 0.0f);
  return true;
}

bool LoadPngRgb(const std::string& path, RgbImage& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(data);
  return true;
}

// Counts pixels, not channels: with tolerance 2, (10, 10, 10) against (12, 13, 20) adds one. A
// difference equal to the tolerance still passes, and -1 means the buffers differ in size.
long DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channelTolerance) {
  if (a.size() != b.size()) return -1;
  long different = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k])) > channelTolerance) {
        ++different;
        break;
      }
  return different;
}

float DifferentShare(const RgbImage& a, const RgbImage& b, int channelTolerance) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.pixels.empty())
    return 1.0f;
  // The check above rules out both the -1 result and a division by zero; two empty images
  // therefore count as wholly different.
  return static_cast<float>(DifferentPixels(a.pixels, b.pixels, channelTolerance)) /
         static_cast<float>(a.pixels.size() / 3);
}

namespace {

// Decodes an sRGB channel to linear light, for example 0.5 to about 0.214, as luminance weights
// apply only to linear values.
float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const Color& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

}  // namespace

// The order of the colours does not matter: equal ones give 1, black and white give 1.05 / 0.05 =
// 21.
float ContrastRatio(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color MeanColour(const RgbImage& image, const UiRect& rect) {
  const int x0 = std::clamp(static_cast<int>(rect.min.x), 0, image.width);
  const int x1 = std::clamp(static_cast<int>(rect.max.x), 0, image.width);
  // Rows top-down in the image, bottom-up on screen.
  const int y0 = std::clamp(image.height - static_cast<int>(rect.max.y), 0, image.height);
  // The flip swaps the edges: in an image 100 high, screen rows 10 to 30 become image rows 70 up
  // to but not including 90.
  const int y1 = std::clamp(image.height - static_cast<int>(rect.min.y), 0, image.height);
  double sum[3] = {0, 0, 0};
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p =
          image.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 3;
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++n;
    }
  // A rectangle that is empty or wholly outside the image is clamped to no pixels and reads as
  // black.
  if (n == 0) return Colors::black;
  return {static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
          static_cast<float>(sum[2] / n / 255.0), 1};
}

}  // namespace rf::window
