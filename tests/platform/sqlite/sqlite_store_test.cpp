/*
 * Exercises a key-value store kept in an SQLite file, from ordinary saving to files it can't use.
 * Writes stay in memory until Flush or the closing of the store commits them, so tests reopen the
 * path to see what was really saved. An invalid file is moved aside and replaced, whereas a locked
 * or inaccessible one is left in place and the store works from memory. Several tests open a
 * second SQLite connection to inspect the file or hold a lock on it.
 */
#include "platform/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/store_fixture.h"

namespace rf {
namespace {

using namespace storetest;

TEST(SqliteStore, ValuesSurviveReopenIncludingDeletesAndOddTexts) {
  TempDir dir;
  const std::string path = dir.File("nested/deeper/player.db");
  // Used as both key and value: the quotes, semicolon and comment marks would break a statement
  // pasted together from text, and the rest covers UTF-8 bytes and a newline.
  const std::string odd = "it's \"quoted\"; DROP TABLE kv; -- \xC3\xA9\n";
  {
    auto s = OpenSqliteStore(path);
    ASSERT_TRUE(s->Persistent());
    s->SetInt("min", std::numeric_limits<int32_t>::min());
    s->SetInt("max", std::numeric_limits<int32_t>::max());
    s->SetString("empty", "");
    s->SetString(odd, odd);
    s->SetInt("gone", 1);
    // Flushing here puts \"gone\" in the file, so the deletion below has to remove a saved row and
    // not just cancel a pending write.
    ASSERT_TRUE(s->Flush());
    s->DeleteKey("gone");
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenSqliteStore(path);
  EXPECT_EQ(s->GetInt("min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s->GetInt("max", 0), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(s->HasKey("empty"));
  // A stored empty string is a value, so the fallback must not replace it.
  EXPECT_EQ(s->GetString("empty", "fallback"), "");
  EXPECT_EQ(s->GetString(odd, ""), odd);
  EXPECT_FALSE(s->HasKey("gone"));
  EXPECT_FALSE(s->Dirty());
}

TEST(SqliteStore, DeleteAllThenWritesReachTheFileTogether) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  {
    auto s = OpenSqliteStore(path);
    s->SetInt("currentLevel", 9);
    s->SetInt("currency", 50);
    ASSERT_TRUE(s->Flush());
    s->DeleteAll();
    // This write shares a flush with the DeleteAll before it. The clearing has to reach the file
    // first, or it would wipe the new value as well.
    s->SetString("Halcyra_Cohort", "B");
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenSqliteStore(path);
  EXPECT_FALSE(s->HasKey("currentLevel"));
  EXPECT_FALSE(s->HasKey("currency"));
  EXPECT_EQ(s->GetString("Halcyra_Cohort", ""), "B");
}

// Counts rows through a connection of its own, which sees only what has been committed. Any
// failure gives -1, so it can't pass for an empty table, which gives 0.
int CountRows(const std::string& path) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      rows = sqlite3_column_int(st, 0);
    }
    // Finalizing a null statement does nothing, so this also serves a failed prepare. It has to
    // come before the close, which refuses while a statement is still open.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

TEST(SqliteStore, NothingReachesTheFileBeforeFlushThenOneCommitCarriesEverything) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  auto s = OpenSqliteStore(path);
  int commits = 0;
  // Installed after the store has opened, so commits made while setting up the file are not
  // counted.
  sqlite3_commit_hook(
      s->Handle(),
      [](void* n) {
        ++*static_cast<int*>(n);
        // Zero lets the commit go ahead; any other value would turn it into a rollback.
        return 0;
      },
      &commits);
  for (int i = 0; i < 50; ++i) s->SetInt("challengeCounter" + std::to_string(i), i);
  s->SetString("DateInitialized", "today");
  s->DeleteKey("challengeCounter0");
  // Zero and not -1: the table already exists, but none of the pending writes are in it.
  EXPECT_EQ(CountRows(path), 0);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(commits, 1);
  // 50 integers and one string, less the deleted key, leave 50 rows.
  EXPECT_EQ(CountRows(path), 50);
  ASSERT_TRUE(s->Flush());  // nothing new: no transaction at all
  EXPECT_EQ(commits, 1);
}

TEST(SqliteStore, FailedFlushKeepsValuesLogsOnceAndRetries) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  auto s = OpenSqliteStore(path);
  // With no waiting time, a flush against the lock below fails at once.
  sqlite3_busy_timeout(s->Handle(), 0);
  s->SetInt("currency", 10);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes the write lock without changing anything, so the store can't start its own write until
  // the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(s->Flush());
    EXPECT_FALSE(s->Flush());
    // Two failed flushes in a row produce a single line.
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // The change stays pending after the failures, which is what lets the later Flush write it
  // without another SetInt.
  EXPECT_TRUE(s->Dirty());
  EXPECT_EQ(s->GetInt("currency", 0), 10);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(s->Flush());
  EXPECT_FALSE(s->Dirty());
  s.reset();
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("currency", 0), 10);
}

TEST(SqliteStore, ClosingSavesWritesMadeAfterTheLastFlush) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  // The temporary store is destroyed at the end of this statement, and closing it performs the
  // save.
  OpenSqliteStore(path)->SetInt("FailsCount", 2);
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("FailsCount", 0), 2);
}

// Builds a valid SQLite file from the given statements. It returns void because the ASSERT macros
// need that, and a failed one leaves only this function, not the calling test.
void MakeDb(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(SqliteStore, InvalidFileIsMovedAsideIntactAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // The cases fail at different depths: no SQLite header, a header with nothing usable behind it,
  // sound databases with the wrong tables or columns, and a directory in place of a file. The
  // explicit length 16 keeps the zero byte that ends the header string, which conversion from a
  // plain literal would drop.
  const Case cases[] = {
      {"text", [](const std::string& p) { WriteFile(p, "this is not a database, just notes\n"); }},
      {"header only",
       [](const std::string& p) { WriteFile(p, std::string("SQLite format 3\0", 16) + "garbage"); }},
      {"other tables",
       [](const std::string& p) {
         MakeDb(p, "CREATE TABLE settings(a, b); INSERT INTO settings VALUES(1,2);");
       }},
      {"wrong columns", [](const std::string& p) { MakeDb(p, "CREATE TABLE kv(k TEXT, v INTEGER);"); }},
      {"directory", [](const std::string& p) { fs::create_directories(fs::path(p) / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // TempDir only chooses and clears its path, so the directory has to be made before a case can
    // write into it.
    fs::create_directories(dir.Path());
    const std::string path = dir.File("player.db");
    c.make(path);
    // Recorded before opening, because afterwards the path holds the fresh store.
    const bool wasFile = fs::is_regular_file(path);
    const std::string before = wasFile ? ReadAll(path) : "";

    LogCapture log;
    auto s = OpenSqliteStore(path);
    ASSERT_TRUE(s->Persistent());
    EXPECT_FALSE(s->HasKey("currentLevel"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("moved it to"), std::string::npos) << log.Lines()[0].text;

    auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    // A directory has no bytes to compare, so for that case only the presence of the moved copy is
    // checked.
    if (wasFile) {
      EXPECT_EQ(ReadAll(copies[0]), before);
    }

    s->SetInt("currentLevel", 4);
    ASSERT_TRUE(s->Flush());
    s.reset();
    EXPECT_EQ(OpenSqliteStore(path)->GetInt("currentLevel", 0), 4);
  }
}

TEST(SqliteStore, SecondInvalidFileGetsItsOwnName) {
  TempDir dir;
  fs::create_directories(dir.Path());
  const std::string path = dir.File("player.db");
  WriteFile(path, "first");
  OpenSqliteStore(path).reset();
  fs::remove(path);
  WriteFile(path, "second");
  // The second move must pick another name, or it would overwrite the copy of \"first\".
  OpenSqliteStore(path).reset();
  auto copies = CorruptCopies(dir.Path());
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents{ReadAll(copies[0]), ReadAll(copies[1])};
  // Directory iteration has no fixed order, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(SqliteStore, LockedStoreIsNotMovedAside) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  {
    auto s = OpenSqliteStore(path);
    s->SetInt("currentLevel", 3);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // The exclusive lock keeps other connections from reading as well as writing, so opening fails
  // although the file is sound.
  ASSERT_EQ(
      sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
      SQLITE_OK);
  {
    LogCapture log;
    auto s = OpenSqliteStore(path);
    EXPECT_FALSE(s->Persistent());
    EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
    s->SetInt("currency", 1);
    EXPECT_FALSE(s->Flush());
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // Once the lock is gone, the level saved earlier is still there.
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("currentLevel", 0), 3);
}

// A store that cannot be read or written is not a damaged one: it is left where it is, the game
// goes on in memory, and the problem is said once, however often the frame loop flushes.
TEST(SqliteStore, UnusableStorePathsAreLeftAloneAndSaidOnce) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the store path
    bool needsNonRoot;                                // root reads and writes whatever the mode
  };
  // Each case prepares a path that can't be opened for reading and writing. The symlink points to
  // itself, and 300 characters exceed the usual limit of 255 bytes for a file name.
  const Case cases[] = {
      {"parent is a file",
       [](const TempDir& d) {
         WriteFile(d.File("notadir"), "x");
         return d.File("notadir") + "/player.db";
       },
       false},
      {"symlink loop",
       [](const TempDir& d) {
         fs::create_symlink(d.File("player.db"), d.File("player.db"));
         return d.File("player.db");
       },
       false},
      {"name too long", [](const TempDir& d) { return d.File(std::string(300, 'n')); }, false},
      {"unreadable file",
       [](const TempDir& d) {
         // The temporary store saves and closes within this statement, so a valid file exists
         // before its permissions are taken away.
         OpenSqliteStore(d.File("player.db"))->SetInt("currentLevel", 7);
         fs::permissions(d.File("player.db"), fs::perms::none);
         return d.File("player.db");
       },
       true},
      {"write-protected file",
       [](const TempDir& d) {
         OpenSqliteStore(d.File("player.db"))->SetInt("currentLevel", 7);
         fs::permissions(d.File("player.db"), fs::perms::owner_read);
         return d.File("player.db");
       },
       true},
      {"read-only directory",
       [](const TempDir& d) {
         fs::create_directories(d.File("ro"));
         // Execute permission still allows looking up names inside the directory, but without
         // write permission no file can be created there.
         fs::permissions(d.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
         return d.File("ro") + "/player.db";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;
    TempDir dir;
    fs::create_directories(dir.Path());
    const std::string path = c.make(dir);
    {
      LogCapture log;
      auto s = OpenSqliteStore(path);
      EXPECT_FALSE(s->Persistent());
      EXPECT_TRUE(s->Failing());
      s->SetInt("currency", 5);
      EXPECT_FALSE(s->Flush());
      // A new value before the second flush gives it a fresh change to fail on, and the log must
      // still hold one line.
      s->SetInt("currency", 6);
      EXPECT_FALSE(s->Flush());
      EXPECT_EQ(s->GetInt("currency", 0), 6) << "values are kept in memory";
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
    }
    EXPECT_TRUE(CorruptCopies(dir.Path()).empty()) << "nothing is moved aside";
    std::error_code ec;
    // Access is given back so that TempDir can delete everything. The top directory comes first
    // because the loop has to be able to enter it, and errors are ignored since this is only
    // cleanup. With nofollow the looping link is not resolved.
    fs::permissions(dir.Path(), fs::perms::owner_all, ec);
    for (const auto& e : fs::recursive_directory_iterator(dir.Path(), ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow,
                      ec);
  }
}

TEST(SqliteStore, ReadingAStoreWritesNothing) {
  TempDir dir;
  const std::string path = dir.File("player.db");
  {
    auto s = OpenSqliteStore(path);
    s->SetInt("currentLevel", 12);
    s->SetString("Halcyra_Cohort", "GAME_COINS");
  }
  // Comparing file names as well as bytes also catches side files, such as a journal, left next to
  // the database.
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  const std::string bytes = ReadAll(path);
  std::map<std::string, StoreValue, std::less<>> values;
  std::string error;
  ASSERT_EQ(ReadSqliteStore(path, values, error), StoreRead::Read) << error;
  // std::get throws if the value holds the other type, so this checks the stored type too.
  EXPECT_EQ(std::get<int32_t>(values.at("currentLevel")), 12);
  EXPECT_EQ(std::get<std::string>(values.at("Halcyra_Cohort")), "GAME_COINS");
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(ReadAll(path), bytes);

  values.clear();
  EXPECT_EQ(ReadSqliteStore(dir.File("absent.db"), values, error), StoreRead::Missing);
  WriteFile(dir.File("notes.db"), "not a database");
  EXPECT_EQ(ReadSqliteStore(dir.File("notes.db"), values, error), StoreRead::Failed);
  EXPECT_FALSE(error.empty());
  // Unlike opening a store, reading leaves an invalid file under its own name.
  EXPECT_EQ(ReadAll(dir.File("notes.db")), "not a database");
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
  fs::create_symlink(dir.File("loop.db"), dir.File("loop.db"));
  // The link exists but can't be resolved, so the result is a failure and not Missing.
  EXPECT_EQ(ReadSqliteStore(dir.File("loop.db"), values, error), StoreRead::Failed);
  EXPECT_EQ(ReadSqliteStore(dir.File(std::string(300, 'n')), values, error), StoreRead::Failed);
}

}  // namespace
}  // namespace rf
