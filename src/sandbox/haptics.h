#pragma once
// The device's haptics facility: the game asks only for a light or a medium impact. Headless it
// counts the requests so runs can observe them. Main thread.

namespace rf {

enum class HapticImpact { Light, Medium };

namespace Haptics {
// Asks the device for one impact of that strength; nothing happens on a device without haptics.
void Impact(HapticImpact strength);
// Impacts asked for since the last Reset, by strength.
int Count(HapticImpact strength);
// Forgets the counts (tests, a new world).
void Reset();
}  // namespace Haptics

}  // namespace rf
