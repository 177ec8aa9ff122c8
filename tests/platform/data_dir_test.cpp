/*
 * Checks which environment variable decides the default data directory, by changing both in the
 * running process and putting them back afterwards.
 */
#include "platform/data_dir.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace rf {
namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // A variable that was absent must become absent again, not empty.
      unsetenv(name_);
    }
  }

 private:
  // Not a copy, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, PrefersAbsoluteXdgThenHome) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("HOME", "/home/p", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataDir(), "/data/ringfall");
  // A relative path is passed over as if the variable were unset.
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/p/.local/share/ringfall");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/p/.local/share/ringfall");
  unsetenv("HOME");
  EXPECT_EQ(DefaultDataDir(), "");
}

}  // namespace
}  // namespace rf
