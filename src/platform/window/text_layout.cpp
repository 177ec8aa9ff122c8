#include "platform/window/text_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

#include "platform/log.h"

namespace rf::window {

namespace {

constexpr float kBakePx = 32.0f;  // glyphs are baked at this pixel height and scaled
constexpr int kSdfPadding = FontSet::kFieldPadding;
constexpr unsigned char kSdfEdge = 128;  // value on the outline
constexpr float kSdfScale = 128.0f / kSdfPadding;

// The icon font puts its pictograms in the private use area.
bool IsIcon(uint32_t cp) {
  return cp >= 0xE000 && cp <= 0xF8FF;
}

bool IsCjk(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// A font file mapped read-only: only the tables and glyphs looked at become resident (the CJK
// face is megabytes, of which a game's strings touch a few pages).
struct MappedFile {
  const unsigned char* data = nullptr;
  size_t size = 0;
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data) munmap(const_cast<unsigned char*>(data), size);
  }
  // Lets go of the pages read so far: the mapping stays, and a later glyph reads its pages again
  // from the page cache. The file is read-only and private, so nothing is lost.
  void Release() const {
    if (data) madvise(const_cast<unsigned char*>(data), size, MADV_DONTNEED);
  }
  bool Map(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data = static_cast<const unsigned char*>(p);
        size = static_cast<size_t>(st.st_size);
        madvise(p, size, MADV_RANDOM);  // glyph lookups jump about; no read-ahead
      }
    }
    close(fd);
    return data != nullptr;
  }
};

}  // namespace

struct FontSet::Face {
  MappedFile file;
  stbtt_fontinfo info{};
  float scale = 1;                             // font units to bake pixels
  float ascent = 0, descent = 0, lineGap = 0;  // bake pixels
};

uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

FontSet::FontSet() {
  // The solid corner exists even with no font, so plain rectangles always draw.
  atlasHeight_ = kAtlasStartHeight;
  atlas_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) atlas_[static_cast<size_t>(y * kAtlasWidth + x)] = 255;
  MarkDirty(0, atlasHeight_);
}
FontSet::~FontSet() = default;

bool FontSet::Load(std::string& error, const std::string& fontDir) {
  namespace fs = std::filesystem;
  const auto open = [&](const fs::path& path) -> Face* {
    auto face = std::make_unique<Face>();
    if (!face->file.Map(path)) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(face->file.data, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->file.data, offset)) {
      Debug::LogWarning("window: cannot read the font " + path.string());
      return nullptr;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, kBakePx);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    face->ascent = static_cast<float>(a) * face->scale;
    face->descent = static_cast<float>(d) * face->scale;
    face->lineGap = static_cast<float>(g) * face->scale;
    faces_.push_back(std::move(face));
    return faces_.back().get();
  };
  const fs::path dir(fontDir);
  regular_ = open(dir / "dejavu/DejaVuSans.ttf");
  bold_ = open(dir / "dejavu/DejaVuSans-Bold.ttf");
  cjk_ = open(dir / "wqy/wqy-microhei.ttc");
  icons_ = open(dir / "material-design-icons-iconfont/MaterialIcons-Regular.ttf");
  // An icon fills the em square: at font size N it is N pixels tall, like the letters beside it.
  if (icons_) icons_->scale = stbtt_ScaleForMappingEmToPixels(&icons_->info, kBakePx);
  if (!regular_) regular_ = bold_ ? bold_ : cjk_;
  if (!regular_) {
    error = "no font found (looked for DejaVu Sans and WenQuanYi Micro Hei under " + fontDir +
            "; install fonts-dejavu-core)";
    return false;
  }
  if (!icons_)
    Debug::LogWarning("window: no icon font (fonts-material-design-icons-iconfont); icons show as '?'");
  if (!cjk_) Debug::LogWarning("window: no CJK font (fonts-wqy-microhei); Chinese and Japanese show as '?'");
  MarkDirty(0, atlasHeight_);
  return true;
}

void FontSet::MarkDirty(int top, int bottom) {
  dirtyTop_ = dirty_ ? std::min(dirtyTop_, top) : top;
  dirtyBottom_ = dirty_ ? std::max(dirtyBottom_, bottom) : bottom;
  dirty_ = true;
}

void FontSet::ClearDirty() {
  dirty_ = false;
  dirtyTop_ = dirtyBottom_ = 0;
  // The new glyphs are in the atlas now; until text shows a glyph not baked yet, the font files'
  // pages are not looked at, so they need not stay resident (the faces together are about 1 MB of
  // touched pages by the first frames).
  for (const auto& face : faces_) face->file.Release();
}

bool FontSet::Place(int w, int h, int& x, int& y) {
  if (w + 1 > kAtlasWidth) return false;
  if (shelfX_ + w + 1 > kAtlasWidth) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasMaxHeight) return false;
  if (shelfY_ + h + 1 > atlasHeight_) {
    // Rows are appended, so the glyphs already placed keep their pixels.
    while (shelfY_ + h + 1 > atlasHeight_) atlasHeight_ *= 2;
    atlas_.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

bool FontSet::HasGlyph(uint32_t cp, bool bold) const {
  const Face* face = bold && bold_ ? bold_ : regular_;
  if (face && stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp)) != 0) return true;
  return cjk_ && stbtt_FindGlyphIndex(&cjk_->info, static_cast<int>(cp)) != 0;
}

const FontSet::Glyph& FontSet::GetGlyph(uint32_t cp, bool bold) {
  const uint64_t key = (static_cast<uint64_t>(bold) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  Face* face = bold && bold_ ? bold_ : regular_;
  if (IsIcon(cp) && icons_) face = icons_;
  int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
  if (index == 0 && cjk_ && face != cjk_) {
    if (int k = stbtt_FindGlyphIndex(&cjk_->info, static_cast<int>(cp)); k != 0) {
      face = cjk_;
      index = k;
    }
  }
  if (index == 0 && cp > ' ') index = stbtt_FindGlyphIndex(&face->info, '?');
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * face->scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&face->info, face->scale, index, kSdfPadding, kSdfEdge, kSdfScale,
                                         &w, &h, &xoff, &yoff);
  if (sdf) {
    int ax = 0, ay = 0;
    if (Place(w, h, ax, ay)) {
      for (int row = 0; row < h; ++row)
        std::copy_n(sdf + row * w, w,
                    atlas_.begin() + static_cast<std::ptrdiff_t>((ay + row) * kAtlasWidth + ax));
      g.x0 = static_cast<float>(xoff);
      g.y0 = static_cast<float>(yoff);
      g.w = static_cast<float>(w);
      g.h = static_cast<float>(h);
      g.u0 = static_cast<float>(ax);
      g.v0 = static_cast<float>(ay);
      g.u1 = static_cast<float>(ax + w);
      g.v1 = static_cast<float>(ay + h);
      MarkDirty(ay, ay + h);  // only these rows need sending again
    } else if (!full_) {
      full_ = true;
      Debug::LogWarning("window: the glyph atlas is full; further new glyphs are not drawn");
    }
    stbtt_FreeSDF(sdf, nullptr);
  }
  return glyphs_.emplace(key, g).first->second;
}

void FontSet::Emit(const std::vector<std::pair<uint32_t, Color>>& glyphs, float x, float baseline,
                   float factor, bool bold, std::vector<GlyphQuad>& out) {
  for (const auto& [cp, color] : glyphs) {
    const Glyph& g = GetGlyph(cp, bold);
    if (g.w > 0) {
      const float left = x + g.x0 * factor;
      const float top = baseline - g.y0 * factor;
      out.push_back({left, top - g.h * factor, left + g.w * factor, top, g.u0, g.v1, g.u1, g.v0, color});
    }
    x += g.advance * factor;
  }
}

void FontSet::Layout(const Text& text, const UiRect& rect, float scale, const Color& color,
                     std::vector<GlyphQuad>& out) {
  if (!loaded()) return;
  const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic ||
                    (text.font && text.font->name.find("Bold") != std::string::npos);
  const float sizePx = static_cast<float>(text.fontSize) * scale;
  if (sizePx <= 0) return;
  const float factor = sizePx / kBakePx;
  const Face& face = bold && bold_ ? *bold_ : *regular_;
  const float lineHeight = (face.ascent - face.descent + face.lineGap) * factor;
  const float width = rect.size().x;

  // Lines of (code point, colour), broken at newlines and wrapped at spaces or CJK characters.
  using GlyphLine = std::vector<std::pair<uint32_t, Color>>;
  std::vector<GlyphLine> lines(1);
  std::vector<float> widths(1, 0.0f);
  size_t lastBreak = 0;  // index in the current line where it may be cut (0: none)
  for (const ColoredRun& run : SplitRichText(text.text, color, text.richText)) {
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodePoint(run.text, i);
      if (cp == '\n') {
        lines.emplace_back();
        widths.push_back(0);
        lastBreak = 0;
        continue;
      }
      GlyphLine& line = lines.back();
      const float advance = GetGlyph(cp, bold).advance * factor;
      if (IsCjk(cp) && !line.empty()) lastBreak = line.size();
      if (width > 0 && widths.back() + advance > width + 0.5f && !line.empty() && cp != ' ') {
        const size_t cut = lastBreak > 0 ? lastBreak : line.size();
        GlyphLine rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
        line.resize(cut);
        while (!line.empty() && line.back().first == ' ') line.pop_back();
        while (!rest.empty() && rest.front().first == ' ') rest.erase(rest.begin());
        float w = 0;
        for (const auto& g : line) w += GetGlyph(g.first, bold).advance * factor;
        widths.back() = w;
        w = 0;
        for (const auto& g : rest) w += GetGlyph(g.first, bold).advance * factor;
        lines.push_back(std::move(rest));
        widths.push_back(w);
        lastBreak = 0;
      }
      lines.back().push_back({cp, run.color});
      widths.back() += advance;
      if (cp == ' ') lastBreak = lines.back().size();
    }
  }

  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  const float total = lineHeight * static_cast<float>(lines.size());
  float top = rect.max.y;
  if (row == 1) top = rect.center().y + total * 0.5f;
  if (row == 2) top = rect.min.y + total;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = rect.min.x;
    if (column == 1) x = rect.center().x - widths[i] * 0.5f;
    if (column == 2) x = rect.max.x - widths[i];
    const float baseline = top - face.ascent * factor - lineHeight * static_cast<float>(i);
    Emit(lines[i], x, baseline, factor, bold, out);
  }
}

float FontSet::MeasureLine(std::string_view text, float sizePx, bool bold) {
  if (!loaded()) return 0;
  float w = 0;
  for (size_t i = 0; i < text.size();) w += GetGlyph(NextCodePoint(text, i), bold).advance;
  return w * sizePx / kBakePx;
}

void FontSet::LayoutPlain(std::string_view text, float x, float y, float sizePx, TextAnchor anchor,
                          const Color& color, std::vector<GlyphQuad>& out, bool bold) {
  if (!loaded()) return;
  Text t;
  t.text = std::string(text);
  t.fontSize = static_cast<int>(std::lround(sizePx));
  t.alignment = anchor;
  t.richText = false;
  t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  Layout(t, UiRect{{x, y}, {x, y}}, 1.0f, color, out);
}

}  // namespace rf::window
