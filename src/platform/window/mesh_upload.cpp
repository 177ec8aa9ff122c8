/*
 * Copies a CPU mesh into static GL buffers tied together by one vertex array. That array is bound
 * before anything else, so it records the attribute pointers and the index buffer made after it.
 */
#include "platform/window/mesh_upload.h"

namespace rf::window {

GLsizei UploadMesh(const MeshData& data, GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Starts 12 bytes into each vertex, past one vec3 of floats.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(sizeof(glm::vec3)));
  glGenBuffers(1, &ibo);
  // This binding belongs to the bound vertex array: unbinding it first would leave the array
  // without indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  return static_cast<GLsizei>(data.indices.size());
}

}  // namespace rf::window
