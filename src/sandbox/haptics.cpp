/*
 * Keeps one counter for Light and one for other strengths; Impact and Count choose between them by
 * the same test.
 */
#include "sandbox/haptics.h"

namespace rf::Haptics {

namespace {
int lightCount = 0;
int mediumCount = 0;
}  // namespace

void Impact(HapticImpact strength) {
  ++(strength == HapticImpact::Light ? lightCount : mediumCount);
}

int Count(HapticImpact strength) {
  return strength == HapticImpact::Light ? lightCount : mediumCount;
}

void Reset() {
  lightCount = mediumCount = 0;
}

}  // namespace rf::Haptics
