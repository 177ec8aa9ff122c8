// The floor under `ringfall play --bench`: the same 720 x 1280 GLES 3.0 window through GLFW with
// nothing of the game in it, either cleared only (`--empty`) or drawing one triangle with one
// shader program (`--triangle`). Run side by side with the game on the same renderer, the
// difference in peak memory and frame rate is the game's own share.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/program_code.h"

namespace {

// A field of /proc/self/status ("VmHWM:", the peak resident set; "RssAnon:", "RssFile:") in MB, or -1.
double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n) / 1024.0;
  return -1;
}

double PeakMegabytes() {
  return StatusMegabytes("VmHWM:");
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) std::fprintf(stderr, "window_floor: a shader did not compile\n");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  bool triangle = false;
  bool releaseCode = false;
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--triangle") == 0) {
      triangle = true;
    } else if (std::strcmp(argv[i], "--empty") == 0) {
      triangle = false;
    } else if (std::strcmp(argv[i], "--release-code") == 0) {
      releaseCode = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--empty | --triangle] [--release-code] [--frames N]\n", argv[0]);
      return 2;
    }
  }
  if (!glfwInit()) {
    std::fprintf(stderr, "window_floor: no display (run under xvfb-run)\n");
    return 1;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // The game window's framebuffer: depth and stencil, no alpha.
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  GLFWwindow* window = glfwCreateWindow(720, 1280, "window floor", nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "window_floor: no GLES 3.0 window\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(0);
  // As `ringfall play` does once its context is made and again before its first frame: the code
  // pages only the set-up ran stop counting, for a floor like for like.
  if (releaseCode) ReleaseProgramCode();
  GLuint program = 0, buffer = 0, vao = 0;
  if (triangle) {
    const GLuint vs = Compile(GL_VERTEX_SHADER,
                              "#version 300 es\nlayout(location = 0) in vec2 p;\n"
                              "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                              "#version 300 es\nprecision mediump float;\nout vec4 colour;\n"
                              "void main() { colour = vec4(0.9, 0.4, 0.3, 1.0); }\n");
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    const float points[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof points, points, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
  }
  if (releaseCode) ReleaseProgramCode();
  const double beforeFrames = PeakMegabytes();
  const auto t0 = std::chrono::steady_clock::now();
  // `play --bench` also gives the rate after its level's start (its first 30 frames); the same
  // frames here, for a like-for-like share.
  constexpr int kStartFrames = 30;
  auto settled = t0;
  for (int i = 0; i < frames && !glfwWindowShouldClose(window); ++i) {
    if (i == kStartFrames) settled = std::chrono::steady_clock::now();
    glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (triangle) {
      glUseProgram(program);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glfwSwapBuffers(window);
    glfwPollEvents();
  }
  glFinish();
  const auto end = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(end - t0).count();
  std::printf("%s window%s: %d frames in %.2f s: %.1f frames/s\n", triangle ? "one-shader" : "empty",
              releaseCode ? " (start-up code released)" : "", frames, seconds, frames / seconds);
  if (frames > kStartFrames) {
    const double after = std::chrono::duration<double>(end - settled).count();
    std::printf("  after the first %d frames (frames %d to %d): %d in %.2f s: %.1f frames/s\n", kStartFrames,
                kStartFrames + 1, frames, frames - kStartFrames, after, (frames - kStartFrames) / after);
  }
  std::printf("peak resident memory: %.1f MB (%.1f MB before the frames)\n", PeakMegabytes(), beforeFrames);
  const struct mallinfo2 heap = mallinfo2();
  std::printf("resident at the end: %.1f MB anonymous, %.1f MB from files; C heap in use %.1f MB\n",
              StatusMegabytes("RssAnon:"), StatusMegabytes("RssFile:"),
              static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
