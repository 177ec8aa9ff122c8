/*
 * Checks that a log line goes to the newest LogCapture still alive, and that older ones receive
 * nothing while it lives. Captures usually nest by scope, but the chain must also hold when one is
 * destroyed out of turn or when lines come from several threads.
 */
#include "platform/log.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace rf {
namespace {

TEST(LogCapture, InnermostReceivesAndOuterResumesAfterIt) {
  LogCapture outer;
  Debug::Log("before");
  {
    LogCapture inner;
    Debug::LogWarning("inside");
    // The braces show that the text is logged as it stands and not read as a format string.
    Debug::LogError("{not a format}");
    ASSERT_EQ(inner.Lines().size(), 2u);
    EXPECT_EQ(inner.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(inner.Lines()[1].level, LogLevel::Error);
    EXPECT_TRUE(inner.Contains("{not a format}"));
  }
  Debug::Log("after");
  Debug::Log("after");
  EXPECT_TRUE(outer.Contains("before"));
  EXPECT_FALSE(outer.Contains("inside"));
  EXPECT_EQ(outer.Count("after"), 2);
  outer.Clear();
  EXPECT_TRUE(outer.Lines().empty());
}

TEST(LogCapture, DestroyedOutOfOrderKeepsTheChain) {
  LogCapture outer;
  auto middle = std::make_unique<LogCapture>();
  LogCapture inner;
  // Taking out the middle capture must leave inner as the receiver and not bring outer back.
  middle.reset();
  Debug::Log("x");
  EXPECT_TRUE(inner.Contains("x"));
  EXPECT_FALSE(outer.Contains("x"));
}

TEST(LogCapture, LinesFromOtherThreadsAllArrive) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) Debug::Log("worker line");
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.Count("worker line"), 800);
}

}  // namespace
}  // namespace rf
