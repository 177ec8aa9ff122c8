#include "platform/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/game_object.h"

namespace {

// Numbers are taken from the shared counter in runs per thread: objects made on several threads at
// once, each thread making more than a run, never share a number, and each thread's grow.
TEST(ObjectIdTest, NumbersStayUniqueAcrossThreadsAndRuns) {
  constexpr int kThreads = 4;
  constexpr int kEach = 3000;
  std::vector<std::vector<uint64_t>> ids(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&ids, t] {
      for (int i = 0; i < kEach; ++i) {
        rf::GameObject go("made off the main thread");
        ids[static_cast<size_t>(t)].push_back(go.InstanceId());
      }
    });
  for (int i = 0; i < kEach; ++i) ids.back().push_back(rf::GameObject("main").InstanceId());
  for (std::thread& t : threads) t.join();
  std::vector<uint64_t> all;
  for (const std::vector<uint64_t>& own : ids) {
    EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
    all.insert(all.end(), own.begin(), own.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_NE(all.front(), 0u);
}

}  // namespace
