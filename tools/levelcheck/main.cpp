// levelcheck: plays every shipped level headless with the real physics and turn flow, searching
// for a shot each turn (the auto-aim's candidates first, then a sweep of angles and powers), and
// prints one line per level and the number won. Exit status 0 when every level checked was won.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "tools/levelcheck/LevelTrial.h"

namespace {

using Shot = LevelAutoPlayer::Shot;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

// Levels from a list such as "1-5,8".
std::vector<int> ParseLevels(const std::string& text, int count) {
  std::vector<int> out;
  if (text.empty()) {
    for (int i = 1; i <= count; ++i) out.push_back(i);
    return out;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t dash = part.find('-');
    int a = std::atoi(part.substr(0, dash).c_str());
    int b = dash == std::string::npos ? a : std::atoi(part.substr(dash + 1).c_str());
    for (int i = a; i <= b; ++i)
      if (i >= 1 && i <= count) out.push_back(i);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The stick's force at a pull of `pull` (0..1) of its length.
float Force(float pull) { return pull * std::trunc(Kelvra_StaticData::StickCuePower); }

// The shots worth trying from a table: every auto-aim candidate at a few pulls, then a sweep.
std::vector<Shot> Tries(const LevelTrialResult& at, int sweepSteps) {
  std::vector<Shot> tries;
  for (float pull : {0.6f, 0.8f, 0.4f, 1.0f})
    for (const Vector3& aim : at.candidates) tries.push_back({aim, Force(pull)});
  // The ghost-ball point of every ball and pocket, paths or not (a ball may pass a near miss),
  // and straight at each ball.
  constexpr float kContact = 0.42f;  // cue ball radius + object ball radius
  for (float force : {Force(0.6f), Force(0.9f)}) {
    for (const Vector3& ball : at.targets)
      for (const Vector3& pocket : at.pockets) {
        Vector3 n = Vector3{pocket.x - ball.x, pocket.y - ball.y, 0}.normalized();
        Vector3 ghost{ball.x - n.x * kContact, ball.y - n.y * kContact, 0};
        Vector3 d{ghost.x - at.cueBall.x, ghost.y - at.cueBall.y, 0};
        if (Vector3::Dot(d, n) > 0) tries.push_back({ghost, force});
      }
    for (const Vector3& ball : at.targets) tries.push_back({ball, force});
  }
  for (float pull : {0.1f, 0.15f, 0.2f, 0.25f})
    for (const Vector3& ball : at.targets) tries.push_back({ball, Force(pull)});
  for (float force : {Force(0.5f), Force(0.8f), Force(0.3f), Force(1.0f)})
    for (int i = 0; i < sweepSteps; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sweepSteps);
      tries.push_back({at.cueBall + Vector3{std::cos(a), std::sin(a), 0}, force});
    }
  return tries;
}

struct Verdict {
  LevelTrialResult last;
  int tried = 0;
  int strikes = 0;  // lightning strikes used
};

// The booster a level may need: when more target balls are left than moves, a lightning strike
// at the target that has the most other targets within the strike's reach.
bool LightningTry(const LevelTrialResult& at, Shot& out) {
  const int left = at.state.targets - at.state.potted;
  if (at.targets.empty() || static_cast<float>(left) <= at.state.movesLeft) return false;
  int best = 0;
  for (const Vector3& t : at.targets) {
    int n = 0;
    for (const Vector3& o : at.targets) n += Vector3::Distance({t.x, t.y, 0}, {o.x, o.y, 0}) < 1.95f;
    if (n > best) {
      best = n;
      out = {t, 0, true};
    }
  }
  return best >= 2;
}

bool verbose = false;

// Plays the level shot by shot, each the first try that wins or pots a target ball without the
// cue ball; a turn where nothing works takes the try that leaves the most candidates.
Verdict Check(int level, int maxTriesPerTurn, int sweepSteps) {
  Verdict v;
  std::vector<Shot> chosen;
  LevelTrialResult now = LevelTrial::Run(level, chosen);
  while (now.loaded && !now.state.decided) {
    if (Shot strike; LightningTry(now, strike)) {
      std::vector<Shot> attempt = chosen;
      attempt.push_back(strike);
      LevelTrialResult r = LevelTrial::Run(level, attempt);
      ++v.tried;
      if (r.loaded && r.state.potted > now.state.potted) {
        if (verbose) std::fprintf(stderr, "  level %d: lightning strike at %.2f %.2f\n", level, strike.target.x, strike.target.y);
        chosen = attempt;
        now = r;
        ++v.strikes;
        continue;
      }
    }
    const std::vector<Shot> tries = Tries(now, sweepSteps);
    bool found = false;
    LevelTrialResult fallback;
    Shot fallbackShot{};
    bool haveFallback = false;
    int n = 0;
    for (const Shot& shot : tries) {
      if (n++ >= maxTriesPerTurn) break;
      std::vector<Shot> attempt = chosen;
      attempt.push_back(shot);
      LevelTrialResult r = LevelTrial::Run(level, attempt);
      ++v.tried;
      if (!r.loaded || r.turns.size() != attempt.size()) continue;
      const bool gained = r.state.potted > now.state.potted && !r.state.cuePotted;
      if (r.state.won || (gained && !r.state.decided)) {
        if (verbose)
          std::fprintf(stderr, "  level %d turn %zu: try %d of %zu pots (aim %.2f %.2f, force %.0f)\n", level,
                       chosen.size() + 1, n, tries.size(), shot.target.x, shot.target.y, shot.force);
        chosen = attempt;
        now = r;
        found = true;
        break;
      }
      if (!r.state.cuePotted && !r.state.decided &&
          (!haveFallback || r.candidates.size() > fallback.candidates.size())) {
        fallback = r;
        fallbackShot = shot;
        haveFallback = true;
      }
    }
    if (found) continue;
    if (!haveFallback) break;
    if (verbose) std::fprintf(stderr, "  level %d turn %zu: nothing pots, playing on\n", level, chosen.size() + 1);
    chosen.push_back(fallbackShot);
    now = fallback;
  }
  v.last = now;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"levelcheck: plays every shipped level headless and reports whether it can be won"};
  std::string assets = std::string(FENNICK_LEVELCHECK_ASSETS);
  std::string levelsText;
  int maxTries = 400;
  int sweepSteps = 72;
  bool log = false;
  app.add_option("--assets", assets, "Asset folder (levels/ and tables/)");
  app.add_option("--levels", levelsText, "Levels to check, e.g. 1-5,8 (default: all)");
  app.add_option("--max-tries", maxTries, "Shots tried per turn at most");
  app.add_option("--sweep", sweepSteps, "Directions of the sweep");
  app.add_flag("--log", log, "Show the game's log");
  app.add_flag("--verbose", verbose, "Show each turn's search on stderr");
  CLI11_PARSE(app, argc, argv);

  LogData::IsLogEnable = log;
  engine::Log::SetStderrLevel(log ? engine::LogLevel::Info : engine::LogLevel::Error);
  if (!LevelTrial::Prepare(assets)) {
    std::fprintf(stderr, "levelcheck: no levels under %s\n", assets.c_str());
    return 2;
  }
  const auto& levels = LevelLibrary::Shared().Levels();
  std::vector<int> chosen = ParseLevels(levelsText, static_cast<int>(levels.size()));
  // Numbers without a level (a group not shipped yet) are not levels to check.
  std::erase_if(chosen, [&](int n) { return !levels[static_cast<size_t>(n - 1)]; });
  int won = 0;
  for (int level : chosen) {
    const std::clock_t start = std::clock();
    Verdict v = Check(level, maxTries, sweepSteps);
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const auto& s = v.last.state;
    const bool ok = v.last.loaded && s.won;
    won += ok;
    const int used = static_cast<int>(v.last.turns.size()) - v.strikes;
    std::printf("level %d: %s moves %d/%d score %d stars %d sim_s %.1f cpu_ms %.0f boosters %s\n", level,
                ok ? "won" : "lost", used, v.last.moves, s.score, s.stars, v.last.simSeconds, cpuMs,
                v.strikes > 0 ? ("lightning x" + std::to_string(v.strikes)).c_str() : "none");
    std::fflush(stdout);
  }
  std::printf("levels won: %d/%zu\n", won, chosen.size());
  LevelTrial::Finish();
  return won == static_cast<int>(chosen.size()) ? 0 : 1;
}
