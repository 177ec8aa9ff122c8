#include "platform/window/pointer_latch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Events between frames, as a script: "m X" moves to (X, 0), "d" presses, "u" releases, "|" is a
// frame, which logs what it saw ("X" down at X, "-" up).
std::vector<std::string> Play(const std::vector<std::string>& script) {
  rf::PointerLatch latch;
  std::vector<std::string> seen;
  for (const std::string& step : script) {
    if (step[0] == 'm') {
      const float x = std::stof(step.substr(2));
      latch.Move({x, 0}, {x, 0});
    } else if (step == "d") {
      latch.Press();
    } else if (step == "u") {
      latch.Release();
    } else {
      const rf::PointerLatch::View v = latch.Frame();
      seen.push_back(v.down ? std::to_string(static_cast<int>(v.at.x)) : "-");
    }
  }
  return seen;
}

TEST(PointerLatch, EveryPressReachesTheFramesAsItWasMade) {
  struct Case {
    const char* what;
    std::vector<std::string> script, seen;
  };
  const Case cases[] = {
      {"a drag over several frames",
       {"m 100", "d", "|", "m 200", "|", "m 300", "|", "u", "|"},
       {"100", "200", "300", "-"}},
      // A slow frame: the whole drag between two frames still turns the tower from where it began.
      {"a drag inside one frame",
       {"|", "m 150", "d", "m 350", "m 550", "u", "|", "|", "|"},
       {"-", "150", "550", "-"}},
      {"a tap inside one frame", {"m 40", "d", "u", "|", "|", "|"}, {"40", "40", "-"}},
      {"a press let go after one frame", {"m 40", "d", "|", "m 60", "u", "|", "|"}, {"40", "60", "-"}},
      {"pressed again before the late release",
       {"m 10", "d", "u", "d", "|", "m 20", "|", "|"},
       {"10", "20", "20"}},
      {"a release with no press", {"u", "|", "m 5", "|"}, {"-", "-"}},
  };
  for (const Case& k : cases) EXPECT_EQ(Play(k.script), k.seen) << k.what;
}

}  // namespace
