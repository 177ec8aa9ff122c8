#include "platform/window/sub_buffer_present.h"

#include <GL/glx.h>

#include <cstring>
#include <string_view>

namespace rf::window {
namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int x, int y, int width, int height);

bool HasWord(const char* list, std::string_view word) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const size_t end = rest.find(' ');
    if (rest.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

bool SubBufferPresent::Open() {
  copy_ = nullptr;
  Display* display = glXGetCurrentDisplay();
  const GLXContext context = glXGetCurrentContext();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !context || !drawable) return false;  // not a GLX window (EGL, or no context)
  int screen = 0;
  if (glXQueryContext(display, context, GLX_SCREEN, &screen) != Success) return false;
  const char* extensions = glXQueryExtensionsString(display, screen);
  if (!HasWord(extensions, "GLX_MESA_copy_sub_buffer")) return false;
  // With swap control a swap can wait for the display; keep swapping there.
  for (const char* control : {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"})
    if (HasWord(extensions, control)) return false;
  const auto* name = reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA");
  copy_ = glXGetProcAddressARB(name);
  display_ = display;
  drawable_ = drawable;
  return copy_ != nullptr;
}

void SubBufferPresent::Present(std::span<const PixelRect> rects) {
  PixelRect all;
  for (const PixelRect& r : rects) all = all.Union(r);
  if (all.empty()) return;
  reinterpret_cast<CopySubBuffer>(copy_)(static_cast<Display*>(display_), drawable_, all.x0, all.y0,
                                         all.x1 - all.x0, all.y1 - all.y0);
}

}  // namespace rf::window
