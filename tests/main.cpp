#include <gtest/gtest.h>

#include "platform/device_language.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  // Tests observe log lines through LogCapture; the console would only add noise.
  rf::Debug::SetConsoleEnabled(false);
  // Texts are checked in English whatever the machine's locale; language tests set their own.
  rf::SetDeviceLanguageOverride(rf::SystemLanguage::English);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
