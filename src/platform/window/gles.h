#pragma once
// OpenGL ES 3.0 entry points (libGLESv2; also WebGL2 under emscripten). No loader is needed.
#include <GLES3/gl3.h>
