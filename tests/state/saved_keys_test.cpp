// Composite key names are part of the saved format: a prefix followed directly by the index or the
// member name, nothing between and no padding.
#include "state/saved_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedKeys, CompositeKeysJoinPrefixAndSuffixWithNothingBetween) {
  struct Case {
    std::string made, expected;
  };
  const Case cases[] = {
      {Keys::Indexed(Keys::taskDonePrefix, 0), "taskDone0"},
      {Keys::Indexed(Keys::challengeDonePrefix, 7), "challengeDone7"},
      {Keys::Indexed(Keys::challengeCounterPrefix, 18), "challengeCounter18"},
      {Keys::Indexed(Keys::skinDonePrefix, 11), "SCD_11"},
      {Keys::Named(Keys::skinCounterPrefix, "TenAccelerators"), "SC_TenAccelerators"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}

}  // namespace
