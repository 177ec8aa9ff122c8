#include "skins/skin_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/random.h"
#include "platform/texture_library.h"

namespace SkinArt {

namespace {

constexpr float kPi = 3.14159265358979f;
using Rgba = glm::vec4;  // 0 to 1, straight alpha

Rgba Hex(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Fract(float x) {
  return x - std::floor(x);
}

Rgba Hue(float h) {
  const float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
  return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), 1};
}

// Fills an image from f(x, y) with x, y in [0, 1] (y down), 3 x 3 samples per pixel.
rf::TextureImage Paint(int w, int h, bool repeat, const std::function<Rgba(float, float)>& f) {
  rf::TextureImage img;
  img.width = w;
  img.height = h;
  img.repeat = repeat;
  img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  constexpr int kSub = 3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba sum{0};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const float u =
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) / static_cast<float>(w);
          const float v =
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) / static_cast<float>(h);
          const Rgba c = f(u, v);
          sum += Rgba(glm::vec3(c) * c.w, c.w);  // premultiplied, so soft edges keep their colour
        }
      sum /= static_cast<float>(kSub * kSub);
      const glm::vec3 rgb = sum.w > 1e-4f ? glm::vec3(sum) / sum.w : glm::vec3(0);
      uint8_t* p = img.At(x, y);
      for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255));
    }
  return img;
}

// The point of the unit sphere at wrap coordinates (u across, v down from the north pole), in the
// ball's own frame. The wrap's centre (u 0.75, v 0.5) is -z, the side facing the game's camera.
glm::vec3 SpherePoint(float u, float v) {
  const float lon = u * 2 * kPi, lat = v * kPi;
  return {std::cos(lon) * std::sin(lat), std::cos(lat), std::sin(lon) * std::sin(lat)};
}

// 1 within angle `radius` of centre on the sphere, 0 beyond, with a soft edge.
float Disc(const glm::vec3& p, const glm::vec3& centre, float radius, float soft = 0.02f) {
  const float angle = std::acos(std::clamp(glm::dot(p, centre), -1.0f, 1.0f));
  return 1 - Smooth(radius - soft, radius + soft, angle);
}

// A disc on the sphere that skips the arc cosine where it is plainly outside: below the cosine of
// its outer edge (with a margin far above acos's error) Disc is exactly 0, so the pixels stay the
// same while a wrap of many discs costs a dot product per disc for most samples.
struct SphereDisc {
  glm::vec3 centre;
  float radius, soft, outside;  // outside: dot products below it are beyond the soft edge
  SphereDisc(const glm::vec3& c, float r, float s) : centre(c), radius(r), soft(s) {
    outside = std::cos(std::min(kPi, r + s + 0.01f));
  }
  float operator()(const glm::vec3& p) const {
    return glm::dot(p, centre) < outside ? 0.0f : Disc(p, centre, radius, soft);
  }
};

glm::vec3 RandomDirection(rf::RandomStream& r) {
  const float z = r.Range(-1.0f, 1.0f), a = r.Range(0.0f, 2 * kPi);
  const float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(a), z, s * std::sin(a)};
}

const glm::vec3 kFront{0, 0, -1};

// Picture coordinates (x right, y up) of p seen from the front.
glm::vec2 FrontPlane(const glm::vec3& p) {
  return {p.x, p.y};
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

float Longitude(const glm::vec3& p) {
  return std::atan2(p.z, p.x) / (2 * kPi) + 0.5f;
}
float Latitude(const glm::vec3& p) {
  return std::acos(std::clamp(p.y, -1.0f, 1.0f)) / kPi;
}

using BallPaint = std::function<Rgba(const glm::vec3&)>;

std::vector<BallPaint> BallPaints(uint64_t seed) {
  std::vector<BallPaint> paints(kBallSkins);
  // 1: stripes, navy and white bands with a red equator.
  paints[1] = [](const glm::vec3& p) {
    Rgba c = Fract(Latitude(p) * 7.0f) < 0.5f ? Hex(0x1d3557) : Hex(0xf1faee);
    if (std::fabs(p.y) < 0.12f) c = Hex(0xe63946);
    return c;
  };
  // 2: spotted, red with black dots.
  {
    rf::RandomStream r(seed ^ 2);
    std::vector<SphereDisc> dots;
    for (int i = 0; i < 14; ++i) dots.emplace_back(RandomDirection(r), 0.28f, 0.02f);
    paints[2] = [dots](const glm::vec3& p) {
      float d = 0;
      for (const SphereDisc& dot : dots) d = std::max(d, dot(p));
      return Mix(Hex(0xd62828), Hex(0x1b1b1b), d);
    };
  }
  // 3: metallic, a chrome reflection of sky and ground with bright bands.
  paints[3] = [](const glm::vec3& p) {
    const float y = p.y;
    Rgba c = y > 0 ? Mix(Hex(0xc9d6df), Hex(0xffffff), y) : Mix(Hex(0x6b7580), Hex(0x2f3640), -y * 1.5f);
    c = Mix(c, Hex(0xffffff), Smooth(0.05f, 0.0f, std::fabs(y - 0.05f)) * 0.9f);
    c = Mix(c, Hex(0xe8eef3), Smooth(0.07f, 0.0f, std::fabs(y - 0.55f)) * 0.6f);
    return c;
  };
  // 4: glowing, a white-hot front fading to neon green, bright enough for the glow pass.
  paints[4] = [](const glm::vec3& p) {
    const float t = glm::dot(p, kFront) * 0.5f + 0.5f;
    const Rgba c = Mix(Hex(0x39ff14), Hex(0xf6ffb0), Smooth(0.5f, 1.0f, t));
    const float ring = std::fabs(Fract(Longitude(p) * 12) - 0.5f);
    return Mix(c, Hex(0xffffff), Smooth(0.1f, 0.0f, ring) * 0.5f);
  };
  // 5: eight-ball-like, black with a white roundel and a black 8 on the front.
  paints[5] = [](const glm::vec3& p) {
    Rgba c = Hex(0x111418);
    if (glm::dot(p, kFront) > 0) {
      const glm::vec2 q = FrontPlane(p);
      const float roundel = 1 - Smooth(0.40f, 0.43f, glm::length(q));
      c = Mix(c, Hex(0xf4f4f4), roundel);
      const float top = std::fabs(glm::length(q - glm::vec2(0, 0.11f)) - 0.085f);
      const float bottom = std::fabs(glm::length(q - glm::vec2(0, -0.1f)) - 0.105f);
      c = Mix(c, Hex(0x111418), (1 - Smooth(0.025f, 0.04f, std::min(top, bottom))) * roundel);
    }
    return c;
  };
  // 6: a face, yellow with eyes, cheeks and a smile.
  paints[6] = [](const glm::vec3& p) {
    Rgba c = Hex(0xffd23f);
    if (glm::dot(p, kFront) > 0.2f) {
      const glm::vec2 q = FrontPlane(p);
      const float eyes = std::min(glm::length((q - glm::vec2(-0.22f, 0.18f)) * glm::vec2(1, 0.7f)),
                                  glm::length((q - glm::vec2(0.22f, 0.18f)) * glm::vec2(1, 0.7f)));
      c = Mix(c, Hex(0x2b2d42), 1 - Smooth(0.07f, 0.09f, eyes));
      const float mouth = std::fabs(glm::length(q - glm::vec2(0, 0.12f)) - 0.38f);
      if (q.y < -0.05f) c = Mix(c, Hex(0x2b2d42), 1 - Smooth(0.03f, 0.05f, mouth));
      const float cheeks =
          std::min(glm::length(q - glm::vec2(-0.42f, -0.08f)), glm::length(q - glm::vec2(0.42f, -0.08f)));
      c = Mix(c, Hex(0xff8c61), (1 - Smooth(0.06f, 0.12f, cheeks)) * 0.7f);
    }
    return c;
  };
  // 7: checkered, purple and lime.
  paints[7] = [](const glm::vec3& p) {
    const int a = static_cast<int>(Longitude(p) * 10) + static_cast<int>(Latitude(p) * 5);
    return a % 2 == 0 ? Hex(0x6a4c93) : Hex(0x8ac926);
  };
  // 8: swirl, orange and cream spiral arms.
  paints[8] = [](const glm::vec3& p) {
    const float s = std::sin(Longitude(p) * 2 * kPi * 3 + Latitude(p) * kPi * 6);
    return Mix(Hex(0xff7b00), Hex(0xfff3d6), Smooth(-0.2f, 0.2f, s));
  };
  // 9: a night sky, deep blue with seeded stars.
  {
    rf::RandomStream r(seed ^ 9);
    std::vector<SphereDisc> stars;
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 dir = RandomDirection(r);
      stars.emplace_back(dir, r.Range(0.03f, 0.09f), 0.02f);
    }
    paints[9] = [stars](const glm::vec3& p) {
      Rgba c = Mix(Hex(0x0b132b), Hex(0x3a506b), p.y * 0.5f + 0.5f);
      for (const SphereDisc& star : stars) {
        const float cover = star(p);
        if (cover > 0) c = Mix(c, Hex(0xfffbe0), cover);
      }
      return c;
    };
  }
  // 10: rainbow bands around the ball (this skin also recolours the spot at every bounce).
  paints[10] = [](const glm::vec3& p) { return Mix(Hue(Fract(Longitude(p) * 2)), Hex(0xffffff), 0.15f); };
  // 11: lava, dark rock with glowing cracks from noise.
  paints[11] = [](const glm::vec3& p) {
    const float lon = Longitude(p), lat = Latitude(p);
    // Noise on a wrap that repeats across longitude: the two ends blended.
    auto n = [&](float x) { return rf::Noise::Perlin(x * 8, lat * 6 + 3.7f); };
    const float v = n(lon) * (1 - lon) + n(lon - 1) * lon;
    const float crack = 1 - Smooth(0.0f, 0.06f, std::fabs(v - 0.5f));
    return Mix(Hex(0x2d1e2f), Mix(Hex(0xff5400), Hex(0xffd000), crack), crack);
  };
  return paints;
}

using MarkPaint = std::function<float(glm::vec2)>;  // coverage 0 to 1 at q in [-0.5, 0.5]^2

float Polar(glm::vec2 q, float& angle) {
  angle = std::atan2(q.y, q.x);
  return glm::length(q);
}

std::vector<MarkPaint> MarkPaints(uint64_t seed) {
  std::vector<MarkPaint> marks(kSplashSprites);
  // 0: the default splash, a wobbly blob with drops around it.
  {
    rf::RandomStream r(seed ^ 100);
    std::vector<std::pair<glm::vec2, float>> drops;
    for (int i = 0; i < 7; ++i) {
      const float a = r.Range(0.0f, 2 * kPi), d = r.Range(0.34f, 0.44f);
      const float size = r.Range(0.025f, 0.05f);
      drops.emplace_back(glm::vec2(std::cos(a) * d, std::sin(a) * d), size);
    }
    const float phase = r.Range(0.0f, 2 * kPi);
    marks[0] = [drops, phase](glm::vec2 q) {
      float a = 0;
      const float rr = Polar(q, a);
      const float edge = 0.26f + 0.035f * std::sin(a * 5 + phase) + 0.02f * std::sin(a * 9 - phase);
      float c = 1 - Smooth(edge - 0.01f, edge + 0.01f, rr);
      for (const auto& [at, size] : drops)
        c = std::max(c, 1 - Smooth(size - 0.01f, size + 0.01f, glm::length(q - at)));
      return c;
    };
  }
  // 1: a five-pointed star.
  marks[1] = [](glm::vec2 q) {
    float a = 0;
    const float r = Polar(q, a);
    const float k = std::fabs(Fract(a / (2 * kPi) * 5 + 0.25f) - 0.5f) * 2;  // 1 at a tip
    const float edge = 0.18f + 0.25f * k * k;
    return 1 - Smooth(edge - 0.012f, edge + 0.012f, r);
  };
  // 2: a heart.
  marks[2] = [](glm::vec2 q) {
    const glm::vec2 p = q * 2.6f + glm::vec2(0, 0.15f);
    const float f = std::pow(p.x * p.x + p.y * p.y - 1, 3.0f) - p.x * p.x * p.y * p.y * p.y;
    return 1 - Smooth(-0.03f, 0.03f, f);
  };
  // 3: a flower of six petals with a hole in the middle.
  marks[3] = [](glm::vec2 q) {
    float a = 0;
    const float r = Polar(q, a);
    const float edge = 0.3f + 0.13f * std::cos(a * 6);
    return (1 - Smooth(edge - 0.012f, edge + 0.012f, r)) * Smooth(0.06f, 0.08f, r);
  };
  // 4: a thick ring.
  marks[4] = [](glm::vec2 q) { return 1 - Smooth(0.07f, 0.09f, std::fabs(glm::length(q) - 0.32f)); };
  // 5: a burst of twelve spikes.
  marks[5] = [](glm::vec2 q) {
    float a = 0;
    const float r = Polar(q, a);
    const float k = std::fabs(Fract(a / (2 * kPi) * 12) - 0.5f) * 2;
    const float edge = 0.16f + 0.3f * k * k * k;
    return 1 - Smooth(edge - 0.012f, edge + 0.012f, r);
  };
  // 6: a paw print.
  marks[6] = [](glm::vec2 q) {
    float c = 1 - Smooth(0.15f, 0.17f, glm::length((q - glm::vec2(0, -0.1f)) * glm::vec2(1, 1.25f)));
    const glm::vec2 toes[4] = {{-0.25f, 0.08f}, {-0.09f, 0.24f}, {0.09f, 0.24f}, {0.25f, 0.08f}};
    for (const glm::vec2& t : toes) c = std::max(c, 1 - Smooth(0.075f, 0.09f, glm::length(q - t)));
    return c;
  };
  // 7: a snowflake, six arms with side branches.
  marks[7] = [](glm::vec2 q) {
    float d = 1;
    for (int i = 0; i < 6; ++i) {
      const float a = static_cast<float>(i) * kPi / 3;
      const glm::vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
      d = std::min(d, SegmentDistance(q, {0, 0}, dir * 0.44f));
      for (float s : {0.2f, 0.32f}) {
        const glm::vec2 at = dir * s;
        d = std::min(d, SegmentDistance(q, at, at + (dir + side) * 0.08f));
        d = std::min(d, SegmentDistance(q, at, at + (dir - side) * 0.08f));
      }
    }
    return 1 - Smooth(0.022f, 0.034f, d);
  };
  // 8: a cluster of seeded bubbles.
  {
    rf::RandomStream r(seed ^ 108);
    std::vector<std::pair<glm::vec2, float>> bubbles{{{0, 0}, 0.17f}};
    for (int i = 0; i < 9; ++i) {
      const float a = r.Range(0.0f, 2 * kPi), d = r.Range(0.15f, 0.36f);
      const float size = r.Range(0.04f, 0.1f);
      bubbles.emplace_back(glm::vec2(std::cos(a) * d, std::sin(a) * d), size);
    }
    marks[8] = [bubbles](glm::vec2 q) {
      float c = 0;
      for (const auto& [at, size] : bubbles) {
        const float d = glm::length(q - at);
        c = std::max(
            c, (1 - Smooth(size - 0.01f, size + 0.01f, d)) * (0.55f + 0.45f * Smooth(size * 0.5f, size, d)));
      }
      return c;
    };
  }
  return marks;
}

using PatternPaint = std::function<float(float, float)>;  // brightness 0 to 1, tileable over [0, 1]^2

std::vector<PatternPaint> ColumnPatterns() {
  std::vector<PatternPaint> p(kColumnTextures);
  // 0: diagonal stripes.
  p[0] = [](float u, float v) {
    return 0.62f + 0.38f * Smooth(0.27f, 0.23f, std::fabs(Fract((u + v) * 4) - 0.5f));
  };
  // 1: bricks.
  p[1] = [](float u, float v) {
    const float row = std::floor(v * 8);
    const float x = u * 4 + static_cast<float>(static_cast<int>(row) % 2) * 0.5f;
    const float fx = Fract(x), fy = v * 8 - row;
    const float mortar = std::min(std::min(fx, 1 - fx) * 4, std::min(fy, 1 - fy));
    return 0.55f + 0.45f * Smooth(0.03f, 0.08f, mortar);
  };
  // 2: dots.
  p[2] = [](float u, float v) {
    const float x = Fract(u * 6) - 0.5f, y = Fract(v * 6) - 0.5f;
    return 1.0f - 0.4f * (1 - Smooth(0.18f, 0.24f, std::sqrt(x * x + y * y)));
  };
  // 3: zigzag.
  p[3] = [](float u, float v) {
    const float y = v * 4 + std::fabs(Fract(u * 6) - 0.5f) * 1.2f;
    return 0.6f + 0.4f * Smooth(0.2f, 0.16f, std::fabs(Fract(y) - 0.5f));
  };
  // 4: waves.
  p[4] = [](float u, float v) {
    const float y = v * 5 + 0.15f * std::sin(u * 2 * kPi * 3);
    return 0.58f + 0.42f * Smooth(0.22f, 0.18f, std::fabs(Fract(y) - 0.5f));
  };
  // 5: scales.
  p[5] = [](float u, float v) {
    const float row = std::floor(v * 8);
    const float fx = Fract(u * 6 + static_cast<float>(static_cast<int>(row) % 2) * 0.5f) - 0.5f;
    const float fy = v * 8 - row;
    const float d = std::sqrt(fx * fx + fy * fy);
    return 0.6f + 0.4f * Smooth(0.55f, 0.45f, d) * Smooth(0.0f, 0.3f, d);
  };
  // 6: checks.
  p[6] = [](float u, float v) {
    const int a = static_cast<int>(std::floor(u * 6)) + static_cast<int>(std::floor(v * 6));
    return a % 2 == 0 ? 1.0f : 0.62f;
  };
  // 7: marble veins from noise, tileable by blending the wrap's ends.
  p[7] = [](float u, float v) {
    auto n = [](float x, float y) { return rf::Noise::Perlin(x * 4, y * 4 + 11.0f); };
    const float top = n(u, v) * (1 - u) + n(u - 1, v) * u;
    const float bottom = n(u, v - 1) * (1 - u) + n(u - 1, v - 1) * u;
    const float b = top * (1 - v) + bottom * v;
    const float vein = std::fabs(std::sin((u * 2 + b * 4) * kPi * 2));
    return 0.6f + 0.4f * Smooth(0.0f, 0.35f, vein);
  };
  return p;
}

// A lit ball picture in a 96 x 96 image, its surface coloured by paint.
rf::TextureImage BallPicture(const BallPaint& paint) {
  return Paint(96, 96, false, [&](float x, float y) {
    const glm::vec2 q{(x * 2 - 1) / 0.86f, (1 - y * 2) / 0.86f};
    const float r = glm::length(q);
    if (r >= 1) return Rgba{0};
    const glm::vec3 n{q.x, q.y, -std::sqrt(std::max(0.0f, 1 - r * r))};  // towards the viewer at -z
    const Rgba base = paint(n);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));
    const float lit = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
    const float highlight =
        std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, n), glm::vec3(0, 0, -1))), 24.0f);
    return Rgba(glm::vec3(base) * lit + glm::vec3(highlight * 0.5f), 1 - Smooth(0.97f, 1.0f, r));
  });
}

// The shop's picture of a column: a section in tint with pattern, shaded across its width.
rf::TextureImage ColumnPicture(const Rgba& tint, const PatternPaint& pattern) {
  return Paint(96, 96, false, [&](float x, float y) {
    const float side = (x - 0.5f) / 0.3f;
    if (std::fabs(side) >= 1 || y < 0.06f || y > 0.94f) return Rgba{0};
    const float shade = 0.6f + 0.4f * std::sqrt(std::max(0.0f, 1 - side * side));
    const float u = std::asin(side) / kPi * 0.5f + 0.25f;
    return Rgba(glm::vec3(tint) * pattern(u, y * 0.9f) * shade, 1 - Smooth(0.96f, 1.0f, std::fabs(side)));
  });
}

}  // namespace

std::string BallTexture(int skin) {
  return "ball_skin_" + std::to_string(skin);
}
std::string SplashSprite(int entry) {
  return "splash_" + std::to_string(entry);
}
std::string ColumnTexture(int entry) {
  return "column_" + std::to_string(entry);
}
std::string BallIcon(int skin) {
  return "shop_ball_" + std::to_string(skin);
}
std::string SplashIcon(int entry) {
  return "shop_splash_" + std::to_string(entry);
}
std::string ColumnIcon(int entry) {
  return "shop_column_" + std::to_string(entry);
}
std::string PlainColumnIcon() {
  return "shop_column_plain";
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 1; i < kBallSkins; ++i) names.push_back(BallTexture(i));
  for (int i = 0; i < kBallSkins; ++i) names.push_back(BallIcon(i));
  for (int i = 0; i < kSplashSprites; ++i) {
    names.push_back(SplashSprite(i));
    names.push_back(SplashIcon(i));
  }
  for (int i = 0; i < kColumnTextures; ++i) {
    names.push_back(ColumnTexture(i));
    names.push_back(ColumnIcon(i));
  }
  names.push_back(PlainColumnIcon());
  for (const char* mark : {kSelectFrame, kPadlock, kCoin}) names.emplace_back(mark);
  return names;
}

void Draw(uint64_t seed) {
  if (rf::Textures::Has(kCoin)) return;  // once per process
  // The random draws happen here, in a fixed order; the pixels are painted when first asked for.
  const std::vector<BallPaint> balls = BallPaints(seed);
  for (size_t i = 1; i < balls.size(); ++i) {
    const BallPaint& paint = balls[i];
    const int skin = static_cast<int>(i);
    rf::Textures::AddPainter(BallTexture(skin), [paint] {
      return Paint(256, 128, true, [&](float u, float v) { return paint(SpherePoint(u, v)); });
    });
    rf::Textures::AddPainter(BallIcon(skin), [paint] { return BallPicture(paint); });
  }
  // The plain ball takes the colour schemes' colours; its picture shows the first scheme's.
  rf::Textures::AddPainter(BallIcon(0),
                           [] { return BallPicture([](const glm::vec3&) { return Hex(0xff5973); }); });

  const std::vector<MarkPaint> marks = MarkPaints(seed);
  for (size_t i = 0; i < marks.size(); ++i) {
    const MarkPaint& m = marks[i];
    const int entry = static_cast<int>(i);
    rf::Textures::AddPainter(SplashSprite(entry), [m] {
      return Paint(128, 128, false, [&](float x, float y) { return Rgba(1, 1, 1, m({x - 0.5f, 0.5f - y})); });
    });
    const Rgba tint = Mix(Hue(static_cast<float>(i) / kSplashSprites), Hex(0xffffff), 0.4f);
    rf::Textures::AddPainter(SplashIcon(entry), [m, tint] {
      return Paint(96, 96, false, [&](float x, float y) {
        return Rgba(glm::vec3(tint), m({(x - 0.5f) * 1.1f, (0.5f - y) * 1.1f}));
      });
    });
  }

  const std::vector<PatternPaint> patterns = ColumnPatterns();
  for (size_t i = 0; i < patterns.size(); ++i) {
    const PatternPaint& p = patterns[i];
    const int entry = static_cast<int>(i);
    rf::Textures::AddPainter(ColumnTexture(entry), [p] {
      return Paint(128, 128, true, [&](float u, float v) {
        const float b = p(u, v);
        return Rgba(b, b, b, 1);
      });
    });
    const Rgba tint = Mix(Hue(static_cast<float>(i) / kColumnTextures), Hex(0xffffff), 0.35f);
    rf::Textures::AddPainter(ColumnIcon(entry), [tint, p] { return ColumnPicture(tint, p); });
  }
  rf::Textures::AddPainter(PlainColumnIcon(),
                           [] { return ColumnPicture(Hex(0xe6e6f2), [](float, float) { return 1.0f; }); });

  rf::Textures::AddPainter(kSelectFrame, [] {
    return Paint(128, 128, false, [](float x, float y) {
      // Distance outside a rounded square, then a band 7 % wide inside its edge.
      const glm::vec2 q = glm::abs(glm::vec2(x, y) - 0.5f) - glm::vec2(0.36f);
      const float d = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - 0.1f;
      return Rgba(1, 1, 1, Smooth(-0.085f, -0.07f, d) * (1 - Smooth(-0.01f, 0.005f, d)));
    });
  });
  rf::Textures::AddPainter(kCoin, [] {
    return Paint(64, 64, false, [](float x, float y) {
      const glm::vec2 q{x - 0.5f, 0.5f - y};
      const float r = glm::length(q);
      const float edge = 1 - Smooth(0.44f, 0.46f, r);
      const float rim = Smooth(0.33f, 0.35f, r);
      // Lit from the top left, a darker rim and an embossed ring inside it.
      Rgba c = Mix(Hex(0xffd54a), Hex(0xfff2a8), Smooth(0.2f, -0.3f, q.x - q.y));
      c = Mix(c, Hex(0xd99a1e), rim);
      c = Mix(c, Hex(0xc98a12), 1 - Smooth(0.015f, 0.03f, std::fabs(r - 0.24f)));
      return Rgba(glm::vec3(c), edge);
    });
  });
  rf::Textures::AddPainter(kPadlock, [] {
    return Paint(64, 64, false, [](float x, float y) {
      const glm::vec2 q{x - 0.5f, 0.5f - y};
      const glm::vec2 body = glm::abs(q - glm::vec2(0, -0.12f)) - glm::vec2(0.26f, 0.2f);
      const float inBody = 1 - Smooth(-0.01f, 0.01f, std::max(body.x, body.y));
      const float shackle = std::fabs(glm::length(q - glm::vec2(0, 0.1f)) - 0.16f);
      const float inShackle = q.y > 0.06f ? 1 - Smooth(0.045f, 0.065f, shackle) : 0.0f;
      const float keyhole = 1 - Smooth(0.04f, 0.055f, glm::length(q - glm::vec2(0, -0.1f)));
      return Rgba(1, 1, 1, std::max(inBody * (1 - keyhole), inShackle));
    });
  });
}

}  // namespace SkinArt
