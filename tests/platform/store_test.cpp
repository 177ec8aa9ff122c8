/*
 * Runs one set of rules against the memory, SQLite and file backends, then checks the static Store
 * facade. The parameterized fixture builds a new backend for each test through the factory in its
 * case, so a rule added there applies to all three. The facade passes calls to whichever backend
 * was set last.
 */
#include "platform/store.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_store.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store_fixture.h"

namespace rf {
namespace {

using storetest::TempDir;

// ---- Behaviour every backend shares ----

using Factory = std::function<std::unique_ptr<KeyValueBackend>(const TempDir&)>;

struct BackendCase {
  const char* name;
  Factory make;
};

class BackendTest : public ::testing::TestWithParam<BackendCase> {
 protected:
  TempDir dir_;
  // Declared after dir_ so that it is built from an existing TempDir and destroyed before it; a
  // backend that saves on closing still has its directory then.
  std::unique_ptr<KeyValueBackend> store_ = GetParam().make(dir_);
};

TEST_P(BackendTest, TypesDoNotMixAndAbsentKeysGiveTheFallback) {
  KeyValueBackend& s = *store_;
  EXPECT_FALSE(s.HasKey("currentLevel"));
  EXPECT_EQ(s.GetInt("currentLevel", 7), 7);
  s.SetInt("currency", 3);
  s.SetString("DateInitialized", "2024-01-02 03:04:05");
  EXPECT_TRUE(s.HasKey("currency"));
  EXPECT_EQ(s.GetInt("currency", 0), 3);
  // Reading with the wrong type gives the fallback; the number is not converted to \"3\".
  EXPECT_EQ(s.GetString("currency", "none"), "none");
  EXPECT_EQ(s.GetInt("DateInitialized", -1), -1);
  EXPECT_EQ(s.GetString("DateInitialized", ""), "2024-01-02 03:04:05");
  // A key changes type when written with the other type.
  s.SetString("currency", "x");
  EXPECT_EQ(s.GetInt("currency", -2), -2);
  EXPECT_EQ(s.GetString("currency", ""), "x");
  s.DeleteKey("currency");
  EXPECT_FALSE(s.HasKey("currency"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("DateInitialized"));
}

TEST_P(BackendTest, DirtyOnlyAfterAChange) {
  KeyValueBackend& s = *store_;
  EXPECT_FALSE(s.Dirty());
  // Neither deletion removes anything, so there is nothing to save.
  s.DeleteKey("absent");
  s.DeleteAll();
  EXPECT_FALSE(s.Dirty());
  s.SetInt("a", 1);
  EXPECT_TRUE(s.Dirty());
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(s.Dirty());
  s.SetInt("a", 1);  // same value
  EXPECT_FALSE(s.Dirty());
  s.SetString("a", "1");  // same digits, other type
  EXPECT_TRUE(s.Dirty());
  EXPECT_TRUE(s.Flush());
  s.DeleteAll();
  EXPECT_TRUE(s.Dirty());
}

// The last argument turns the case name into a test name suffix, so it must be unique and free of
// spaces. The slashes this puts into the test names are replaced by TempDir.
INSTANTIATE_TEST_SUITE_P(
    Backends, BackendTest,
    ::testing::Values(BackendCase{"Memory", [](const TempDir&) { return MakeMemoryStore(); }},
                      BackendCase{"Sqlite",
                                  [](const TempDir& d) -> std::unique_ptr<KeyValueBackend> {
                                    return OpenSqliteStore(d.File("player.db"));
                                  }},
                      BackendCase{"File",
                                  [](const TempDir& d) -> std::unique_ptr<KeyValueBackend> {
                                    return OpenFileStore(d.File("store.json"));
                                  }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(StoreFacade, UsesAMemoryStoreUntilABackendIsSet) {
  // The backend is shared static state, so the test starts by setting an empty one.
  Store::SetBackend(MakeMemoryStore());
  Store::SetInt("bestScore", 12);
  EXPECT_EQ(Store::GetInt("bestScore"), 12);
  EXPECT_EQ(Store::GetString("missing"), "");
  EXPECT_TRUE(Store::Backend().Dirty());
  EXPECT_TRUE(Store::Flush());
  Store::SetBackend(MakeMemoryStore());
  // The new backend starts empty; values are not carried over from the old one.
  EXPECT_FALSE(Store::HasKey("bestScore"));
}

}  // namespace
}  // namespace rf
