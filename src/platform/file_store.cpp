/*
 * Loads a whole JSON store into the cache at open and writes the whole cache back on each flush
 * that has changes. OpenFileStore creates the store first, then tries to read an existing file
 * into it. A file that fails validation is renamed away; if that fails too, persistent_ turns
 * false and Flush refuses to write, which protects the old file. Flush and ReadStore share the
 * format name and version, so a change to the layout must be made in both.
 */
#include "platform/file_store.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace rf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFormat = "ringfall-store";
constexpr int kVersion = 1;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Reads the file into cache; false with why when it is not a store of ours.
bool ReadStore(const std::string& path, KvCache& cache, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // With exceptions off, a syntax error yields a discarded value, which the next check catches.
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not JSON";
    return false;
  }
  if (doc.value("format", "") != kFormat || !doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<int>() != kVersion) {
    why = "not a store of this version";
    return false;
  }
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) {
    why = "no \"values\" object";
    return false;
  }
  // Values collect in a local cache that replaces the caller's only once all of them have passed,
  // so a file rejected halfway leaves nothing behind.
  KvCache read;
  for (const auto& [key, value] : values->items()) {
    if (value.is_string()) {
      read.Load(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
      read.Load(key, static_cast<int32_t>(value.get<int64_t>()));
    } else {
      // A single such value, for example 2147483648 or true, rejects the whole file.
      why = fmt::format("\"{}\" is neither a 32-bit integer nor a text", key);
      return false;
    }
  }
  cache = std::move(read);
  return true;
}

// Renames path out of the way; the new name, or empty when it could not be moved (error says why).
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  // Two moves within the same second share a stamp, and a rename could replace the earlier copy;
  // the names tried are base, base-2, base-3 and so on.
  for (int n = 2; fs::exists(target, ec); ++n) target = fmt::format("{}-{}", base, n);
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return target;
}

}  // namespace

FileStore::FileStore(std::string path, WrittenHook onWritten)
    : path_(std::move(path)), onWritten_(std::move(onWritten)) {}

FileStore::~FileStore() {
  // Normally flushed by the frame loop already; this saves writes made after the last frame.
  if (cache_.Dirty()) Flush();
}

bool FileStore::Flush() {
  // Having nothing to save counts as success even when the store is not persistent; only unsaved
  // changes can make a flush fail.
  if (!cache_.Dirty()) return true;
  if (!persistent_) return false;
  json values = json::object();
  for (const auto& [key, value] : cache_.Values()) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      values[key] = *i;
    else
      values[key] = std::get<std::string>(value);
  }
  const std::string text = json{{"format", kFormat}, {"version", kVersion}, {"values", values}}.dump();
  const std::string temp = path_ + ".tmp";
  std::string why;
  if (FILE* f = std::fopen(temp.c_str(), "wb")) {
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only on close, so a full disk can show up here after fwrite
    // reported success. The close happens whether or not the write worked.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) why = "cannot write " + temp;
  } else {
    why = "cannot create " + temp;
  }
  if (why.empty()) {
    std::error_code ec;
    fs::rename(temp, path_, ec);
    if (ec) why = "cannot replace the file: " + ec.message();
  }
  if (!why.empty()) {
    std::error_code ignored;
    // Removes a partly written temporary file; an error here is dropped so that the message keeps
    // the first cause.
    fs::remove(temp, ignored);
    return FlushFailed(fmt::format("Store \"{}\" could not be written ({}); will retry", path_, why));
  }
  FlushSucceeded();
  if (onWritten_) onWritten_();
  return true;
}

std::unique_ptr<FileStore> OpenFileStore(const std::string& path, FileStore::WrittenHook onWritten) {
  // The constructor is private and make_unique is no friend, so the object is created with new.
  std::unique_ptr<FileStore> store(new FileStore(path, std::move(onWritten)));
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // symlink_status does not follow links, so a dangling link counts as an existing file and takes
  // the path for unreadable stores instead of passing as a missing one.
  if (!fs::exists(fs::symlink_status(path, ec))) return store;
  std::string why;
  if (ReadStore(path, store->cache_, why)) return store;
  std::string moveError;
  const std::string moved = MoveAside(path, moveError);
  if (moved.empty()) {
    // Never overwritten: the old file stays for a look.
    store->persistent_ = false;
    Debug::LogError(fmt::format(
        "Store \"{}\" is not a valid store ({}) and could not be moved aside ({}); saved values are kept in "
        "memory only",
        path, why, moveError));
    return store;
  }
  Debug::LogError(
      fmt::format("Store \"{}\" is not a valid store ({}); moved it to \"{}\" and started a fresh store",
                  path, why, moved));
  return store;
}

}  // namespace rf
