#pragma once
// Sending a triangle mesh built on the CPU (geometry.h) to GL, for every pass that draws meshes.
// Needs the renderer's GLES 3.0 context; main thread.
#include "platform/window/geometry.h"
#include "platform/window/gles.h"

namespace rf::window {

// Makes a vertex array with positions at attribute 0 and normals at 1, its vertex buffer and its
// index buffer from data, written into vao, vbo and ibo, which the caller then owns (and deletes).
// Leaves the vertex array bound, so the caller can add attributes of its own before unbinding it.
// Returns the index count.
GLsizei UploadMesh(const MeshData& data, GLuint& vao, GLuint& vbo, GLuint& ibo);

}  // namespace rf::window
