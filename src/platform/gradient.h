#pragma once
// A colour gradient over 0 to 1: colour keys at increasing times, linear between them.
#include <utility>
#include <vector>

#include "platform/color.h"

namespace rf {

struct Gradient {
  std::vector<std::pair<float, Color>> keys;  // (time in [0, 1], colour), sorted by time

  // The colour at t (clamped to the first and last key); transparent black without keys.
  Color Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
      if (t <= keys[i].first) {
        const float span = keys[i].first - keys[i - 1].first;
        return Lerp(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1.0f);
      }
    return keys.back().second;
  }
};

}  // namespace rf
