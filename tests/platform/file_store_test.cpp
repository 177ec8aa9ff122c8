/*
 * Checks the file-backed store by way of its real file: values set in memory reach the disk on
 * Flush and are read back when the same path is opened again. One test covers normal writing, one
 * a file whose content is not accepted, and one a write that fails and is tried again.
 */
#include "platform/file_store.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/store_fixture.h"

namespace rf {
namespace {

using namespace storetest;

TEST(FileStore, ValuesSurviveReopenAndEveryWriteCallsTheHook) {
  TempDir dir;
  const std::string path = dir.File("save/store.json");
  int written = 0;
  {
    // The enclosing block destroys this store before the path is opened again, so the values
    // checked afterwards can only come from the file.
    auto s = OpenFileStore(path, [&written] { ++written; });
    s->SetInt("currentLevel", 12);
    s->SetInt("low", std::numeric_limits<int32_t>::min());
    // The quotes and the two-byte UTF-8 character must come through JSON escaping unchanged.
    s->SetString("DateInitialized", "2024-01-02 \"quoted\" \xc3\xa9");
    s->SetString("gone", "x");
    ASSERT_TRUE(s->Flush());
    s->DeleteKey("gone");
    EXPECT_TRUE(s->Flush());
    EXPECT_TRUE(s->Flush());  // nothing to write: no second write, no hook
  }
  // One write for the first values and one for the deletion. The count is read after the store is
  // destroyed, so closing it with nothing pending must not write either.
  EXPECT_EQ(written, 2);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  auto s = OpenFileStore(path);
  EXPECT_EQ(s->GetInt("currentLevel", 0), 12);
  EXPECT_EQ(s->GetInt("low", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s->GetString("DateInitialized", ""), "2024-01-02 \"quoted\" \xc3\xa9");
  EXPECT_FALSE(s->HasKey("gone"));
}

TEST(FileStore, InvalidFileIsMovedAsideIntactAndAFreshStoreStarts) {
  // The texts fail at different depths: incomplete JSON, a top level that is no object, a wrong
  // format name or version, no values, and a value of an unsupported kind. 4294967296 is 2^32, a
  // whole number that does not fit in 32 bits.
  const char* cases[] = {
      "",
      "{\"format\":\"ringfall-store\",\"version\":1,\"values\":{\"a\":1",  // cut short
      "[1,2,3]",
      "{\"format\":\"other\",\"version\":1,\"values\":{}}",
      "{\"format\":\"ringfall-store\",\"version\":2,\"values\":{}}",
      "{\"format\":\"ringfall-store\",\"version\":1}",
      "{\"format\":\"ringfall-store\",\"version\":1,\"values\":{\"a\":1.5}}",
      "{\"format\":\"ringfall-store\",\"version\":1,\"values\":{\"a\":4294967296}}",
      "{\"format\":\"ringfall-store\",\"version\":1,\"values\":{\"a\":[1]}}",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TempDir dir;
    fs::create_directories(dir.Path());
    const std::string path = dir.File("store.json");
    WriteFile(path, text);
    LogCapture log;
    auto s = OpenFileStore(path);
    EXPECT_TRUE(s->Persistent());
    EXPECT_TRUE(s->Entries().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("moved it to"), std::string::npos) << log.Lines()[0].text;
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies[0]), text);
    // The path must be usable again once the bad file has been moved, so the fresh store writes
    // there and is read back.
    s->SetInt("currentLevel", 4);
    ASSERT_TRUE(s->Flush());
    s.reset();
    EXPECT_EQ(OpenFileStore(path)->GetInt("currentLevel", 0), 4);
  }
}

TEST(FileStore, FailedWriteKeepsTheOldFileAndValuesLogsOnceAndRetries) {
  TempDir dir;
  const std::string path = dir.File("store.json");
  auto s = OpenFileStore(path);
  s->SetInt("currentLevel", 1);
  ASSERT_TRUE(s->Flush());
  const std::string before = ReadAll(path);
  // A directory in that place also stops a privileged user, whom read-only permissions would not.
  fs::create_directories(path + ".tmp/blocked");  // the temporary file cannot be created
  LogCapture log;
  s->SetInt("currentLevel", 2);
  EXPECT_FALSE(s->Flush());
  EXPECT_FALSE(s->Flush());
  // Two failed flushes give one line, so repeated attempts do not flood the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(s->GetInt("currentLevel", 0), 2);
  // Memory holds 2 while the file still holds 1. Staying dirty is what gives the later Flush
  // something to write.
  EXPECT_TRUE(s->Dirty());
  EXPECT_TRUE(s->Failing());
  EXPECT_EQ(ReadAll(path), before);
  fs::remove_all(path + ".tmp");
  EXPECT_TRUE(s->Flush());
  EXPECT_FALSE(s->Failing());
  EXPECT_EQ(OpenFileStore(path)->GetInt("currentLevel", 0), 2);
}

}  // namespace
}  // namespace rf
