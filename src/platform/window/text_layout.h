#pragma once
// Text for the interface: the packaged fonts (DejaVu Sans, with WenQuanYi Micro Hei for CJK and
// Material Icons for pictograms at private-use code points, see platform/ui/ui_icons.h),
// glyphs baked on first use as signed-distance bitmaps into one atlas image, and the layout of a
// Text in its rectangle (wrapping, alignment, rich-text colour tags). No GL here: the renderer
// uploads the atlas when it changed. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/color.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace rf::window {

// Next code point of UTF-8 text at i (advancing i); U+FFFD for a malformed sequence.
uint32_t NextCodePoint(std::string_view text, size_t& i);

struct GlyphQuad {
  float x0, y0, x1, y1;  // screen pixels, origin bottom-left
  float u0, v0, u1, v1;  // atlas pixels (the shader divides by the atlas size)
  Color color;
};

class FontSet {
 public:
  // The atlas image, one byte per pixel, kAtlasWidth wide; it starts kAtlasStartHeight tall and
  // doubles (keeping what it holds) as glyphs need, up to kAtlasMaxHeight. (0, 0) to (3, 3) is solid.
  static constexpr int kAtlasWidth = 512;
  static constexpr int kAtlasStartHeight = 64;
  static constexpr int kAtlasMaxHeight = 2048;
  // Each glyph's bitmap holds this many atlas pixels of distance field round its outline, falling
  // by kFieldPerPixel (of the 0..1 range, 0.5 on the outline) per atlas pixel outwards.
  static constexpr int kFieldPadding = 5;
  static constexpr float kFieldPerPixel = 128.0f / kFieldPadding / 255.0f;

  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Loads the fonts from fontDir (default: the system's font directory). At least one face is
  // needed: false with error naming what is missing otherwise. Missing CJK or bold faces only
  // log a warning (those glyphs fall back).
  bool Load(std::string& error, const std::string& fontDir = "/usr/share/fonts/truetype");
  bool loaded() const { return !faces_.empty(); }

  // Lays out text in rect (screen pixels) at scale pixels per canvas unit, appending quads.
  void Layout(const Text& text, const UiRect& rect, float scale, const Color& color,
              std::vector<GlyphQuad>& out);
  // As Layout, for plain text (the overlays): one line per '\n', no wrapping.
  void LayoutPlain(std::string_view text, float x, float y, float sizePx, TextAnchor anchor,
                   const Color& color, std::vector<GlyphQuad>& out, bool bold = false);
  // True when a loaded face (the bold one when bold, else the regular one, then the CJK one) has
  // a glyph for code point cp; false means it would be drawn as '?'.
  bool HasGlyph(uint32_t cp, bool bold = false) const;
  // Width in pixels of one plain line at sizePx.
  float MeasureLine(std::string_view text, float sizePx, bool bold = false);

  // The atlas pixels (atlasWidth() x atlasHeight()), and whether they changed since the last ClearDirty.
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  int atlasWidth() const { return kAtlasWidth; }
  int atlasHeight() const { return atlasHeight_; }
  bool dirty() const { return dirty_; }
  // The rows [dirtyTop(), dirtyBottom()) hold every pixel changed since the last ClearDirty.
  int dirtyTop() const { return dirtyTop_; }
  int dirtyBottom() const { return dirtyBottom_; }
  // Called once the atlas is uploaded; also lets the font files' pages go until a glyph is baked.
  void ClearDirty();
  // Texture coordinate of the solid corner (for plain rectangles drawn with the same texture).
  static float SolidUv() { return 1.5f; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  struct Face;
  struct Glyph {
    float advance = 0;     // at the bake size, pixels
    float x0 = 0, y0 = 0;  // bitmap's top-left offset from the pen, bake pixels (y down)
    float w = 0, h = 0;    // bitmap size, bake pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  const Glyph& GetGlyph(uint32_t cp, bool bold);
  bool Place(int w, int h, int& x, int& y);
  // The rows [top, bottom) changed: joined with those changed since the last ClearDirty.
  void MarkDirty(int top, int bottom);
  struct Line;
  void Emit(const std::vector<std::pair<uint32_t, Color>>& glyphs, float x, float baseline, float factor,
            bool bold, std::vector<GlyphQuad>& out);

  std::vector<std::unique_ptr<Face>> faces_;  // regular, bold, cjk (any may be missing)
  Face* regular_ = nullptr;
  Face* bold_ = nullptr;
  Face* cjk_ = nullptr;
  Face* icons_ = nullptr;  // pictograms at private-use code points
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<uint8_t> atlas_;
  int atlasHeight_ = 0;
  bool dirty_ = false;
  int dirtyTop_ = 0, dirtyBottom_ = 0;
  int shelfX_ = 4, shelfY_ = 0, shelfH_ = 4;
  bool full_ = false;
};

}  // namespace rf::window
