#pragma once
// The GLSL ES 3.00 sources of the renderer's programs, and their compile and link. Needs a current
// GLES 3.0 context on the calling thread. Main thread.
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/window/gles.h"

namespace rf::window::shaders {

// Instanced toon meshes: per-instance model matrix (locations 2-5) and "_ColorMain", "_MidColor",
// "_SpecColor" (6-8); uniforms uViewProj, uLight, uCamera. Flat-shaded meshes go in Faceted.
extern const char* const kMeshVs;
extern const char* const kMeshFs;
// Instanced sprites and particles: model matrix (2-5), colour (6), rectangle in the pixels of the
// bound texture uSprites (7; the sprite atlas or a texture-library picture, all zeros for a soft
// round mark); uniform uViewProj.
extern const char* const kSpriteVs;
extern const char* const kSpriteFs;
// Interface rectangles, pictures and glyphs: position, uv in texture pixels, colour, and kind,
// distance-field edge and softness (see ui_mesh.h); uniforms uScreen (pixels) and uTexel (one pixel
// of the program's texture in texture coordinates). kUiPictureFs draws the
// pictures from uSprites, kUiGlyphFs the glyphs and plain rectangles from the distance-field atlas
// uAtlas.
extern const char* const kUiVs;
extern const char* const kUiPictureFs;
extern const char* const kUiGlyphFs;
// Meshes with a texture wrapped round them, in the toon bands of uniforms uMain, uMid, uSpec:
// uWrap 0 the sphere (longitude across, north pole at the top), 1 the column (uTiles pictures round
// it, square tiles up it, uTileHeight world units tall); uniforms uModel, uViewProj, uTexture, uLight,
// uCamera.
extern const char* const kTexturedMeshVs;
extern const char* const kTexturedMeshFs;
// Interface pictures from the texture library, drawn by kPictureFs (uTexture times uColor): uRect
// in pixels on a uScreen, the share uFill of it from the left.
extern const char* const kPictureImageVs;
extern const char* const kPictureFs;
// Full-screen triangle from gl_VertexID, and the glow passes drawn with it: bright parts kept,
// blur along uStep, composite added onto the picture.
extern const char* const kFullscreenVs;
extern const char* const kBrightFs;
extern const char* const kBlurFs;
extern const char* const kCompositeFs;

// The unit vector towards the light of the toon bands (uLight), in world space.
glm::vec3 ToonLight();

// Compiles and links a program from vertex and fragment sources; 0 with error on a GL failure.
// The caller owns the program (glDeleteProgram).
GLuint Link(const char* vs, const char* fs, std::string& error);
// Lets the driver drop its compiler's state when a program was linked since the last call (Mesa
// keeps its GLSL built-in library, about 6 MB, until then; the next link builds it again in a few
// milliseconds) and hands the freed heap pages back to the system. Main thread, context current.
void ReleaseCompiler();

// A program linked when first asked for (the renderer asks at its set-up for those every frame
// draws with, the others when a frame first draws with them): the driver keeps about a megabyte
// for every program it holds, and most frames need only a few of them (the glow's three only
// while the ball is charged, the shop's pictures only in the shop). Sources are string constants that
// outlive it. Owns the GL program; lives inside its renderer, on the thread of its context.
class LazyProgram {
 public:
  LazyProgram(const char* vs, const char* fs) : vs_(vs), fs_(fs) {}
  ~LazyProgram();
  LazyProgram(const LazyProgram&) = delete;
  LazyProgram& operator=(const LazyProgram&) = delete;

  // Links now if not yet tried. False when it cannot be linked: the first Ready logs the error
  // ("window: ... ; <what> is not drawn") and the caller skips the draw.
  bool Ready(const char* what);
  // As Ready, and makes the program current.
  bool Use(const char* what);
  // Links now if not yet tried; false with error when it cannot be (nothing logged).
  bool Link(std::string& error);
  // The location of uniform name (a string constant) in the linked program, looked up once.
  GLint Uniform(const char* name);
  bool linked() const { return id_ != 0; }

 private:
  const char* vs_;
  const char* fs_;
  GLuint id_ = 0;
  bool tried_ = false;
  bool reported_ = false;  // its link error was logged
  std::string error_;
  std::vector<std::pair<const char*, GLint>> uniforms_;
};

}  // namespace rf::window::shaders
