#pragma once
// A flat picture drawn in the scene at its object's transform: a sprite tinted by a colour,
// ordered among other sprites by sortingOrder. Data only; the renderer draws it.
#include <string>

#include "platform/color.h"
#include "platform/component.h"

namespace rf {

class SpriteRenderer : public Component {
  RF_COMPONENT(SpriteRenderer)
 public:
  std::string sprite;           // sprite asset name; "" draws nothing
  Color color = Colors::white;  // tint multiplied into the sprite
  int sortingOrder = 0;         // higher draws later among sprites
};

}  // namespace rf
