// The renderer's interface items: pictures from the sprite atlas and texts with their outline.
// Kept apart from the 3D passes in renderer.cpp.
#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/window/renderer.h"
#include "platform/window/ui_mesh.h"

#ifndef RINGFALL_ART_DIR
// Fallback for builds that define no art directory themselves; InitSprites uses it only when its
// artDir is empty.
#define RINGFALL_ART_DIR "art"
#endif

namespace rf::window {

namespace {

constexpr float kFieldPerBakePixel = FontSet::kFieldPerPixel;  // glyphs are baked at atlas scale
constexpr float kBakePx = 32.0f;
constexpr float kThickestEdge = 0.1f;  // the field runs out a little beyond this

}  // namespace

// A failed load is not fatal: it is logged, and the texture still gets valid storage, so later
// draws can bind and sample it.
void Renderer::InitSprites(const std::string& artDir) {
  std::string error;
  if (!sprites_.Load(artDir.empty() ? std::string(RINGFALL_ART_DIR) : artDir, error))
    Debug::LogWarning("window: " + error + "; pictures are plain");
  glGenTextures(1, &spriteTexture_);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const uint8_t blank[4] = {255, 255, 255, 255};
  // One white texel leaves a vertex colour unchanged when multiplied by it. With a loaded atlas
  // the storage comes from SyncSprites below instead.
  if (!sprites_.loaded()) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SyncSprites();
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool Renderer::SyncSprites() {
  if (!sprites_.loaded()) return false;
  const bool taller = sprites_.height() != spriteTextureHeight_;
  std::vector<SpriteAtlas::Upload> uploads;
  // Must come before TakeUploads, so that the pictures already sent are in the list again and
  // refill the new storage.
  if (taller) sprites_.RequeueAll();  // new storage starts empty
  uploads = sprites_.TakeUploads();
  // Nothing is bound on this path, so a caller may rely on the binding only after true.
  if (!taller && uploads.empty()) return false;
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (taller) {
    spriteTextureHeight_ = sprites_.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprites_.width(), spriteTextureHeight_, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  for (const SpriteAtlas::Upload& u : uploads)
    glTexSubImage2D(GL_TEXTURE_2D, 0, u.x, u.y, u.width, u.height, GL_RGBA, GL_UNSIGNED_BYTE, u.rgba.data());
  return true;
}

glm::vec2 Renderer::SpriteTexel() const {
  // Without the atlas the texture is one white pixel.
  if (!sprites_.loaded() || spriteTextureHeight_ <= 0) return glm::vec2(1.0f);
  // Divides by the height of the texture's storage, not the atlas's current one, so coordinates
  // match what was last allocated even if the atlas has grown since.
  return {1.0f / static_cast<float>(sprites_.width()), 1.0f / static_cast<float>(spriteTextureHeight_)};
}

const Sprite* Renderer::SceneSprite(std::string_view name) {
  if (name.empty()) return nullptr;
  // Place can add the picture to the atlas, so its pixels reach the texture only with the next
  // SyncSprites.
  if (const Sprite* s = sprites_.Place(name)) return s;
  if (sprites_.loaded()) {
    static std::set<std::string, std::less<>> warned;  // once per name, not once per frame
    if (warned.insert(std::string(name)).second)
      Debug::LogWarning("window: no picture \"" + std::string(name) +
                        "\" in the atlas; the sprite is drawn as a soft round mark");
  }
  return nullptr;
}

void Renderer::AddImage(const UiItem& item) {
  // Invisible images leave before Place, so they neither take atlas room nor cause a warning.
  if (item.color.a <= 0) return;
  const bool named = item.sprite && !item.sprite->empty();
  if (const Sprite* s = named ? sprites_.Place(*item.sprite) : nullptr) {
    AppendSprite(uiVertices_, {item.rect, item.color, item.scale, item.type, item.fillMethod, item.fill}, *s);
    return;
  }
  if (named && sprites_.loaded()) {
    static std::set<std::string> warned;  // once per name, not once per frame
    if (warned.insert(*item.sprite).second)
      Debug::LogWarning("window: no picture \"" + *item.sprite +
                        "\" in the atlas; drawn as a plain rectangle");
  }
  UiRect r = item.rect;
  // Only Filled images are cut; the others keep their whole rectangle. A Filled one from x 100 to
  // 300 with fill 0.25 ends at x 150; a vertical fill grows from the bottom edge.
  const float fill = item.type == ImageType::Filled ? std::clamp(item.fill, 0.0f, 1.0f) : 1.0f;
  if (item.fillMethod == FillMethod::Vertical)
    r.max.y = r.min.y + r.size().y * fill;
  else
    r.max.x = r.min.x + r.size().x * fill;
  if (r.max.x > r.min.x && r.max.y > r.min.y) AddRect(r, item.color);
}

void Renderer::AddText(const UiItem& item, size_t index) {
  const Text& text = *item.text;
  glyphs_.clear();
  fonts_.Layout(text, item.rect, item.scale, item.color, glyphs_);
  if (!glyphs_.empty()) {
    // Starts from the first glyph, since an empty box at the origin would stretch the bounds to
    // the screen's corner.
    UiRect b{{glyphs_[0].x0, glyphs_[0].y0}, {glyphs_[0].x1, glyphs_[0].y1}};
    for (const GlyphQuad& q : glyphs_) {
      b.min = glm::min(b.min, glm::vec2(q.x0, q.y0));
      b.max = glm::max(b.max, glm::vec2(q.x1, q.y1));
    }
    // Recorded before the hidden check, so the bounds are known even for frames drawn without
    // their texts. The outline and shadow offset are not counted.
    textBounds_.push_back({index, b});
  }
  if (textsHidden_) return;
  if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
    // At least 1, because the edge below divides by it.
    const float fontPx = std::max(1.0f, static_cast<float>(text.fontSize) * item.scale);
    const float outlinePx = text.outlineWidth * item.scale;
    // Converts the outline to baked pixels, then to field units: 4 px on a 64 px font is 4 * 32 /
    // 64 = 2 baked pixels. Wider outlines stop growing at kThickestEdge.
    const float edge = std::max(kThickestEdge, 0.5f - outlinePx * kBakePx / fontPx * kFieldPerBakePixel);
    // A soft drop shadow under the outline gives the label depth over busy backgrounds.
    const Color shadow{0, 0, 0, 0.35f * item.color.a * text.outlineColor.a};
    // The shadow drops by 0.9 of the outline but at least 1.5 px: a 4 px outline gives 3.6, a 1 px
    // one 1.5.
    AddQuads(glyphs_, edge, &shadow, {0, -std::max(1.5f, outlinePx * 0.9f)});
    Color rim = text.outlineColor;
    // The rim fades together with the text's own alpha.
    rim.a *= item.color.a;
    AddQuads(glyphs_, edge, &rim);
  }
  // Added last, so the glyphs blend over their rim and shadow.
  AddQuads(glyphs_);
}

}  // namespace rf::window
