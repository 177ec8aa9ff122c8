// A small stand-in for libFuzzer where clang is missing: runs a fuzz target's seed corpus, then
// mutates the seeds (bit flips, bytes that matter to JSON, cuts, copies, splices) for a bounded time.
// Takes libFuzzer's spelling of what it understands: DIR... -max_total_time=S -runs=N -seed=N.
// A crash is the sanitizer's report and a non-zero exit; the input is written to crash-<pid> first.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/random.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string current;  // the input being run, for the death callback

[[maybe_unused]] void SaveCurrent() {
  const std::string name = "crash-" + std::to_string(getpid());
  if (FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(current.data(), 1, current.size(), f);
    std::fclose(f);
    std::fprintf(stderr, "mutation driver: the failing input is in %s\n", name.c_str());
  }
}

void Run(const std::string& input) {
  current = input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(current.data()), current.size());
}

std::string Mutate(std::string s, const std::vector<std::string>& corpus, rf::RandomStream& rng) {
  static const std::string kTokens[] = {
      "{",        "}",    "[",    "]",    "\"",   ":",       ",",
      "0",        "-1",   "1e39", "true", "null", "\\u0000", "9223372036854775808",
      "[[[[[[[[", "\"\":"};
  const int steps = rng.Range(1, 5);
  for (int k = 0; k < steps; ++k) {
    const int size = static_cast<int>(s.size());
    const int at = rng.Range(0, size + 1);
    switch (rng.Range(0, 6)) {
      case 0:  // flip a bit
        if (size > 0) s[static_cast<size_t>(at % size)] ^= static_cast<char>(1 << rng.Range(0, 8));
        break;
      case 1:  // a random byte
        if (size > 0) s[static_cast<size_t>(at % size)] = static_cast<char>(rng.Range(0, 256));
        break;
      case 2:  // a token
        s.insert(static_cast<size_t>(at), kTokens[rng.Range(0, static_cast<int>(std::size(kTokens)))]);
        break;
      case 3:  // cut a range
        if (size > 0) s.erase(static_cast<size_t>(at % size), static_cast<size_t>(rng.Range(1, 64)));
        break;
      case 4:  // copy a range elsewhere
        if (size > 0) {
          const int from = rng.Range(0, size);
          s.insert(static_cast<size_t>(at),
                   s.substr(static_cast<size_t>(from), static_cast<size_t>(rng.Range(1, 64))));
        }
        break;
      default:  // splice with another seed
        if (!corpus.empty()) {
          const std::string& other =
              corpus[static_cast<size_t>(rng.Range(0, static_cast<int>(corpus.size())))];
          s = s.substr(0, static_cast<size_t>(at)) +
              other.substr(std::min(other.size(),
                                    static_cast<size_t>(rng.Range(0, static_cast<int>(other.size()) + 1))));
        }
        break;
    }
    if (s.size() > (size_t{1} << 20)) s.resize(size_t{1} << 20);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  long runs = -1;
  uint64_t seed = 1;
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      seconds = std::atof(arg.c_str() + 16);
    } else if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
    } else if (arg.rfind("-", 0) == 0) {
      std::fprintf(stderr, "mutation driver: ignoring %s\n", arg.c_str());
    } else {
      std::error_code ec;
      for (const auto& e : std::filesystem::recursive_directory_iterator(arg, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SaveCurrent);
#endif
  if (corpus.empty()) corpus.emplace_back("{}");
  for (const std::string& input : corpus) Run(input);
  rf::RandomStream rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long done = 0;
  while ((runs < 0 || done < runs) && std::chrono::steady_clock::now() < end) {
    Run(Mutate(corpus[static_cast<size_t>(rng.Range(0, static_cast<int>(corpus.size())))], corpus, rng));
    ++done;
  }
  std::printf("mutation driver: %zu seeds and %ld mutated inputs, no crash (seed %llu)\n", corpus.size(),
              done, static_cast<unsigned long long>(seed));
  return 0;
}
