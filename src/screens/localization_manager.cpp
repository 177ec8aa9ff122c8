/*
 * Turns a comma-separated text into a map from key to text for one language and answers lookups
 * from it. The first lookup calls LoadLocalization, which reads the resource;
 * ParseLocalizationTable cuts it into lines, SplitCsvLine cuts those into fields, and the chosen
 * column fills the map. Later lookups use that map until LoadLocalization runs again. Row problems
 * are gathered while parsing and logged as one line at the end, so a bad row does not stop the
 * others from loading.
 */
#include "screens/localization_manager.h"

#include "platform/text_resource.h"
#include "platform/utf8.h"
#include "state/saved_keys.h"

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern is found at every position, so the loop below could run forever.
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Skips the inserted text, so a replacement that contains the pattern is not replaced again
    // without end.
    pos += to.size();
  }
  return text;
}

std::vector<std::string> LocalizationManager::SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  const size_t n = line.size();
  const auto isBreak = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  size_t i = 0;
  while (i < n) {
    const char c = line[i];
    if (isBreak(c)) {
      // An empty field: a comma is consumed with it; at a line break the search moves one on.
      fields.emplace_back();
      ++i;
      continue;
    }
    if (c == '"') {
      // The quoted form: one or more tokens (a non-quote character or a doubled quote), then a
      // closing quote. Greedy with backtracking: the last token boundary standing on a quote.
      std::vector<size_t> ends;
      size_t q = i + 1;
      while (q < n) {
        if (line[q] != '"') {
          q += 1;
        } else if (q + 1 < n && line[q + 1] == '"') {
          q += 2;
        } else {
          break;
        }
        ends.push_back(q);
      }
      bool matched = false;
      // Takes the last boundary that stands on a quote. For the five characters "ab"" the
      // boundaries are 2, 3 and 5: 5 is past the end, 3 is a quote, so the field is ab and the
      // leftover quote becomes a field of its own.
      for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        if (*it < n && line[*it] == '"') {
          fields.emplace_back(line.substr(i + 1, *it - i - 1));
          i = *it + 1;
          if (i < n && line[i] == ',') ++i;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    // A plain run up to the next comma or line break, quotes and spaces included.
    size_t end = i;
    while (end < n && !isBreak(line[end])) ++end;
    fields.emplace_back(line.substr(i, end - i));
    i = end;
    // Only a comma is consumed here. A line break stays and gives an empty field in the next
    // round, which ParseLocalizationTable removes again; a comma at the very end adds no field.
    if (i < n && line[i] == ',') ++i;
  }
  return fields;
}

LocalizationTable ParseLocalizationTable(std::string_view text, int language) {
  LocalizationTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from an editor
  constexpr size_t kFields = 1 + LocalizationManager::kLanguageCount;
  // Column 0 holds the key, so language 5 is read from column 6.
  const size_t column = static_cast<size_t>(language) + 1;
  size_t start = 0;
  int lineNo = 0;
  while (start <= text.size()) {
    const size_t lf = text.find('\n', start);
    const std::string_view line =
        text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // One past the end stops the loop after a last line that has no line feed.
    start = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    if (line.empty() || line == "\r") continue;
    std::vector<std::string> fields = LocalizationManager::SplitCsvLine(line);
    // A carriage return before the line feed adds one empty field of its own.
    if (line.back() == '\r' && !fields.empty() && fields.back().empty()) fields.pop_back();
    size_t bad = 0;
    // These checks only report. The row still goes on below, so one with 3 of 10 fields can supply
    // its English text.
    if (!rf::IsValidUtf8(line, &bad)) {
      table.problems.push_back(where + "invalid UTF-8 at byte " + std::to_string(bad + 1));
    } else if (fields.size() != kFields) {
      table.problems.push_back(where + "expected " + std::to_string(kFields) + " fields (key and " +
                               std::to_string(LocalizationManager::kLanguageCount) + " languages), found " +
                               std::to_string(fields.size()));
    } else {
      for (size_t f = 1; f < kFields; ++f)
        if (fields[f].empty()) {
          table.problems.push_back(where + "empty text in column " + std::to_string(f + 1));
          break;
        }
    }
    if (fields.empty() || fields[0].empty()) {
      table.problems.push_back(where + "empty key");
      continue;
    }
    if (!rf::IsValidUtf8(fields[0])) continue;  // said above with the line; no text is asked for by it
    const auto usable = [&](size_t f) {
      return f < fields.size() && !fields[f].empty() && rf::IsValidUtf8(fields[f]);
    };
    // Falls back to column 1, English. Column 0 is the key and never a text, so 0 can stand for
    // "nothing usable".
    const size_t pick = usable(column) ? column : (usable(1) ? 1 : 0);
    if (pick == 0) continue;
    // emplace leaves an existing entry alone and reports false, which is how a repeated key is
    // noticed.
    if (!table.entries.emplace(fields[0], fields[pick]).second)
      table.problems.push_back(where + "key " + fields[0] + " repeated; the first one stands");
  }
  return table;
}

// The numbers follow the order of the table's language columns, so a change to one needs the same
// change to the other.
int32_t LocalizationManager::LanguageIndex(rf::SystemLanguage language) {
  switch (language) {
    case rf::SystemLanguage::German:
      return 1;
    case rf::SystemLanguage::Italian:
      return 2;
    case rf::SystemLanguage::Spanish:
      return 3;
    case rf::SystemLanguage::Portuguese:
      return 4;
    case rf::SystemLanguage::Japanese:
      return 5;
    case rf::SystemLanguage::ChineseSimplified:
      return 6;
    case rf::SystemLanguage::French:
      return 7;
    case rf::SystemLanguage::Russian:
      return 8;
    default:
      return 0;  // English, Chinese without a script, traditional Chinese, the rest
  }
}

void LocalizationManager::LoadLocalization() {
  std::string text, source, problem;
  const bool read = rf::TextResources::Load(kResourceName, text, source, problem);
  // Done even when the read failed: the table then exists but is empty, so Find does not try the
  // load again on every lookup.
  localization.emplace();
  currentLanguage = LanguageIndex(rf::DeviceLanguage());
  rf::Store::SetInt(Keys::currentLanguage, currentLanguage);
  if (!read) {
    rf::Debug::LogError(source + ": cannot read the string table (" + problem + "); texts show \"" +
                        kNotFound + "\"");
    return;
  }
  LocalizationTable table = ParseLocalizationTable(text, currentLanguage);
  *localization = std::move(table.entries);
  if (!table.problems.empty()) {
    std::string line = source + ": " + table.problems.front();
    if (table.problems.size() > 1) line += " (and " + std::to_string(table.problems.size() - 1) + " more)";
    rf::Debug::LogError(line + "; those rows show their English text");
  }
}

// The pointer refers into the map and is good only until LoadLocalization replaces the table.
const std::string* LocalizationManager::Find(const std::string& key) {
  if (!localization) LoadLocalization();
  auto it = localization->find(key);
  return it == localization->end() ? nullptr : &it->second;
}

std::string LocalizationManager::GetString(const std::string& key) {
  const std::string* s = Find(key);
  if (!s) return kNotFound;
  // A text such as <<5>> becomes <color=#ffffffff>5</color>. The overloads with arguments leave
  // these marks as they are.
  return ReplaceAll(ReplaceAll(*s, "<<", "<color=#ffffffff>"), ">>", "</color>");
}

std::string LocalizationManager::GetString(const std::string& key, const std::string& XXX) {
  const std::string* s = Find(key);
  return s ? ReplaceAll(*s, "XXX", XXX) : kNotFound;
}

std::string LocalizationManager::GetString(const std::string& key, const std::string& XXX,
                                           const std::string& YYY) {
  const std::string* s = Find(key);
  // XXX is filled in first, so a "YYY" inside its value is replaced as well.
  return s ? ReplaceAll(ReplaceAll(*s, "XXX", XXX), "YYY", YYY) : kNotFound;
}

std::string LocalizationManager::Text(const std::string& key) {
  LocalizationManager* m = GetInstance();
  return m ? m->GetString(key) : kNotFound;
}

std::string LocalizationManager::Text(const std::string& key, const std::string& XXX) {
  LocalizationManager* m = GetInstance();
  return m ? m->GetString(key, XXX) : kNotFound;
}
