/*
 * Implements the report command: it expands variants and seeds into a list of jobs, plays them in
 * forked child processes and turns the outcomes into CSV tables, SVG charts and an HTML page.
 * RunReportCommand builds work and configs as parallel arrays and RunAll returns outcomes under
 * the same index, so one index ties job, config and outcome together. A child sends its result as
 * JSON through a pipe: RunChild writes it, RunAll gathers the bytes and ParseOutcome rebuilds the
 * levels in the parent. The levels are summed into Cells, from which tables and charts take their
 * means. Charts must reach their files before the page is written, because InlineSvg reads them
 * back from there.
 */
#include "app/report_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/report_plot.h"
#include "core/game_type.h"
#include "core/simulation.h"

namespace fs = std::filesystem;

namespace {

// Says where an outcome belongs in the tables; the settings the run is played with stand in the
// SimConfig of the same index.
struct Job {
  int variant;  // index into the chosen variants
  uint64_t seed;
};

// What the parent knows of a run. It starts as a failure, so a job counts as played only once
// ParseOutcome has read "ok": true from its child.
struct RunOutcome {
  bool ok = false;
  std::string error;
  std::vector<SimLevel> levels;
  int frames = 0, won = 0, deaths = 0, finalScore = 0;
};

// The keys must match those LevelFromJson reads: a key missing there or misspelt here raises no
// error, the value just arrives as 0.
nlohmann::json TowerJson(const SimTower& t) {
  return {{"layers", t.layers}, {"easy", t.easy},     {"middle", t.middle},
          {"hard", t.hard},     {"pieces", t.pieces}, {"dangerous", t.dangerous},
          {"gaps", t.gaps},     {"boosts", t.boosts}, {"coins", t.coins}};
}

// The child's half of the transfer. A new SimLevel field has to be added here and in
// LevelFromJson, or it is lost between the processes.
nlohmann::json LevelJson(const SimLevel& l) {
  return {{"level", l.level},   {"bonus", l.bonus},       {"outcome", l.outcome},       {"score", l.score},
          {"deaths", l.deaths}, {"revives", l.revives},   {"restarts", l.restarts},     {"frames", l.frames},
          {"coins", l.coins},   {"adsShown", l.adsShown}, {"tower", TowerJson(l.tower)}};
}

// The parent's half of the transfer. An absent key falls back to its default, while a value of the
// wrong type makes nlohmann::json throw.
SimLevel LevelFromJson(const nlohmann::json& j) {
  SimLevel l;
  l.level = j.value("level", 0);
  l.bonus = j.value("bonus", false);
  l.outcome = j.value("outcome", "");
  l.score = j.value("score", 0);
  l.deaths = j.value("deaths", 0);
  l.revives = j.value("revives", 0);
  l.restarts = j.value("restarts", 0);
  l.frames = j.value("frames", 0);
  l.coins = j.value("coins", 0);
  l.adsShown = j.value("adsShown", 0);
  // An absent tower becomes an empty object, so every count below falls back to 0. The braces fill
  // SimTower by position, so their order has to follow the order of its fields.
  const nlohmann::json t = j.value("tower", nlohmann::json::object());
  l.tower = {t.value("layers", 0), t.value("easy", 0),   t.value("middle", 0),
             t.value("hard", 0),   t.value("pieces", 0), t.value("dangerous", 0),
             t.value("gaps", 0),   t.value("boosts", 0), t.value("coins", 0)};
  return l;
}

// In a child process: plays one run and writes its outcome as JSON to fd.
[[noreturn]] void RunChild(const SimConfig& config, int fd) {
  SimResult r;
  std::string error;
  nlohmann::json out;
  // A simulation that reports failure still ends the child with status 0; the failure travels as
  // "ok": false together with its message.
  if (RunSimulation(config, r, error)) {
    // Made an array explicitly, because a default json value is null and a run without levels
    // would otherwise send null instead of [].
    nlohmann::json levels = nlohmann::json::array();
    for (const SimLevel& l : r.levels) levels.push_back(LevelJson(l));
    out = {{"ok", true},   {"levels", levels},   {"frames", r.frames},
           {"won", r.won}, {"deaths", r.deaths}, {"score", r.finalScore}};
  } else {
    out = {{"ok", false}, {"error", error}};
  }
  const std::string text = out.dump();
  size_t done = 0;
  // write may take only part of the text. If 60000 of 100000 bytes went through, the next call
  // starts at byte 60000 and offers the remaining 40000. A call interrupted before it wrote
  // anything is repeated.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Leaving here cuts the JSON short, so the parent fails to parse it and records the run as
    // ended without a result.
    if (n <= 0) _exit(1);
    done += static_cast<size_t>(n);
  }
  close(fd);
  _exit(0);  // no atexit handlers of the parent's state
}

// Turns all the bytes a child sent, plus its wait status, into an outcome. The status matters only
// when the text is no JSON object, for instance empty after a crash; it then tells a death by
// signal from another early end.
RunOutcome ParseOutcome(const std::string& text, int status) {
  RunOutcome o;
  // The last argument turns parse exceptions off: broken text gives a discarded value, so one
  // crashed child cannot end the whole report.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    o.error = WIFSIGNALED(status) ? fmt::format("the run died of signal {}", WTERMSIG(status))
                                  : fmt::format("the run ended (status {}) without a result", status);
    return o;
  }
  o.ok = j.value("ok", false);
  o.error = j.value("error", "");
  for (const auto& l : j.value("levels", nlohmann::json::array())) o.levels.push_back(LevelFromJson(l));
  o.frames = j.value("frames", 0);
  o.won = j.value("won", 0);
  o.deaths = j.value("deaths", 0);
  o.finalScore = j.value("score", 0);
  return o;
}

// Redraws one line in place, as "\r" returns to its start. With 3 of 8 runs done after 30 s, the
// bar has 3 * 40 / 8 = 15 marks and the estimate is 30 * 5 / 3 = 50 s left.
void ShowProgress(size_t done, size_t total, double seconds, bool tty) {
  if (!tty) return;
  const int width = 40;
  // Zero runs in total would divide by zero, so the bar is then shown full; the estimate likewise
  // stays 0 until a first run is done.
  const int filled = total ? static_cast<int>(done * width / total) : width;
  const double eta = done ? seconds * static_cast<double>(total - done) / static_cast<double>(done) : 0;
  std::fprintf(stderr, "\rreport [%s%s] %zu/%zu runs, %.0f s, about %.0f s left ",
               std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total, seconds, eta);
  std::fflush(stderr);
}

// Runs every job, at most `jobs` child processes at a time; outcomes by job index.
std::vector<RunOutcome> RunAll(const std::vector<Job>& work, const std::vector<SimConfig>& configs, int jobs,
                               bool tty) {
  // A started run: fd is the parent's read end of its pipe, job the index into work and outcomes,
  // and text the JSON received so far.
  struct Child {
    pid_t pid;
    int fd;
    size_t job;
    std::string text;
  };
  std::vector<RunOutcome> outcomes(work.size());
  std::vector<Child> running;
  // next is the first job not yet started, done counts the jobs that are settled. A job that could
  // not be started counts as done at once, otherwise the loop below would never end.
  size_t next = 0, done = 0;
  const auto t0 = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
  ShowProgress(0, work.size(), 0, tty);
  while (done < work.size()) {
    // Tops the children up to the limit. It runs again after each round of reading, so a finished
    // run's place is refilled before the next wait.
    while (next < work.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        outcomes[next].error = std::string("cannot make a pipe: ") + std::strerror(errno);
        ++next, ++done;
        continue;
      }
      // The child inherits a copy of the stdio buffers; text still pending in them could come out
      // twice if the child flushed its copy.
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        // The child has also inherited the read ends of its siblings' pipes. Closed here, they
        // stay with the parent alone and take up none of the child's descriptors.
        for (const Child& c : running) close(c.fd);
        // Does not return, so the child never reaches the parent's code below.
        RunChild(configs[next], fds[1]);
      }
      // The parent must give up its copy of the write end: read reports end of file only when no
      // writer is left, and that is how a finished child is noticed.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        outcomes[next].error = std::string("cannot start a run: ") + std::strerror(errno);
        ++next, ++done;
        continue;
      }
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    // Reached with no child when the last starts all failed; poll would then wait forever on an
    // empty list.
    if (running.empty()) continue;
    std::vector<pollfd> polls;
    // Built in the order of running, so polls[i] belongs to running[i]. revents starts at 0, so
    // after an interrupted poll the loop below finds nothing to do and the wait is repeated.
    for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    // Goes backwards because finished children are erased on the way: erasing index 3 shifts only
    // 4 and up, which are already handled, so the lower indices still match polls.
    for (size_t i = polls.size(); i-- > 0;) {
      // POLLHUP has to be accepted too: a child that has closed its end may raise it without
      // POLLIN, and the read that follows then returns 0.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = running[i];
      char buf[65536];
      const ssize_t n = read(c.fd, buf, sizeof buf);
      // One read per round and child, since another could block. Emptying the pipe while the child
      // runs also matters, as a child with more JSON than the pipe holds would otherwise hang in
      // write.
      if (n > 0) {
        c.text.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // End of file or a read error: the text is as complete as it will get. waitpid then collects
      // the status and frees the process entry, waiting briefly if the child is still exiting.
      close(c.fd);
      int status = 0;
      waitpid(c.pid, &status, 0);
      outcomes[c.job] = ParseOutcome(c.text, status);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      ++done;
      ShowProgress(done, work.size(), elapsed(), tty);
    }
  }
  if (tty) std::fputc('\n', stderr);
  return outcomes;
}

// Sums of one variant at one level index over the runs that reached it.
struct Cell {
  // Counts of levels, while the doubles below are plain sums that become averages only through
  // Mean.
  int runs = 0, won = 0, clean = 0, bonus = 0;
  double deaths = 0, revives = 0, restarts = 0, score = 0, frames = 0, coins = 0, ads = 0;
  double layers = 0, easy = 0, middle = 0, hard = 0, pieces = 0, dangerous = 0, gaps = 0, boosts = 0,
         towerCoins = 0;
  // Adds one played level. A level won after a revive counts in won but not in clean if it cost a
  // death, so clean never exceeds won and won never exceeds runs.
  void Add(const SimLevel& l) {
    ++runs;
    won += l.outcome == "won" ? 1 : 0;
    clean += l.outcome == "won" && l.deaths == 0 && l.restarts == 0 ? 1 : 0;
    bonus += l.bonus ? 1 : 0;
    deaths += l.deaths, revives += l.revives, restarts += l.restarts, score += l.score, frames += l.frames;
    coins += l.coins, ads += l.adsShown;
    const SimTower& t = l.tower;
    layers += t.layers, easy += t.easy, middle += t.middle, hard += t.hard, pieces += t.pieces;
    dangerous += t.dangerous, gaps += t.gaps, boosts += t.boosts, towerCoins += t.coins;
  }
  // Expects one of this cell's own sums, as it divides by this cell's runs; an empty cell gives 0
  // instead of a division by zero.
  double Mean(double sum) const { return runs ? sum / runs : 0; }
  // With 4 runs of which 3 won, one of them after a death, this is 0.75 and FirstTryRate is 0.5.
  double PassRate() const { return runs ? static_cast<double>(won) / runs : 0; }
  // Won without a death or a restart: what a level's difficulty shows in.
  double FirstTryRate() const { return runs ? static_cast<double>(clean) / runs : 0; }
};

// Escapes text for element content and double-quoted attributes. Each input character is looked at
// once, so the "&" of an entity just written is not escaped again.
std::string Html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The SVG element of a file PLplot wrote, ready to stand inside HTML.
std::string InlineSvg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // Cuts off what precedes the element, such as an XML declaration, which has no place inside an
  // HTML body. A file that cannot be read gives empty text and so an empty result.
  const size_t at = text.find("<svg");
  return at == std::string::npos ? std::string() : text.substr(at);
}

struct Palette {
  int r, g, b;
};
// The number of entries is also the limit up to which each variant gets its own colour, and the
// tower chart takes one entry per part, so the table must not get shorter than that list.
constexpr Palette kColours[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                                {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {23, 190, 207}};

}  // namespace

// The options are bound to o by reference and filled when the command line is parsed, so o has to
// outlive the parsing. The ranges check only what the user types: --jobs 0 is refused, though 0 is
// the default and means one per core.
CLI::App* AddReportCommand(CLI::App& cli, ReportCommandOptions& o) {
  CLI::App* report = cli.add_subcommand(
      "report", "Let the bot play many seeds of every variant on every core and write a balancing report");
  report->add_option("--levels", o.levels, "Levels each run sets out to win")->check(CLI::Range(1, 1000));
  report->add_option("--seeds", o.seeds, "Runs per variant (seeds --seed, --seed + 1, ...)")
      ->check(CLI::Range(1, 100000));
  report->add_option("--variants", o.variants, "Cohort names to play (default: all 41)")->delimiter(',');
  report->add_option("--jobs", o.jobs, "Runs at once, one process each (default: one per core)")
      ->check(CLI::Range(1, 1024));
  report->add_option("--skill", o.skill, "The bot's aim, 0 to 1")->check(CLI::Range(0.0, 1.0));
  report->add_flag("--no-ads", o.noAds, "Run without the advertising stack");
  report->add_option("--out", o.out, "Folder to write the report into (made if missing)");
  return report;
}

// Returns 2 for options it refuses, 1 when the folder or the page cannot be written or a run
// failed, and 0 otherwise.
int RunReportCommand(const CommonOptions& common, const ReportCommandOptions& o) {
  std::vector<std::string> variants = o.variants;
  if (variants.empty())
    for (std::string_view name : kCohortNames) variants.emplace_back(name);
  // Names are checked before the folder is made and before a process starts, so a typing mistake
  // leaves nothing behind.
  for (const std::string& v : variants)
    if (std::find(kCohortNames.begin(), kCohortNames.end(), v) == kCohortNames.end()) {
      std::fprintf(stderr,
                   "ringfall: --variants: \"%s\" is no cohort name (see `ringfall sim --all-cohorts`)\n",
                   v.c_str());
      return 2;
    }
  std::error_code ec;
  fs::create_directories(o.out, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code and by what now stands at the path.
  if (ec || !fs::is_directory(o.out)) {
    std::fprintf(stderr, "ringfall: cannot make the report folder %s: %s\n", o.out.c_str(),
                 ec.message().c_str());
    return 1;
  }
  const uint64_t firstSeed = common.seed.value_or(1);
  std::vector<Job> work;
  std::vector<SimConfig> configs;
  // Seeds vary fastest: with 10 seeds from 1, variant 2 and s = 3 give job 23 with seed 4. Every
  // variant plays the same seeds, so differences between variants do not come from a different
  // draw of seeds.
  for (int v = 0; v < static_cast<int>(variants.size()); ++v)
    for (int s = 0; s < o.seeds; ++s) {
      work.push_back({v, firstSeed + static_cast<uint64_t>(s)});
      SimConfig c;
      c.contentDir = common.contentDir;
      c.cohort = variants[static_cast<size_t>(v)];
      c.seed = work.back().seed;
      c.skill = o.skill;
      c.levels = o.levels;
      c.ads = !o.noAds;
      c.adsOptions = common.adsOptions;
      std::string error;
      // Checked here in the parent, so a bad advertising option is reported once instead of by
      // every child.
      if (!CheckAdsOptions(c, error)) {
        std::fprintf(stderr, "ringfall: %s\n", error.c_str());
        return 2;
      }
      configs.push_back(std::move(c));
    }
  // hardware_concurrency may return 0 when the number is unknown; without the lower bound no job
  // would ever be started.
  const int jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // The progress line relies on overwriting itself, so it is kept out of a redirected stderr.
  const bool tty = isatty(fileno(stderr)) != 0;
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<RunOutcome> outcomes = RunAll(work, configs, jobs, tty);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  // Tables, in job order (variant, then seed): the same whatever the number of jobs.
  int failed = 0;
  // Keyed by level and therefore sorted, which gives the tables and chart lines ascending levels.
  // Only levels that some run reached have an entry.
  std::vector<std::map<int, Cell>> cells(variants.size());
  std::vector<Cell> totals(variants.size());
  std::vector<double> runWins(variants.size()), finalScores(variants.size());
  std::ofstream runsCsv(o.out + "/runs.csv");
  runsCsv << "variant,seed,level,bonus,outcome,score,deaths,revives,restarts,frames,coins,ads_shown,"
             "layers,easy_layers,middle_layers,hard_layers,pieces,dangerous_pieces,gaps,boosts,tower_coins\n";
  for (size_t k = 0; k < work.size(); ++k) {
    const RunOutcome& r = outcomes[k];
    const size_t v = static_cast<size_t>(work[k].variant);
    if (!r.ok) {
      ++failed;
      std::fprintf(stderr, "ringfall: run of %s with seed %llu failed: %s\n", variants[v].c_str(),
                   static_cast<unsigned long long>(work[k].seed), r.error.c_str());
      continue;
    }
    runWins[v] += r.won;
    finalScores[v] += r.finalScore;
    for (const SimLevel& l : r.levels) {
      cells[v][l.level].Add(l);
      // Takes in every level of every run, so in totals the runs field counts levels played: 10
      // runs of 10 levels each make 100.
      totals[v].Add(l);
      const SimTower& t = l.tower;
      // The 21 values have to stay in the order of the header above.
      runsCsv << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", variants[v],
                             work[k].seed, l.level, l.bonus ? 1 : 0, l.outcome, l.score, l.deaths, l.revives,
                             l.restarts, l.frames, l.coins, l.adsShown, t.layers, t.easy, t.middle, t.hard,
                             t.pieces, t.dangerous, t.gaps, t.boosts, t.coins);
    }
  }
  runsCsv.close();

  std::ofstream levelsCsv(o.out + "/levels.csv");
  levelsCsv
      << "variant,level,runs,pass_rate,first_try_rate,bonus_share,deaths,revives,restarts,score,frames,coins,"
         "ads_shown,"
         "layers,easy_layers,middle_layers,hard_layers,pieces,dangerous_pieces,gaps,boosts,tower_coins\n";
  // Adjacent string literals are joined before fmt sees them, so a placeholder split across two
  // lines of the format is still one.
  for (size_t v = 0; v < variants.size(); ++v)
    for (const auto& [level, c] : cells[v])
      levelsCsv << fmt::format(
          "{},{},{},{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.2f},{:.1f},{:.4f},{:.4f},{:.2f},{:.2f},{:."
          "2f},{:.2f},{:."
          "2f},{:.2f},{:.2f},{:.2f},{:.2f}\n",
          variants[v], level, c.runs, c.PassRate(), c.FirstTryRate(), c.Mean(c.bonus), c.Mean(c.deaths),
          c.Mean(c.revives), c.Mean(c.restarts), c.Mean(c.score), c.Mean(c.frames), c.Mean(c.coins),
          c.Mean(c.ads), c.Mean(c.layers), c.Mean(c.easy), c.Mean(c.middle), c.Mean(c.hard), c.Mean(c.pieces),
          c.Mean(c.dangerous), c.Mean(c.gaps), c.Mean(c.boosts), c.Mean(c.towerCoins));
  levelsCsv.close();

  std::ofstream variantsCsv(o.out + "/variants.csv");
  variantsCsv << "variant,runs,levels_won_per_run,pass_rate,first_try_rate,deaths_per_level,revives_per_"
                 "level,coins_per_level,"
                 "ads_per_level,final_score\n";
  const double seeds = o.seeds;
  for (size_t v = 0; v < variants.size(); ++v) {
    const Cell& t = totals[v];
    variantsCsv << fmt::format("{},{},{:.3f},{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.4f},{:.1f}\n", variants[v],
                               o.seeds, runWins[v] / seeds, t.PassRate(), t.FirstTryRate(), t.Mean(t.deaths),
                               t.Mean(t.revives), t.Mean(t.coins), t.Mean(t.ads), finalScores[v] / seeds);
  }
  variantsCsv.close();

  // Charts: one line per variant; with many variants, thin grey lines under the baseline and the mean.
  const bool many = variants.size() > std::size(kColours);
  // Builds one chart from cells; metric is any callable that turns a Cell into a number, which
  // lets the same code serve every figure with a level axis.
  auto chart = [&](const std::string& title, const std::string& yLabel, auto metric) {
    LineChart c;
    c.title = title;
    c.xLabel = "level index";
    c.yLabel = yLabel;
    // Per level, the sum of the variants' values and how many variants reached it. Each variant
    // weighs the same whatever its runs: 0.8 from 10 runs and 0.4 from 2 average to 0.6.
    std::map<int, std::pair<double, int>> mean;
    for (size_t v = 0; v < variants.size(); ++v) {
      PlotSeries s;
      for (const auto& [level, cell] : cells[v]) {
        s.x.push_back(level);
        s.y.push_back(metric(cell));
        mean[level].first += s.y.back();
        mean[level].second += 1;
      }
      // The grey lines get no name, which keeps them out of the legend. In the other branch v is
      // within kColours, because many is false.
      if (many) {
        s.r = s.g = s.b = 185;
        s.width = 0.6;
      } else {
        const Palette& p = kColours[v];
        s.r = p.r, s.g = p.g, s.b = p.b;
        s.width = 1.6;
        s.name = variants[v];
      }
      c.series.push_back(std::move(s));
    }
    if (many) {
      PlotSeries m;
      m.name = "mean of the variants";
      for (const auto& [level, sum] : mean) m.x.push_back(level), m.y.push_back(sum.first / sum.second);
      m.r = 255, m.g = 127, m.b = 14, m.width = 2.6;
      // The first cohort name is the baseline, and it is highlighted only if it was among the
      // chosen variants. Series v still belongs to variant v here, since the extra lines are
      // appended after all the variants.
      for (size_t v = 0; v < variants.size(); ++v)
        if (variants[v] == kCohortNames[0]) {
          PlotSeries b = c.series[v];
          b.name = variants[v];
          b.r = 31, b.g = 119, b.b = 180, b.width = 2.2;
          c.series.push_back(std::move(b));
        }
      c.series.push_back(std::move(m));
    }
    return c;
  };
  // file is relative to the report folder; caption is plain text that is escaped when the page is
  // written.
  struct Figure {
    std::string file, caption;
    LineChart line;
  };
  std::vector<Figure> figures = {
      {"pass_rate.svg",
       "Share of the runs that reached a level and won it at the first try (no death, no restart); every "
       "level reached is won in the end unless the run's time ran out",
       chart("Pass rate at the first try", "passed / reached",
             [](const Cell& c) { return c.FirstTryRate(); })},
      {"deaths.svg", "Deaths on a level, per run that reached it",
       chart("Deaths", "deaths per run", [](const Cell& c) { return c.Mean(c.deaths); })},
      {"revives.svg", "Revives taken on a level, per run that reached it",
       chart("Revives", "revives per run", [](const Cell& c) { return c.Mean(c.revives); })},
      {"score.svg", "Run score when the level ended",
       chart("Score", "score", [](const Cell& c) { return c.Mean(c.score); })},
      {"frames.svg", "Frames spent on a level (60 a second)",
       chart("Frames", "frames", [](const Cell& c) { return c.Mean(c.frames); })},
      {"coins.svg", "Change of the coin balance over a level",
       chart("Coins earned", "coins", [](const Cell& c) { return c.Mean(c.coins); })},
      {"ads.svg", "Full-screen ads (interstitial and rewarded) shown during a level",
       chart("Ads shown", "ads per run", [](const Cell& c) { return c.Mean(c.ads); })},
  };
  figures.back().line.yFromZero = true;
  {
    // The tower's make-up: averaged over the variants, since most share the baseline's tower.
    LineChart t;
    t.title = "Tower composition (mean over the variants)";
    t.xLabel = "level index";
    t.yLabel = "count";
    // Pointers to members let one loop average six different fields; cell.*(member) reads the
    // field chosen for that part.
    const std::pair<const char*, double Cell::*> parts[] = {
        {"easy layers", &Cell::easy}, {"middle layers", &Cell::middle},
        {"hard layers", &Cell::hard}, {"dangerous pieces", &Cell::dangerous},
        {"gaps", &Cell::gaps},        {"boosts", &Cell::boosts}};
    for (size_t p = 0; p < std::size(parts); ++p) {
      // Averages the variants' own means per level, again with equal weight for each variant that
      // reached it.
      std::map<int, std::pair<double, int>> sum;
      for (size_t v = 0; v < variants.size(); ++v)
        for (const auto& [level, cell] : cells[v]) {
          sum[level].first += cell.Mean(cell.*(parts[p].second));
          sum[level].second += 1;
        }
      PlotSeries s;
      s.name = parts[p].first;
      for (const auto& [level, acc] : sum) s.x.push_back(level), s.y.push_back(acc.first / acc.second);
      s.r = kColours[p].r, s.g = kColours[p].g, s.b = kColours[p].b, s.width = 1.8;
      t.series.push_back(std::move(s));
    }
    figures.push_back({"tower.svg", "Layers per group of templates, dangerous pieces, gaps and boosts", t});
  }
  std::vector<std::string> drawn;  // SVG of each figure, "" where it could not be drawn
  // The drawing module is loaded by the first chart, after all children have ended. A chart that
  // fails costs only its picture: the exit status does not change, and the empty entry keeps drawn
  // in step with figures, which the page indexes together.
  for (const Figure& f : figures) {
    std::string error;
    if (!DrawLineChart(f.line, o.out + "/" + f.file, error)) {
      std::fprintf(stderr, "ringfall: chart %s: %s\n", f.file.c_str(), error.c_str());
      drawn.emplace_back();
      continue;
    }
    drawn.push_back(InlineSvg(o.out + "/" + f.file));
  }
  BarChart bars;
  bars.title = "Levels won per run, by variant";
  bars.yLabel = "levels won";
  for (size_t v = 0; v < variants.size(); ++v) {
    bars.labels.push_back(variants[v]);
    bars.values.push_back(runWins[v] / seeds);
  }
  std::string barError, barSvg;
  if (DrawBarChart(bars, o.out + "/variants.svg", barError)) {
    barSvg = InlineSvg(o.out + "/variants.svg");
  } else {
    std::fprintf(stderr, "ringfall: chart variants.svg: %s\n", barError.c_str());
  }

  // The page: everything inline, so the one file can be mailed or opened anywhere.
  std::ofstream html(o.out + "/index.html");
  html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
          "<title>Ringfall balancing report</title>\n<style>\n"
          "body{font-family:sans-serif;margin:2em;color:#222;max-width:1000px}"
          "figure{margin:1.5em 0}figcaption{color:#555;font-size:.9em}svg{max-width:100%;height:auto}"
          "table{border-collapse:collapse;font-size:.85em}td,th{border:1px solid #ccc;padding:2px 6px;"
          "text-align:right}th{background:#f3f3f3}td:first-child,th:first-child{text-align:left}"
          "</style></head><body>\n<h1>Balancing report</h1>\n";
  html << fmt::format(
      "<p>{} variants &times; {} seeds (from {}), {} levels to win per run, bot skill {:.2f}, ads {}. {} "
      "runs "
      "in {:.1f} s on {} jobs{}.</p>\n",
      variants.size(), o.seeds, firstSeed, o.levels, o.skill, o.noAds ? "off" : "on", work.size(), wall, jobs,
      failed ? fmt::format(", <strong>{} failed</strong>", failed) : "");
  html << "<p>Tables: <a href=\"variants.csv\">variants.csv</a>, <a href=\"levels.csv\">levels.csv</a> (per "
          "variant and level index), <a href=\"runs.csv\">runs.csv</a> (every level of every run).</p>\n";
  // SVG goes in unescaped because it is markup; after a failed drawing barSvg is empty and only
  // the caption shows.
  html << "<figure>" << barSvg << "<figcaption>Levels won per run out of " << o.levels
       << "</figcaption></figure>\n";
  for (size_t i = 0; i < figures.size(); ++i)
    html << "<figure>" << drawn[i] << "<figcaption>" << Html(figures[i].caption)
         << (many ? " (grey: each variant)" : "") << "</figcaption></figure>\n";
  html << "<h2>Variants</h2>\n<table><tr><th>variant</th><th>levels won per run</th><th>first-try pass "
          "rate</th>"
          "<th>deaths / level</th><th>revives / level</th><th>coins / level</th><th>ads / level</th>"
          "<th>final score</th></tr>\n";
  for (size_t v = 0; v < variants.size(); ++v) {
    const Cell& t = totals[v];
    html << fmt::format(
        "<tr><td>{}</td><td>{:.2f}</td><td>{:.1f} %</td><td>{:.2f}</td><td>{:.2f}</td><td>{:.1f}</td>"
        "<td>{:.2f}</td><td>{:.0f}</td></tr>\n",
        Html(variants[v]), runWins[v] / seeds, 100 * t.FirstTryRate(), t.Mean(t.deaths), t.Mean(t.revives),
        t.Mean(t.coins), t.Mean(t.ads), finalScores[v] / seeds);
  }
  html << "</table>\n<h2>Levels</h2>\n";
  for (size_t v = 0; v < variants.size(); ++v) {
    html << "<details><summary>" << Html(variants[v]) << "</summary><table><tr><th>level</th><th>runs</th>"
         << "<th>first-try pass "
            "rate</th><th>deaths</th><th>revives</th><th>score</th><th>frames</th><th>coins</th>"
         << "<th>ads</th><th>layers (easy / mid / "
            "hard)</th><th>dangerous</th><th>gaps</th><th>boosts</th></tr>\n";
    // A level is marked as bonus if it was one in at least one of the runs counted. Rates are
    // multiplied by 100 here, while the CSV files keep them as shares from 0 to 1.
    for (const auto& [level, c] : cells[v])
      html << fmt::format(
          "<tr><td>{}{}</td><td>{}</td><td>{:.0f} %</td><td>{:.2f}</td><td>{:.2f}</td><td>{:.0f}</td>"
          "<td>{:.0f}</td><td>{:.1f}</td><td>{:.2f}</td><td>{:.1f} ({:.1f} / {:.1f} / "
          "{:.1f})</td><td>{:.1f}</td>"
          "<td>{:.1f}</td><td>{:.1f}</td></tr>\n",
          level, c.bonus ? " (bonus)" : "", c.runs, 100 * c.FirstTryRate(), c.Mean(c.deaths),
          c.Mean(c.revives), c.Mean(c.score), c.Mean(c.frames), c.Mean(c.coins), c.Mean(c.ads),
          c.Mean(c.layers), c.Mean(c.easy), c.Mean(c.middle), c.Mean(c.hard), c.Mean(c.dangerous),
          c.Mean(c.gaps), c.Mean(c.boosts));
    html << "</table></details>\n";
  }
  html << "</body></html>\n";
  html.close();
  // Tested after close, because buffered text may be written only then; a failed open or an
  // earlier failed write has also left its mark on the stream.
  if (!html) {
    std::fprintf(stderr, "ringfall: cannot write %s/index.html\n", o.out.c_str());
    return 1;
  }
  std::printf("report: %zu runs of %zu variants in %.1f s on %d jobs; %s/index.html\n", work.size(),
              variants.size(), wall, jobs, o.out.c_str());
  // Failed runs make the command fail even though the report was written from the runs that
  // succeeded, so a script has to look at the status, not at whether the page exists.
  return failed ? 1 : 0;
}
