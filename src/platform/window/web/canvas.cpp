/*
 * Measures the browser window in JavaScript, resizes the canvas to match and returns sizes through
 * small arrays in program memory.
 */
#include "platform/window/web/canvas.h"

#include <emscripten.h>

namespace rf::window::web {

namespace {

// Writes the canvas's device-pixel size into out[0], out[1]; returns 1 when it changed.
EM_JS(int, FitCanvasJs, (int* out), {
  var canvas = Module['canvas'];
  var w = window.innerWidth, h = window.innerHeight;
  var ratio = window.devicePixelRatio || 1;
  // Portrait fills the window; landscape letterboxes a 9:16 strip in the middle.
  var cssW = h >= w ? w : Math.min(w, Math.round(h * 9 / 16));
  var cssH = h;
  var pixW = Math.max(1, Math.round(cssW * ratio)), pixH = Math.max(1, Math.round(cssH * ratio));
  var changed = canvas.width != pixW || canvas.height != pixH || canvas.style.width != cssW + 'px' ||
                canvas.style.height != cssH + 'px';
  if (changed) {
    // Assigning width or height clears a canvas even when the value is unchanged, hence the test
    // first.
    canvas.width = pixW;
    canvas.height = pixH;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
  }
  HEAP32[out >> 2] = pixW;
  HEAP32[(out >> 2) + 1] = pixH;
  return changed ? 1 : 0;
});

EM_JS(void, CanvasCssSizeJs, (double* out), {
  var rect = Module['canvas'].getBoundingClientRect();
  HEAPF64[out >> 3] = rect.width;
  HEAPF64[(out >> 3) + 1] = rect.height;
});

bool first = true;

}  // namespace

// A 1920 x 1080 window at pixel ratio 2 gives 608 x 1080 CSS pixels, so 1216 x 2160 here.
bool FitCanvas(int& width, int& height) {
  int size[2] = {0, 0};
  // The script sees no change if the canvas already fitted; first still reports one.
  const bool changed = FitCanvasJs(size) != 0 || first;
  first = false;
  width = size[0];
  height = size[1];
  return changed;
}

void CanvasCssSize(double& width, double& height) {
  double size[2] = {1, 1};
  CanvasCssSizeJs(size);
  // A canvas without layout measures 0; 1 keeps divisions by it finite.
  width = size[0] > 0 ? size[0] : 1;
  height = size[1] > 0 ? size[1] : 1;
}

}  // namespace rf::window::web
