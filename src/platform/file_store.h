#pragma once
// Key-value store kept in one small JSON file, for platforms without SQLite (the browser build,
// where the file lives on IndexedDB). Every value is read into memory at open; Flush writes the
// whole store to "<path>.tmp" and renames it over the file, so a crash or a full disk leaves the
// previous state intact, never a half-written one. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/cached_backend.h"

namespace rf {

class FileStore final : public CachedBackend {
 public:
  // Called after every successful write of the file (the browser build copies it to IndexedDB).
  using WrittenHook = std::function<void()>;

  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool Flush() override;
  bool Failing() const override { return !persistent_ || flushFailing_; }

  const std::string& Path() const { return path_; }
  // False when the file was unusable and could not be moved aside: values live in memory only.
  bool Persistent() const { return persistent_; }

 private:
  friend std::unique_ptr<FileStore> OpenFileStore(const std::string& path, WrittenHook onWritten);
  FileStore(std::string path, WrittenHook onWritten);

  std::string path_;
  WrittenHook onWritten_;
  bool persistent_ = true;
};

// Opens the store file at path (creating its parent directories; a missing file is an empty
// store). A file that is not a valid store is renamed to "<path>.corrupt-<UTC timestamp>" with one
// logged error and a fresh store starts; nothing is deleted. Never returns nullptr. Main thread.
std::unique_ptr<FileStore> OpenFileStore(const std::string& path, FileStore::WrittenHook onWritten = {});

}  // namespace rf
