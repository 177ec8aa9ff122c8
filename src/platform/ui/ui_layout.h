#pragma once
// Where interface elements are on screen: the rectangles of RectTransforms resolved through
// their parents up to the root Canvas, in screen pixels (origin bottom-left). Shared by the
// renderer and the pointer events, so both agree on what is where. Main thread.
#include "platform/ui/ui_rect.h"

namespace rf {

class GameObject;

// The Canvas at or above object, or nullptr when it is not under one.
Canvas* CanvasOf(const GameObject& object);
// Screen rectangle of rect in pixels; the whole screen when it has no Canvas above it.
UiRect ScreenRectOf(const RectTransform& rect);

}  // namespace rf
