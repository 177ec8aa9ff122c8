#pragma once
// The page's canvas, sized to the browser window: the full window in portrait, a centred portrait
// strip (9:16) in a landscape window, backed by device pixels (CSS size times the pixel ratio).
namespace rf::window::web {

// Sizes the canvas for the window as it is now; width and height get its size in device pixels.
// True when that size changed since the last call (the first call always). Main thread.
bool FitCanvas(int& width, int& height);
// The canvas's size on the page, in CSS pixels (pointer events come in these). Main thread.
void CanvasCssSize(double& width, double& height);

}  // namespace rf::window::web
