#include "platform/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/log.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

Stmt Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

// Steps a statement to its end; false on any error.
bool RunToEnd(sqlite3_stmt* s) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}

bool Exec(sqlite3* db, const char* sql) {
  Stmt s = Prepare(db, sql);
  return s && RunToEnd(s.get());
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Why a file could not be opened as a store.
struct OpenFailure {
  std::string reason;
  // True only when the file's content is not a valid store. A file that cannot be read (no
  // permission, a symlink loop, locked by another process, no memory) is not damaged and is left
  // where it is.
  bool fileAtFault = true;
};

bool Damaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenFailure Failure(sqlite3* db, const std::string& what) {
  int rc = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
  return OpenFailure{fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : "no connection"), Damaged(rc)};
}

struct Opened {
  sqlite3* db = nullptr;
  int skippedRows = 0;
  bool readOnly = false;  // the file can be read but not written
};

void CloseDb(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

// SQLite starts every page cache with a block of 20 pages (the store's first statements make two:
// 170 KB); a store is a few pages, so its pages are allocated one by one as they are read. Only
// before SQLite's first use: later it is already set up, and the call changes nothing.
void SizePageCacheToUse() {
  [[maybe_unused]] static const int once = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

// Opens path as a store and reads every entry into cache. On failure returns nullptr db and
// fills failure; the cache is then left empty.
Opened TryOpen(const std::string& path, KvCache& cache, OpenFailure& failure) {
  SizePageCacheToUse();
  Opened out;
  sqlite3*& db = out.db;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    failure = db ? Failure(db, "cannot open") : OpenFailure{sqlite3_errstr(rc), Damaged(rc)};
    CloseDb(db);
    return out;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // A write-protected file opens for reading only: its values are still the player's.
  out.readOnly = sqlite3_db_readonly(db, "main") == 1;

  // Check the file before anything is written to it.
  {
    Stmt check = Prepare(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
      failure = Failure(db, "cannot read");
      CloseDb(db);
      return out;
    }
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      failure = OpenFailure{"damaged: " + verdict, true};
      CloseDb(db);
      return out;
    }
  }

  std::vector<std::string> tables;
  {
    Stmt list =
        Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!list) {
      failure = Failure(db, "cannot read the schema");
      CloseDb(db);
      return out;
    }
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) tables.push_back(ColumnText(list.get(), 0));
    if (rc != SQLITE_DONE) {
      failure = Failure(db, "cannot read the schema");
      CloseDb(db);
      return out;
    }
  }

  bool hasKv = false;
  for (const auto& t : tables) hasKv = hasKv || t == "kv";
  if (hasKv) {
    Stmt info = Prepare(db, "PRAGMA table_info(kv)");
    bool key = false, ival = false, sval = false;
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
      std::string column = ColumnText(info.get(), 1);
      key = key || column == "key";
      ival = ival || column == "ival";
      sval = sval || column == "sval";
    }
    if (!(key && ival && sval)) {
      failure = OpenFailure{"table kv has the wrong columns", true};
      CloseDb(db);
      return out;
    }
  } else if (out.readOnly && tables.empty()) {
    // Nothing saved yet, and nothing can be: an empty store.
  } else if (!tables.empty()) {
    failure = OpenFailure{fmt::format("unexpected table \"{}\"", tables.front()), true};
    CloseDb(db);
    return out;
  } else if (!Exec(db,
                   "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT, "
                   "CHECK ((ival IS NULL) <> (sval IS NULL)))")) {
    failure = Failure(db, "cannot create the table");
    CloseDb(db);
    return out;
  }

  // WAL keeps a commit to one append; NORMAL sync survives a crash of the program (a power cut
  // may lose the last commits but never corrupts). A connection that cannot switch keeps going.
  if (!out.readOnly) {
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
  }
  if (out.readOnly && !hasKv) return out;

  Stmt all = Prepare(db, "SELECT key, ival, sval FROM kv");
  if (!all) {
    failure = Failure(db, "cannot read the entries");
    CloseDb(db);
    return out;
  }
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = all.get();
    int keyType = sqlite3_column_type(row, 0);
    int ivalType = sqlite3_column_type(row, 1);
    int svalType = sqlite3_column_type(row, 2);
    if (keyType != SQLITE_TEXT) {
      ++out.skippedRows;
      continue;
    }
    std::string key = ColumnText(row, 0);
    if (ivalType == SQLITE_INTEGER && svalType == SQLITE_NULL) {
      sqlite3_int64 v = sqlite3_column_int64(row, 1);
      if (v < INT32_MIN || v > INT32_MAX) {
        ++out.skippedRows;
        continue;
      }
      cache.Load(std::move(key), static_cast<int32_t>(v));
    } else if (ivalType == SQLITE_NULL && svalType == SQLITE_TEXT) {
      cache.Load(std::move(key), ColumnText(row, 2));
    } else {
      ++out.skippedRows;
    }
  }
  if (rc != SQLITE_DONE) {
    failure = Failure(db, "cannot read the entries");
    cache = KvCache{};
    CloseDb(db);
    return out;
  }
  return out;
}

// path with the characters a URI gives meaning to percent-encoded.
std::string UriPath(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames path (and SQLite's side files) out of the way; returns the new name, or empty when the
// file could not be moved (error then says why).
std::string MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = fmt::format("{}-{}", base, n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // A leftover journal belongs to the moved file: keep it with that file, never with the fresh one.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    std::error_code sideEc;
    if (fs::exists(path + side, sideEc)) fs::rename(path + side, target + side, sideEc);
  }
  return target;
}

}  // namespace

struct SqliteStore::Statements {
  Stmt begin, commit, rollback, upsert, erase, eraseAll;
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
  // Normally flushed by the frame loop already; this saves writes made after the last frame.
  if (cache_.Dirty() && db_) Flush();
  statements_.reset();
  CloseDb(db_);
}

bool SqliteStore::Failing() const {
  return !db_ || flushFailing_;
}

bool SqliteStore::Flush() {
  if (!cache_.Dirty()) return true;
  if (!db_)
    return FlushFailed(fmt::format("Store \"{}\" is not open; saved values are kept in memory only", path_));
  Statements& st = *statements_;
  bool ok = RunToEnd(st.begin.get());
  if (ok && cache_.PendingEraseAll()) ok = RunToEnd(st.eraseAll.get());
  for (const auto& [key, value] : cache_.PendingChanges()) {
    if (!ok) break;
    sqlite3_stmt* s = value ? st.upsert.get() : st.erase.get();
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const int32_t* i = std::get_if<int32_t>(&*value)) {
        sqlite3_bind_int(s, 2, *i);
        sqlite3_bind_null(s, 3);
      } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_null(s, 2);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    ok = RunToEnd(s);
  }
  if (ok) ok = RunToEnd(st.commit.get());
  if (!ok) {
    std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) RunToEnd(st.rollback.get());
    return FlushFailed(fmt::format("Store \"{}\" could not be written ({}); will retry", path_, why));
  }
  return FlushSucceeded();
}

std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  OpenFailure failure;
  Opened opened = TryOpen(path, store->cache_, failure);
  if (!opened.db) {
    const fs::file_status status = fs::symlink_status(path, ec);
    const bool exists = !ec && fs::exists(status);
    // A directory where the file belongs is no store either; it is moved aside as a whole.
    const bool invalid = failure.fileAtFault || (exists && fs::is_directory(status));
    if (!exists || !invalid) {
      Debug::LogError(fmt::format("Store \"{}\" cannot be opened ({}); saved values are kept in memory only",
                                  path, failure.reason));
      store->flushFailing_ = true;  // said once: flushes fail quietly from here on
      return store;
    }
    std::string moveError;
    std::string moved = MoveAside(path, moveError);
    if (moved.empty()) {
      Debug::LogError(
          fmt::format("Store \"{}\" is not a valid store ({}) and could not be moved aside ({}); it is left "
                      "untouched and "
                      "saved values are kept in memory only",
                      path, failure.reason, moveError));
      store->flushFailing_ = true;
      return store;
    }
    OpenFailure fresh;
    opened = TryOpen(path, store->cache_, fresh);
    if (!opened.db) {
      Debug::LogError(
          fmt::format("Store \"{}\" is not a valid store ({}); moved it to \"{}\", but a fresh store cannot "
                      "be opened ({}); "
                      "saved values are kept in memory only",
                      path, failure.reason, moved, fresh.reason));
      store->flushFailing_ = true;
      return store;
    }
    Debug::LogError(
        fmt::format("Store \"{}\" is not a valid store ({}); moved it to \"{}\" and started a fresh store",
                    path, failure.reason, moved));
  }
  if (opened.readOnly) {
    Debug::LogError(fmt::format(
        "Store \"{}\" is read-only; its values are read, but changes are kept in memory only", path));
    CloseDb(opened.db);
    store->flushFailing_ = true;
    return store;
  }
  if (opened.skippedRows > 0) {
    Debug::LogWarning(fmt::format("Store \"{}\": skipped {} unreadable entries", path, opened.skippedRows));
  }

  auto st = std::make_unique<SqliteStore::Statements>();
  sqlite3* db = opened.db;
  st->begin = Prepare(db, "BEGIN IMMEDIATE");
  st->commit = Prepare(db, "COMMIT");
  st->rollback = Prepare(db, "ROLLBACK");
  st->upsert = Prepare(db, "INSERT OR REPLACE INTO kv(key, ival, sval) VALUES(?1, ?2, ?3)");
  st->erase = Prepare(db, "DELETE FROM kv WHERE key = ?1");
  st->eraseAll = Prepare(db, "DELETE FROM kv");
  if (!st->begin || !st->commit || !st->rollback || !st->upsert || !st->erase || !st->eraseAll) {
    Debug::LogError(
        fmt::format("Store \"{}\" cannot prepare its statements ({}); saved values are kept in memory only",
                    path, sqlite3_errmsg(db)));
    st.reset();
    CloseDb(db);
    store->flushFailing_ = true;
    return store;
  }
  store->db_ = db;
  store->statements_ = std::move(st);
  return store;
}

StoreRead ReadSqliteStore(const std::string& path, std::map<std::string, StoreValue, std::less<>>& out,
                          std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec == std::errc::no_such_file_or_directory || (!ec && !fs::exists(status))) return StoreRead::Missing;
  if (ec) {
    error = ec.message();
    return StoreRead::Failed;
  }
  sqlite3* db = nullptr;
  // Read-only: no table is made, nothing is moved, the journal mode is left as it is. With no
  // journal beside it the file holds every commit, and it is opened as immutable so that SQLite
  // leaves no side files of its own behind either; with one (the game is running) it reads both.
  const bool journal = fs::exists(path + "-wal", ec) || fs::exists(path + "-journal", ec);
  const std::string name =
      journal ? path : "file:" + UriPath(fs::absolute(path, ec).string()) + "?immutable=1";
  int rc =
      sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (journal ? 0 : SQLITE_OPEN_URI), nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    CloseDb(db);
    return StoreRead::Failed;
  }
  sqlite3_busy_timeout(db, 2000);
  Stmt has = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'");
  rc = has ? sqlite3_step(has.get()) : SQLITE_ERROR;
  if (rc == SQLITE_DONE) {
    CloseDb(db);
    return StoreRead::Read;  // an empty store
  }
  Stmt all = rc == SQLITE_ROW ? Prepare(db, "SELECT key, ival, sval FROM kv") : nullptr;
  if (!all) {
    error = sqlite3_errmsg(db);
    has.reset();
    CloseDb(db);
    return StoreRead::Failed;
  }
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = all.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) continue;
    const int ivalType = sqlite3_column_type(row, 1), svalType = sqlite3_column_type(row, 2);
    const sqlite3_int64 v = sqlite3_column_int64(row, 1);
    if (ivalType == SQLITE_INTEGER && svalType == SQLITE_NULL && v >= INT32_MIN && v <= INT32_MAX)
      out[ColumnText(row, 0)] = static_cast<int32_t>(v);
    else if (ivalType == SQLITE_NULL && svalType == SQLITE_TEXT)
      out[ColumnText(row, 0)] = ColumnText(row, 2);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  all.reset();
  has.reset();
  CloseDb(db);
  return ok ? StoreRead::Read : StoreRead::Failed;
}

}  // namespace rf
