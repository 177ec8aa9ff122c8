// The sandbox services start threads of their own; a program that ends without shutting them
// down (an early return, a benchmark run) must still stop and join them, or it aborts at exit.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "sandbox/ads_sdk/ad_network.h"
#include "sandbox/analytics_sdk.h"

extern char** environ;

namespace {

constexpr const char* kChildVariable = "RINGFALL_EXIT_CHILD";

// In a fresh copy of this program (see below): starts the workers and returns without stopping
// them, so they are still running when main returns and the static destructors run.
TEST(SandboxExit, ChildStartsWorkersAndLeaves) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "run by ServiceWorkersAreJoinedAtExit";
  rf::ads::Network::Initialize("exit-test");
  rf::ads::Network::Post(60000, [] {});  // still queued at exit
  rf::AnalyticsSdk::CheckAndFixDependenciesAsync([](rf::AnalyticsSdk::DependencyStatus) {});
}

TEST(SandboxExit, ServiceWorkersAreJoinedAtExit) {
  if (std::getenv(kChildVariable) != nullptr) GTEST_SKIP();
  std::string filter = "--gtest_filter=SandboxExit.ChildStartsWorkersAndLeaves";
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), filter.data(), nullptr};
  setenv(kChildVariable, "1", 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ);
  unsetenv(kChildVariable);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
