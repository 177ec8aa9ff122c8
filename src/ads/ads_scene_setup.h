#pragma once
// Puts the advertising and analytics objects into a game scene, configured from the ads file:
// the mediation wrapper (with its Android and iOS records), the policy, the logger, the analytics
// start-up, the event controller and the social start-up. Duplicates from an earlier load destroy
// themselves, so a scene builder may call this on every load. Main thread.
#include "ads/orv_params.h"
#include "platform/engine.h"

// Configures the sandbox ad network from file.network and creates the objects in world.
void AddAdvertisingObjects(rf::World& world, const AdsFile& file);
