#pragma once
// Everything game code needs from the engine layer, in one include.
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/dispatcher.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
