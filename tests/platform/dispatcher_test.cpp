/*
 * Checks the queue that carries actions from any thread to the one that calls Drain: their order,
 * that they run once, and what happens when an action enqueues another or throws. The queue is
 * static, so the fixture empties it before and after each test. Drain runs the actions before it
 * returns, so results can be read straight after it.
 */
#include "platform/dispatcher.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace rf {
namespace {

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadDispatcher::Clear(); }
  void TearDown() override { MainThreadDispatcher::Clear(); }
};

TEST_F(DispatcherTest, RunsInOrderPostedOnce) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) MainThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
  EXPECT_EQ(MainThreadDispatcher::Pending(), 5);
  MainThreadDispatcher::Drain();
  // The second drain must find nothing; an action kept after running would add its number to order
  // again.
  MainThreadDispatcher::Drain();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(MainThreadDispatcher::Pending(), 0);
}

TEST_F(DispatcherTest, ActionsFromOtherThreadsRunOnTheDrainingThreadInTheirThreadOrder) {
  const auto mainId = std::this_thread::get_id();
  std::vector<std::pair<int, int>> seen;
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        // The shared variables need no lock: the workers only enqueue, and the actions run in
        // Drain after the join.
        MainThreadDispatcher::Enqueue([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainId;
          seen.emplace_back(t, i);
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  MainThreadDispatcher::Drain();
  ASSERT_EQ(seen.size(), 400u);
  EXPECT_TRUE(allOnMain);
  int next[4] = {};
  // The threads may interleave in any way, but each one's numbers must come out as 0, 1, 2 up to
  // 99, so the expected value is counted per thread.
  for (auto [t, i] : seen) EXPECT_EQ(i, next[t]++);
}

TEST_F(DispatcherTest, EnqueuedWhileDrainingWaitsForTheNextDrain) {
  int inner = 0;
  MainThreadDispatcher::Enqueue([&] { MainThreadDispatcher::Enqueue([&] { ++inner; }); });
  MainThreadDispatcher::Drain();
  // If Drain also ran what was added during it, an action that enqueues itself would keep it from
  // ever returning.
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(MainThreadDispatcher::Pending(), 1);
  MainThreadDispatcher::Drain();
  EXPECT_EQ(inner, 1);
}

TEST_F(DispatcherTest, ClearDropsAndAThrowingActionDoesNotStopTheRest) {
  int ran = 0;
  MainThreadDispatcher::Enqueue([&] { ++ran; });
  MainThreadDispatcher::Clear();
  MainThreadDispatcher::Drain();
  EXPECT_EQ(ran, 0);

  LogCapture log;
  MainThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  MainThreadDispatcher::Enqueue([&] { ++ran; });
  MainThreadDispatcher::Drain();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("Main-thread action failed: boom"));
}

}  // namespace
}  // namespace rf
