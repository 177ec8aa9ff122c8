#pragma once
// Key-value store kept in one SQLite file. Every value is read into memory at open, so reads
// never touch the disk; writes are visible at once and reach the file, all together in one
// transaction, at the next Flush. A crash therefore loses at most the writes since the last
// flush and never leaves a half-written state. Main thread only.
#include <memory>
#include <string>

#include "platform/cached_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rf {

class SqliteStore final : public CachedBackend {
 public:
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool Flush() override;
  bool Failing() const override;

  // False when no file could be opened: values then live in memory only and Flush fails.
  bool Persistent() const { return db_ != nullptr; }
  // The file this store was opened on.
  const std::string& Path() const { return path_; }
  // The open connection (nullptr when not persistent); owned by the store, for tools and tests.
  sqlite3* Handle() const { return db_; }

 private:
  friend std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path);
  struct Statements;
  explicit SqliteStore(std::string path);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

// Opens (creating it and its parent directories when missing) the store file at path. A file
// that is not a valid store is renamed to "<path>.corrupt-<UTC timestamp>" with one log line and
// a fresh store is started; nothing is ever deleted. Never returns nullptr: when no file can be
// used at all, the store keeps its values in memory and logs why. Main thread.
std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path);

// Reads every value of the store file at path into out without writing anything: nothing is
// created, moved aside or switched. Missing when there is no file; Failed with error (the
// system's reason) when it cannot be read. Main thread.
StoreRead ReadSqliteStore(const std::string& path, std::map<std::string, StoreValue, std::less<>>& out,
                          std::string& error);

}  // namespace rf
