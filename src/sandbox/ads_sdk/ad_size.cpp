/*
 * Formats a size as text, printing SMART in place of the full-width marker.
 */
#include "sandbox/ads_sdk/ad_size.h"

#include <fmt/format.h>

namespace rf::ads {

std::string AdSize::ToString() const {
  if (IsFullWidth()) return fmt::format("SMARTx{}", height);
  return fmt::format("{}x{}", width, height);
}

}  // namespace rf::ads
