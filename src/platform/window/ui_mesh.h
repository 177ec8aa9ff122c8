#pragma once
// The interface's triangles: pictures (stretched, nine-sliced, filled along an edge or around
// their centre) and glyphs as vertices of one buffer, drawn by one call. No GL here: the renderer
// uploads the buffer. Main thread.
#include <cstddef>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/color.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/window/sprite_atlas.h"

namespace rf::window {

// One vertex: position (screen pixels), texture position (pixels of the texture named by kind),
// colour, kind (kUiFontTexture: a distance-field glyph or a plain rectangle; kUiSpriteTexture: a
// picture), the distance-field edge (0.5 the glyph's outline, lower values grow it) and the
// field's softness (how much it changes across one screen pixel: the edge is smoothed over that
// much either side). Each kind is drawn by its own program, so neither pays for the other's texture.
inline constexpr int kUiVertexFloats = 11;
inline constexpr int kUiKindFloat = 8;  // where a vertex's kind is
inline constexpr float kUiFontTexture = 0.0f;
inline constexpr float kUiSpriteTexture = 1.0f;

// Appends the two triangles of a rectangle with texture rectangle uvMin..uvMax (uvMin at pos.min).
void AppendUiQuad(std::vector<float>& out, const UiRect& pos, glm::vec2 uvMin, glm::vec2 uvMax,
                  const Color& c, float kind, float edge = 0.5f, float softness = 1e-3f);

// What a picture shows and how.
struct SpriteDraw {
  UiRect rect;          // screen pixels
  Color color;          // tint
  float unitScale = 1;  // screen pixels per sprite pixel at the borders (the canvas scale)
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fill = 1;  // share drawn when type is Filled, [0, 1]
};

// Appends the triangles of sprite drawn as d says (nothing for an empty fill or rectangle).
// A Filled sprite with nine-slice borders stays sliced in its shortened rectangle (a bar's round
// ends), a Sliced one shrinks its borders to fit a rectangle smaller than them.
void AppendSprite(std::vector<float>& out, const SpriteDraw& d, const Sprite& sprite);

// Applies m (2D affine, column-major) to the positions of the vertices from index first on (and
// to their softness: a glyph drawn larger changes its field less per pixel).
void TransformUiVertices(std::vector<float>& vertices, size_t first, const glm::mat3& m);

// Removes the vertices from index first on when every one lies on or beyond the same edge of a
// width x height screen (pixels, origin bottom-left): no pixel centre of theirs is inside, so
// nothing drawn changes. True when they were removed.
bool DropOffScreenVertices(std::vector<float>& vertices, size_t first, float width, float height);

}  // namespace rf::window
