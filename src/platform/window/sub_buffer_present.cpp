#include "platform/window/sub_buffer_present.h"

#include <GL/glx.h>

#include <algorithm>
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

bool SubBufferPresent::Present(std::span<const PixelRect> rects, int width, int height) {
  PixelRect all;
  for (const PixelRect& r : rects) all = all.Union(r);
  // A copy from outside the back buffer is an X error, which would end the program.
  all = {std::max(all.x0, 0), std::max(all.y0, 0), std::min(all.x1, width), std::min(all.y1, height)};
  if (all.empty()) return true;
  // The window may have shrunk since its size was last heard of; the server then refuses the copy.
  // That error is caught here (its reply waited for) instead of ending the program.
  Display* display = static_cast<Display*>(display_);
  XSync(display, False);
  refused_ = false;
  int (*before)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) {
    refused_ = true;
    return 0;
  });
  reinterpret_cast<CopySubBuffer>(copy_)(display, drawable_, all.x0, all.y0, all.x1 - all.x0,
                                         all.y1 - all.y0);
  XSync(display, False);
  XSetErrorHandler(before);
  return !refused_;
}

}  // namespace rf::window
