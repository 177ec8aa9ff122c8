#include "platform/sprite_renderer.h"
