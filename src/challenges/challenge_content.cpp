/*
 * Reads the challenge catalogue from JSON and turns each entry into a ChallengeTask, refusing the
 * whole file at the first problem. LoadChallengeCatalogue hands the file to a CatalogueReader,
 * whose Read checks the outer shape and passes each element to Entry; Entry uses Text and Int for
 * its fields. Failures go through Fail, which fills the caller's error string, and the false it
 * returns travels back up unchanged.
 */
#include "challenges/challenge_content.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

using nlohmann::json;

// Positions in kKinds and kCategories are cast straight to the manager's enums, so their order
// must follow the enum values: "CT_Score" is index 1 and becomes ChallengeType 1.
constexpr std::string_view kKinds[] = {"CT_Level", "CT_Score", "CT_Game_Start", "CT_Days", "CT_Skins"};
constexpr std::string_view kCategories[] = {"CG_Easy", "CG_Medium", "CG_Hard"};
constexpr std::string_view kFields[] = {"kind", "category", "target", "reward", "description"};

template <size_t N>
std::optional<int> IndexOf(const std::string_view (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

template <size_t N>
std::string Quoted(const std::string_view (&names)[N]) {
  std::string out;
  for (size_t i = 0; i < N; ++i) out += fmt::format("{}\"{}\"", i ? ", " : "", names[i]);
  return out;
}

// Holds a reference to the caller's error string, which must outlive the reader.
class CatalogueReader {
 public:
  CatalogueReader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

  // Returns false in every case so that a check can report and leave in one statement. An empty
  // where drops the middle part of the message.
  bool Fail(const std::string& where, const std::string& problem) {
    error_ = where.empty() ? fmt::format("{}: {}", file_, problem)
                           : fmt::format("{}: {}: {}", file_, where, problem);
    return false;
  }

  bool Read(std::vector<ChallengeManager::ChallengeTask>& out) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return Fail("", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value, tested on the next line.
    const json root = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return Fail("", "not valid JSON");
    if (!root.is_object()) return Fail("", "the top level must be an object");
    auto list = root.find("challenges");
    if (list == root.end()) return Fail("", "missing field \"challenges\"");
    if (!list->is_array()) return Fail("challenges", "must be an array");
    if (list->size() < static_cast<size_t>(ChallengeManager::kScannedEntries))
      return Fail("challenges", fmt::format("has {} entries; the shop slots need at least {}", list->size(),
                                            ChallengeManager::kScannedEntries));
    for (size_t i = 0; i < list->size(); ++i) {
      ChallengeManager::ChallengeTask t;
      // Entries before the bad one are already in out at this point; LoadChallengeCatalogue clears
      // them.
      if (!Entry((*list)[i], fmt::format("challenges[{}]", i), t)) return false;
      out.push_back(std::move(t));
    }
    return true;
  }

 private:
  bool Entry(const json& j, const std::string& where, ChallengeManager::ChallengeTask& t) {
    if (!j.is_object()) return Fail(where, "must be an object");
    // Unknown keys are refused before the required ones are looked up, so a misspelt "reward" is
    // reported under its wrong name rather than as missing.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!IndexOf(kFields, it.key())) return Fail(where, fmt::format("unknown field \"{}\"", it.key()));
    std::string kind, category;
    if (!Text(j, "kind", where, kind) || !Text(j, "category", where, category)) return false;
    const std::optional<int> k = IndexOf(kKinds, kind);
    if (!k) return Fail(where, fmt::format("kind \"{}\" is not one of {}", kind, Quoted(kKinds)));
    const std::optional<int> c = IndexOf(kCategories, category);
    if (!c)
      return Fail(where, fmt::format("category \"{}\" is not one of {}", category, Quoted(kCategories)));
    t.challengeType = static_cast<ChallengeManager::ChallengeType>(*k);
    t.challengeCategory = static_cast<ChallengeManager::ChallengeCategory>(*c);
    // A target below 1 could never be reached by counting: the slot would stay locked for good.
    if (!Int(j, "target", where, t.value)) return false;
    if (t.value < 1) return Fail(where, fmt::format("target {} must be at least 1", t.value));
    if (!Int(j, "reward", where, t.reward)) return false;
    if (t.reward < 0) return Fail(where, fmt::format("reward {} is negative", t.reward));
    return Text(j, "description", where, t.description);
  }

  bool Text(const json& j, const char* key, const std::string& where, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(where, fmt::format("missing field \"{}\"", key));
    if (!it->is_string() || it->get<std::string>().empty())
      return Fail(where, fmt::format("\"{}\" must be a non-empty string", key));
    out = it->get<std::string>();
    return true;
  }

  bool Int(const json& j, const char* key, const std::string& where, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(where, fmt::format("missing field \"{}\"", key));
    // Fractions are refused, even 3.0, which parses as a float. Unsigned values need their own
    // upper test: 18446744073709551615 read as int64_t turns into -1 and would pass as in range.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN ||
        (it->is_number_unsigned() ? it->get<uint64_t>() > INT32_MAX : it->get<int64_t>() > INT32_MAX))
      return Fail(where, fmt::format("\"{}\" must be a 32-bit integer, got {}", key, it->dump()));
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
  }

  std::string file_;
  std::string& error_;
};

}  // namespace

bool LoadChallengeCatalogue(const std::string& dataDir, std::vector<ChallengeManager::ChallengeTask>& out,
                            std::string& error) {
  // Cleared first because Read appends, so entries from an earlier load do not mix with the new
  // ones.
  out.clear();
  CatalogueReader reader(dataDir + "/challenges.json", error);
  if (reader.Read(out)) return true;
  out.clear();
  return false;
}
