#include <gtest/gtest.h>

#include "platform/log.h"

int main(int argc, char** argv) {
  // Tests observe log lines through LogCapture; the console would only add noise.
  rf::Debug::SetConsoleEnabled(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
