#include "platform/window/sub_buffer_present.h"

#include <GL/glx.h>
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace rf::window {
namespace {

// What the X server shows at (x, y) of the window, origin bottom-left, as 0xRRGGBB. The window is
// read through the root: a GLX drawable is not an X window that XGetImage could read.
uint32_t Shown(GLFWwindow* window, int x, int y) {
  Display* display = glXGetCurrentDisplay();
  int left = 0, top = 0, width = 0, height = 0;
  glfwGetWindowPos(window, &left, &top);
  glfwGetWindowSize(window, &width, &height);
  XImage* image = XGetImage(display, DefaultRootWindow(display), left + x, top + height - 1 - y, 1, 1,
                            AllPlanes, ZPixmap);
  if (!image) return 0xDEAD;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void Clear(float r, float g, float b, const PixelRect& where) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(where.x0, where.y0, where.x1 - where.x0, where.y1 - where.y0);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// A real window (the test skips without a display or without the driver's copy): a frame shown
// whole, then one with a corner redrawn and only that corner shown. The window shows the copied
// corner, keeps the rest of the first frame, shows nothing of a change that was not copied, and
// the back buffer still holds both frames' pixels for the next frame to build on. A copy the
// server refuses is reported, not fatal.
TEST(SubBufferPresentTest, ShowsOnlyWhatIsCopiedAndTheBackBufferKeepsEveryFrame) {
  if (!glfwInit()) GTEST_SKIP() << "no display";
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(200, 100, "present test", nullptr, nullptr);
  if (!window) {
    glfwTerminate();
    GTEST_SKIP() << "no GLES 3.0 window";
  }
  glfwMakeContextCurrent(window);
  SubBufferPresent present;
  if (!present.Open()) {
    glfwDestroyWindow(window);
    glfwTerminate();
    GTEST_SKIP() << "the driver swaps (it has swap control or no copy of part of the buffer)";
  }
  const PixelRect whole{0, 0, 200, 100}, corner{0, 0, 50, 25}, middle{90, 40, 110, 60};
  Clear(0, 0, 1, whole);
  EXPECT_TRUE(present.Present(std::span<const PixelRect>(&whole, 1), 200, 100));
  Clear(1, 0, 0, corner);
  Clear(0, 1, 0, middle);  // drawn, not shown
  EXPECT_TRUE(present.Present(std::span<const PixelRect>(&corner, 1), 200, 100));
  glFinish();
  XSync(glXGetCurrentDisplay(), False);
  EXPECT_EQ(Shown(window, 10, 10), 0xFF0000u) << "the copied corner";
  EXPECT_EQ(Shown(window, 190, 90), 0x0000FFu) << "the first frame, kept on the window";
  EXPECT_EQ(Shown(window, 100, 50), 0x0000FFu) << "a change that was not copied";
  uint8_t back[4] = {};
  glReadPixels(100, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(back[1], 255) << "the back buffer keeps what was drawn";
  glReadPixels(190, 90, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(back[2], 255) << "and what the frame before drew";
  // A size the window no longer has (it shrank under the caller): refused, and the program lives.
  const PixelRect beyond{0, 0, 400, 400};
  EXPECT_FALSE(present.Present(std::span<const PixelRect>(&beyond, 1), 400, 400));
  EXPECT_TRUE(present.Present(std::span<const PixelRect>(&corner, 1), 200, 100));
  glfwDestroyWindow(window);
  glfwTerminate();
}

}  // namespace
}  // namespace rf::window
