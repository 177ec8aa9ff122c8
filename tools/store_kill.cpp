// The store under kill: a child process saves through the real SQLite store as fast as it can and
// is killed with SIGKILL at a random moment; the parent then checks that the file is intact and
// that every commit the child reported is there, whole. Run by .ci/run for a bounded number of
// rounds. Usage: ringfall_store_kill [--rounds N] [--seed S] [--dir DIR]
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// Child: commit after commit, each a consistent set of values, reporting each commit's number on
// the pipe once Flush said it is permanent. Never returns.
[[noreturn]] void Saver(const std::string& path, int reportFd, uint64_t seed) {
  rf::Debug::SetConsoleEnabled(false);
  auto store = rf::OpenSqliteStore(path);
  rf::RandomStream rng(seed);
  int32_t n = store->GetInt("counter", 0);
  for (;;) {
    ++n;
    store->SetInt("counter", n);
    store->SetInt("mirror", n * 7);  // same transaction: must always match counter
    store->SetString("note", "commit " + std::to_string(n));
    // Keys come and go so that pages are allocated and freed under the kill.
    const int key = rng.Range(0, 200);
    if (rng.Value() < 0.3f)
      store->DeleteKey("k" + std::to_string(key));
    else
      store->SetString("k" + std::to_string(key), std::string(static_cast<size_t>(rng.Range(1, 400)), 'x'));
    if (store->Flush()) {
      if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    }
  }
}

bool IntegrityOk(const std::string& path, std::string& verdict) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* s = nullptr;
  verdict = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return verdict == "ok";
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 50;
  uint64_t seed = 1;
  fs::path dir = fs::temp_directory_path() / ("ringfall_store_kill_" + std::to_string(getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0)
      rounds = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0)
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "--dir") == 0)
      dir = argv[i + 1];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "store.sqlite3").string();
  rf::RandomStream rng(seed);
  int32_t committed = 0;
  long reports = 0;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("pipe");
      return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      Saver(path, fds[1], seed * 1000003u + static_cast<uint64_t>(round));
    }
    close(fds[1]);
    // Killed anywhere from before its first commit to deep in a run of them.
    std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 40000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int32_t n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) {
      committed = std::max(committed, n);
      ++reports;
    }
    close(fds[0]);
    if (WIFEXITED(status)) {
      std::fprintf(stderr, "store kill: round %d: the saver stopped by itself (exit %d)\n", round,
                   WEXITSTATUS(status));
      return 1;
    }
    std::string verdict;
    if (!IntegrityOk(path, verdict)) {
      std::fprintf(stderr, "store kill: round %d: the store is damaged: %s\n", round, verdict.c_str());
      return 1;
    }
    rf::LogCapture log;
    auto store = rf::OpenSqliteStore(path);
    const int32_t counter = store->GetInt("counter", 0);
    const int32_t mirror = store->GetInt("mirror", 0);
    // The commit after the last report may have landed before the kill; none may be missing.
    if (!store->Persistent() || !log.Lines().empty() || counter < committed || counter > committed + 1 ||
        mirror != counter * 7) {
      std::fprintf(stderr,
                   "store kill: round %d: reported %d commits, the store holds counter %d, mirror %d%s\n",
                   round, committed, counter, mirror, log.Lines().empty() ? "" : " (and logged at open)");
      return 1;
    }
    committed = counter;
  }
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
      std::fprintf(stderr, "store kill: a store was moved aside: %s\n", e.path().c_str());
      return 1;
    }
  std::printf("store kill: %d rounds, %ld commits reported, every one present, the file intact\n", rounds,
              reports);
  fs::remove_all(dir);
  return 0;
}
