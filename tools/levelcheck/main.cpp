// levelcheck: plays every shipped level headless with the real physics and turn flow, at 1/60 s
// frames, searching for a shot each turn (the auto-aim's candidates first, then a sweep of angles
// and powers). Each try starts from a copy of the turn's start (a forked process); a shot that
// pots is tried again with the aim and force off, and the search keeps the surest, best-scoring
// one. A level with random placement is played at 20 seeds (the first searched for the best line,
// the others for a sure one). Each winning line is replayed with every shot's aim off by up to 0.5
// degrees and its force by up to 10 % (20 replays a level) for the share that still wins; after a
// miss a replay plays on with plain tries. Levels and seeds run in parallel processes (-j).
// Prints one line per level and the number won; exit status 0 when every level checked was won.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocalAdvertNetwork.h"
#include "engine/platform/LocalConsentService.h"
#include "engine/platform/PlatformServices.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "tools/levelcheck/CpuSlots.h"
#include "tools/levelcheck/LevelTrial.h"

namespace {

using Shot = LevelAutoPlayer::Shot;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr int kSeeds = 20;    // seeds of a level with random placement
constexpr int kReplays = 20;  // perturbed replays of a level's winning lines
float kAimError = 0.5f;       // degrees
float kForceError = 0.10f;    // share of the force
constexpr int kMaxLine = 64;
constexpr int kQuickSpare = 3;      // tries a seed's quick search may add at once on spare processors
constexpr size_t kReplayWidth = 2;  // plain tries of a replay run at once
constexpr int kReplaySpare = 6;     // and more while processors are spare

bool verbose = false;
bool drawFrames = false;  // the check needs no pictures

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

// `shot` with its aim turned by `degrees` about the cue ball and its force scaled (within the stick).
Shot Perturbed(const Shot& shot, Vector3 cueBall, float degrees, float forceScale) {
  if (shot.lightning) return shot;  // a tap on a ball, not a stroke
  if (shot.inHand) cueBall = shot.place;  // the stroke starts where the ball was set
  const float a = degrees * kPi / 180;
  const float dx = shot.target.x - cueBall.x, dy = shot.target.y - cueBall.y;
  Shot out = shot;
  out.target = {cueBall.x + dx * std::cos(a) - dy * std::sin(a), cueBall.y + dx * std::sin(a) + dy * std::cos(a),
                shot.target.z};
  out.force = std::clamp(shot.force * forceScale, Force(0.05f), Force(1.0f));
  return out;
}

// The shots worth trying from a table: every auto-aim candidate at a few pulls, then a sweep.
std::vector<Shot> Tries(const LevelView& at, int sweepSteps) {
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
  // Soft shots (a lucky-shot ball to rest in its circle).
  for (float pull : {0.1f, 0.15f, 0.2f, 0.25f})
    for (const Vector3& ball : at.targets) tries.push_back({ball, Force(pull)});
  for (float force : {Force(0.5f), Force(0.8f), Force(0.3f), Force(1.0f)})
    for (int i = 0; i < sweepSteps; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sweepSteps);
      tries.push_back({at.cueBall + Vector3{std::cos(a), std::sin(a), 0}, force});
    }
  return tries;
}

// The booster a level may need: when more target balls are left than moves, a lightning strike
// at the target that has the most other targets within the strike's reach.
bool LightningTry(const LevelView& at, const LevelAutoPlayer::State& st, Shot& out) {
  const int left = st.targets - st.potted;
  if (at.targets.empty() || static_cast<float>(left) <= st.movesLeft) return false;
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

// Cue-ball-in-hand shots: for every target ball and pocket, the cue ball set on the line from the
// pocket through the ball, a little behind it, and struck at the ghost-ball point.
std::vector<Shot> HandTries(const LevelView& at) {
  constexpr float kContact = 0.42f;  // cue ball radius + object ball radius
  std::vector<Shot> tries;
  for (float back : {0.9f, 1.6f})
    for (const Vector3& ball : at.targets)
      for (const Vector3& pocket : at.pockets) {
        const Vector3 n = Vector3{pocket.x - ball.x, pocket.y - ball.y, 0}.normalized();
        const Vector3 ghost{ball.x - n.x * kContact, ball.y - n.y * kContact, 0};
        const Vector3 place{ghost.x - n.x * back, ghost.y - n.y * back, at.cueBall.z};
        for (float pull : {0.5f, 0.7f}) tries.push_back({ghost, Force(pull), false, true, place});
      }
  return tries;
}

// The longer aim line, taken as a player would: when the ball the cue ball meets runs on to meet
// another ball farther than the plain line shows (that line ends about one unit past the ball;
// the longer one runs to the next ball).
constexpr float kPlainObjectLine = 1.0f;

// The first ball of `balls` (but `skip`) that a ball rolling from `from` along `d` (unit) meets:
// its place and the distance rolled to the contact; false when it meets none.
bool FirstMet(const std::vector<Vector3>& balls, Vector3 from, Vector3 d, Vector3 skip, Vector3& met, float& run) {
  constexpr float kContact = 0.42f;  // cue ball radius + object ball radius
  run = INFINITY;
  for (const Vector3& b : balls) {
    const Vector3 rel{b.x - from.x, b.y - from.y, 0};
    if (Vector3::Distance({b.x, b.y, 0}, {skip.x, skip.y, 0}) < 1e-3f) continue;
    const float along = Vector3::Dot(rel, d);
    const float side2 = Vector3::Dot(rel, rel) - along * along;
    if (along <= 0 || side2 >= kContact * kContact) continue;
    if (const float t = along - std::sqrt(kContact * kContact - side2); t < run) {
      run = t;
      met = b;
    }
  }
  return std::isfinite(run);
}

bool WantsLongerLine(const LevelView& at, const Shot& shot) {
  if (shot.lightning) return false;
  const Vector3 from = shot.inHand ? shot.place : at.cueBall;
  Vector3 d{shot.target.x - from.x, shot.target.y - from.y, 0};
  if (d.magnitude() < 1e-4f) return false;
  d = d.normalized();
  Vector3 first, second;
  float toFirst = 0, toSecond = 0;
  const Vector3 nowhere{1e6f, 1e6f, 0};
  if (!FirstMet(at.balls, from, d, nowhere, first, toFirst)) return false;
  const Vector3 hit{from.x + d.x * toFirst, from.y + d.y * toFirst, 0};
  const Vector3 u = Vector3{first.x - hit.x, first.y - hit.y, 0}.normalized();
  return FirstMet(at.balls, {first.x, first.y, 0}, u, first, second, toSecond) && toSecond > kPlainObjectLine;
}

// ---- Processes ----

// Processors this process may run on (a taskset or a container's limit counts, not the machine's).
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Runs body(i) for i in [0, count) in forked copies of this process at once and reads back the
// plain values they return; ok[i] false for a copy that failed.
template <class T, class F>
void InChildren(int count, F&& body, std::vector<T>& out, std::vector<char>& ok) {
  out.assign(static_cast<size_t>(count), T{});
  ok.assign(static_cast<size_t>(count), 0);
  std::vector<std::pair<pid_t, int>> kids;
  for (int i = 0; i < count; ++i) {
    int fds[2];
    if (::pipe(fds) != 0) {
      kids.push_back({-1, -1});
      continue;
    }
    const pid_t pid = LevelTrial::Fork();
    if (pid == 0) {
      ::close(fds[0]);
      ::alarm(300);  // a hung copy ends as a failed try
      T value = body(i);
      ::_exit(WriteAll(fds[1], &value, sizeof value) ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      kids.push_back({-1, -1});
      continue;
    }
    kids.push_back({pid, fds[0]});
  }
  for (int i = 0; i < count; ++i) {
    auto [pid, fd] = kids[static_cast<size_t>(i)];
    if (pid < 0) continue;
    const bool got = ReadAll(fd, &out[static_cast<size_t>(i)], sizeof(T));
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ok[static_cast<size_t>(i)] = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
}

struct Outcome {
  bool decided = false, won = false, cuePotted = false;
  int potted = 0, score = 0, stars = 0, candidates = 0;
  bool valid = false;  // the try ran to its end
  int undos = 0;       // undos a replay took
  bool touched = false;  // a target ball moved
};

Outcome OutcomeOf(LevelSession& s) {
  const auto& st = s.state();
  return {st.decided, st.won, st.cuePotted, st.potted, st.score, st.stars, 0, true};
}

bool Gains(const Outcome& o, int pottedBefore) {
  return o.won || (o.potted > pottedBefore && !o.cuePotted && !o.decided);
}

// Tries from the table as it stands, each shot in a copy of this process, all at once. A try that
// gains nothing counts the auto-aim's candidates it leaves (for a turn where nothing pots).
std::vector<Outcome> TryMany(LevelSession& s, const std::vector<Shot>& shots, int pottedBefore) {
  std::vector<Outcome> out;
  std::vector<char> ok;
  InChildren(
      static_cast<int>(shots.size()),
      [&](int i) {
        const std::vector<Vector3> targets = s.Targets();
        // The copy ends once every ball sleeps on a ready table: what it reads stays as it is
        // through the rest of the calm a next shot would wait for.
        s.Play(shots[static_cast<size_t>(i)], LevelAutoPlayer::Calm::UntilAsleep);
        Outcome o = OutcomeOf(s);
        const std::vector<Vector3> after = s.Targets();
        o.touched = after.size() != targets.size();
        for (size_t t = 0; t < after.size() && !o.touched; ++t)
          o.touched = Vector3::Distance(after[t], targets[t]) > 0.01f;
        if (!o.decided && !Gains(o, pottedBefore)) o.candidates = static_cast<int>(s.Look().candidates.size());
        o.valid = true;
        return o;
      },
      out, ok);
  for (size_t i = 0; i < out.size(); ++i)
    if (!ok[i]) out[i] = Outcome{};
  return out;
}

// The next batch of shots[first, end) tried at once: `width` of them, more while processors are
// spare (at most `spareMost` more). `batch` gets its shots and `first` moves past them; outcomes
// come in batch order, so they don't depend on how many ran at once.
std::vector<Outcome> TryBatch(LevelSession& s, const std::vector<Shot>& shots, size_t& first, size_t end, size_t width,
                              int spareMost, int pottedBefore, std::vector<Shot>& batch) {
  const int spare = CpuSlots::Take(spareMost);
  const size_t last = std::min(end, first + width + static_cast<size_t>(spare));
  batch.assign(shots.begin() + static_cast<std::ptrdiff_t>(first), shots.begin() + static_cast<std::ptrdiff_t>(last));
  first = last;
  std::vector<Outcome> outs;
  if (!batch.empty()) outs = TryMany(s, batch, pottedBefore);
  CpuSlots::Give(spare);
  return outs;
}

// ---- One seed of a level ----

struct Line {
  int count = 0;
  Shot shots[kMaxLine];
  int pottedAfter[kMaxLine];  // target balls potted after each shot
};

struct SeedResult {
  bool loaded = false, won = false;
  int used = 0, moves = 0, score = 0, stars = 0, tried = 0, strikes = 0, hands = 0, lengths = 0;
  double simSeconds = 0;
  Line line;
};

struct SearchOptions {
  int maxTries = 400;
  int sweepSteps = 72;
  int pottingLook = 6;  // potting tries compared per turn before the surest best one is taken
  bool quick = false;   // take the first potting try that survives every error
  int width = 4;        // tries run at once
  int spare = 0;        // more tries at once while spare processors are free (CpuSlots)
};

// Plays the level turn by turn. Each try runs from a copy of the turn's start; of the tries that
// pot a target ball without the cue ball (or win), each is also played with the aim and force off
// at the four corners, and the one that pots most often, then scores most, is played. A turn where
// nothing pots takes the try that leaves the most candidates.
SeedResult Search(int level, int seed, const SearchOptions& opt) {
  SeedResult r;
  LevelSession s(level, {.seed = seed, .draw = drawFrames});
  r.loaded = s.loaded();
  r.moves = s.moves();
  const bool longerUnlocked =
      level >= FirebaseData::GetBoosterUnlockIndex(ServerDataExtension::PowerUpType::ExtraLength);
  while (s.loaded() && !s.state().decided && r.line.count < kMaxLine) {
    const LevelView view = s.Look();
    const int before = s.state().potted;
    if (Shot strike; r.strikes < LevelTrial::kStrikes && LightningTry(view, s.state(), strike)) {
      const std::vector<Outcome> outs = TryMany(s, {strike}, before);
      ++r.tried;
      if (!outs.empty() && outs[0].valid && outs[0].potted > before) {
        if (verbose)
          std::fprintf(stderr, "  level %d seed %d: lightning strike at %.2f %.2f\n", level, seed, strike.target.x,
                       strike.target.y);
        r.line.shots[r.line.count] = strike;
        s.Play(strike);
        r.line.pottedAfter[r.line.count++] = s.state().potted;
        ++r.strikes;
        continue;
      }
    }
    const std::vector<Shot> tries = Tries(view, opt.sweepSteps);
    int bestValue = -1, fallbackCandidates = -1, potting = 0, n = 0;
    Shot best{}, fallback{};
    bool haveFallback = false, touched = false;
    bool stop = false;
    // Batches of tries at once; their results are taken in order, as if one by one.
    const size_t sweepEnd = std::min(tries.size(), static_cast<size_t>(std::max(opt.maxTries, 0)));
    std::vector<Shot> batch;
    for (size_t next = 0; next < sweepEnd && !stop;) {
      const std::vector<Outcome> outs =
          TryBatch(s, tries, next, sweepEnd, static_cast<size_t>(opt.width), opt.spare, before, batch);
      if (batch.empty()) break;
      r.tried += static_cast<int>(batch.size());
      for (size_t b = 0; b < batch.size() && !stop; ++b) {
        ++n;
        const Shot& shot = batch[b];
        const Outcome& o = outs[b];
        if (!o.valid) continue;
        touched = touched || o.touched;
        if (!Gains(o, before)) {
          if (!o.cuePotted && !o.decided && o.candidates > fallbackCandidates) {
            fallback = shot;
            fallbackCandidates = o.candidates;
            haveFallback = true;
          }
          continue;
        }
        ++potting;
        std::vector<Shot> off;
        for (float a : {-kAimError, kAimError})
          for (float f : {1 - kForceError, 1 + kForceError}) off.push_back(Perturbed(shot, view.cueBall, a, f));
        int sure = 0;
        for (const Outcome& p : TryMany(s, off, before)) sure += p.valid && Gains(p, before);
        r.tried += static_cast<int>(off.size());
        const int value = sure * 1000 + o.score + (o.won ? 100000 : 0);
        if (value > bestValue) {
          bestValue = value;
          best = shot;
        }
        stop = potting >= opt.pottingLook || (opt.quick && sure == 4);
      }
    }
    // Nothing pots from where the cue ball stands, and no move is spare for playing on or no
    // shot even reaches a target ball: the cue ball in hand, set behind a ball.
    const int left = s.state().targets - s.state().potted;
    if (bestValue < 0 && r.hands < LevelTrial::kHands &&
        (s.state().movesLeft <= static_cast<float>(left) || !touched)) {
      const std::vector<Shot> hands = HandTries(view);
      for (size_t first = 0; first < hands.size();) {
        const std::vector<Outcome> outs =
            TryBatch(s, hands, first, hands.size(), static_cast<size_t>(opt.width), opt.spare, before, batch);
        if (batch.empty()) break;
        r.tried += static_cast<int>(batch.size());
        for (size_t b = 0; b < batch.size(); ++b) {
          if (!outs[b].valid || !Gains(outs[b], before)) continue;
          std::vector<Shot> off;
          for (float a : {-kAimError, kAimError})
            for (float f : {1 - kForceError, 1 + kForceError}) off.push_back(Perturbed(batch[b], view.cueBall, a, f));
          int sure = 0;
          for (const Outcome& p : TryMany(s, off, before)) sure += p.valid && Gains(p, before);
          r.tried += static_cast<int>(off.size());
          const int value = sure * 1000 + outs[b].score + (outs[b].won ? 100000 : 0);
          if (value > bestValue) {
            bestValue = value;
            best = batch[b];
          }
        }
      }
    }
    Shot play;
    if (bestValue >= 0) {
      play = best;
    } else if (haveFallback) {
      play = fallback;
    } else {
      break;
    }
    if (verbose)
      std::fprintf(stderr, "  level %d seed %d turn %d: %s after %d tries (aim %.2f %.2f, force %.1f)\n", level, seed,
                   r.line.count + 1, bestValue >= 0 ? "pots" : "nothing pots, playing on", n, play.target.x,
                   play.target.y, play.force);
    // Once unlocked, a shot whose object ball meets a far ball is played with the longer line.
    play.longer = r.lengths < LevelTrial::kLengths && longerUnlocked && WantsLongerLine(view, play);
    r.line.shots[r.line.count] = play;
    r.hands += play.inHand;
    r.lengths += play.longer;
    s.Play(play);
    r.line.pottedAfter[r.line.count++] = s.state().potted;
  }
  const auto& st = s.state();
  r.won = s.loaded() && st.won;
  r.used = r.line.count - r.strikes;
  r.score = st.score;
  r.stars = st.stars;
  r.simSeconds = s.simSeconds();
  return r;
}

// Replays of a winning line with every shot's aim and force off by amounts drawn evenly within the
// errors; wins counted.
int Replays(int level, int seed, const Line& line, int first, int count, int& undosMax) {
  LevelSession s(level, {.seed = seed, .draw = drawFrames});
  // Undo rescues replays of a line with at most one move to spare.
  int strokes = 0;
  for (int k = 0; k < line.count; ++k) strokes += !line.shots[k].lightning;
  const bool tight = s.moves() - strokes <= 1;
  std::vector<Outcome> outs;
  std::vector<char> ok;
  InChildren(
      count,
      [&](int i) {
        const int k = first + i;
        std::uint32_t bits = static_cast<std::uint32_t>(level * 7919 + seed * 104729 + k * 15485863) | 1u;
        auto next = [&bits] {
          bits ^= bits << 13;
          bits ^= bits >> 17;
          bits ^= bits << 5;
          return bits;
        };
        auto unit = [&next] { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24) * 2 - 1; };
        // Once a shot does not pot what it potted in the line, the table is not the line's any
        // more: each move left takes the first of a few plain tries that pots (as a player takes
        // the pot in sight), played with its own error.
        bool onLine = true;
        int undos = 0;
        bool retry = false;  // the last shot was taken back: aim again with more care
        for (int i = 0, plays = 0; !s.state().decided && plays <= s.moves() + LevelTrial::kStrikes + LevelTrial::kUndos;
             ++plays) {
          const LevelView view = s.Look();  // as the search did before each shot
          const int before = s.state().potted;
          Shot shot;
          if (onLine && i < line.count) {
            shot = line.shots[i];
          } else {
            std::vector<Shot> tries = Tries(view, 36);
            if (tries.empty()) break;
            tries.resize(std::min<size_t>(tries.size(), retry ? 32 : 8));
            retry = false;
            shot = tries[0];
            // In order, a few at once (more on spare processors), until one gains: the tries after
            // the first that gains are never looked at.
            std::vector<Shot> batch;
            for (size_t first = 0, taken = tries.size(); first < tries.size() && taken == tries.size();) {
              const size_t at = first;
              const std::vector<Outcome> outs =
                  TryBatch(s, tries, first, tries.size(), kReplayWidth, kReplaySpare, before, batch);
              for (size_t t = 0; t < outs.size() && taken == tries.size(); ++t)
                if (outs[t].valid && Gains(outs[t], before)) taken = at + t;
              if (taken < tries.size()) shot = tries[taken];
            }
          }
          const float a = kAimError * unit();
          const float f = 1 + kForceError * unit();
          s.Play(Perturbed(shot, view.cueBall, a, f));
          if (onLine && i < line.count) {
            if (s.state().potted >= line.pottedAfter[i])
              ++i;
            else
              onLine = false;
          }
          // On a line with at most one move to spare, a miss that leaves none is taken back and
          // the shot aimed again.
          const auto& st = s.state();
          if (!onLine && tight && !st.decided && st.potted <= before &&
              st.movesLeft <= static_cast<float>(st.targets - st.potted) && undos < LevelTrial::kUndos && s.Undo()) {
            ++undos;
            retry = true;
          }
        }
        Outcome o = OutcomeOf(s);
        o.undos = undos;
        return o;
      },
      outs, ok);
  int wins = 0;
  for (size_t i = 0; i < outs.size(); ++i)
    if (ok[i] && outs[i].won) {
      ++wins;
      undosMax = std::max(undosMax, outs[i].undos);
    }
  return wins;
}

// ---- The pool of jobs ----

struct Job {
  int level = 0, seed = 1;
  bool replay = false;
  int first = 0, count = 0;  // replays
  Line line;
};

struct JobResult {
  SeedResult seed;
  int wins = 0, undos = 0;
};

struct LevelTally {
  int seeds = 0, seedsDone = 0, seedsWon = 0;
  int replaysDone = 0, replaysWanted = 0, replayWins = 0;
  int usedMax = 0, moves = 0, bestScore = 0, bestStars = 0, tried = 0, strikesMax = 0, handsMax = 0, undosMax = 0,
      lengthsMax = 0;
  bool loaded = true, printed = false;
  double cpu = 0;
  bool Done() const { return seedsDone == seeds && replaysDone == replaysWanted; }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"levelcheck: plays every shipped level headless and reports whether it can be won"};
  std::string assets = std::string(FENNICK_LEVELCHECK_ASSETS);
  std::string levelsText;
  SearchOptions opt;
  const int processors = UsableProcessors();
  int jobs = processors;
  bool log = false;
  app.add_option("--assets", assets, "Asset folder (levels/ and tables/)");
  app.add_option("--levels", levelsText, "Levels to check, e.g. 1-5,8 (default: all)");
  app.add_option("--max-tries", opt.maxTries, "Shots tried per turn at most");
  app.add_option("--sweep", opt.sweepSteps, "Directions of the sweep");
  app.add_option("--look", opt.pottingLook, "Potting shots compared per turn");
  app.add_option("--width", opt.width, "Tries of a turn run at once (processes)");
  app.add_option("--aim-error", kAimError, "Largest aim error of the replays, degrees");
  app.add_option("--force-error", kForceError, "Largest force error of the replays, share of the force");
  app.add_option("-j,--jobs", jobs, "Levels and seeds checked at once (processes)");
  app.add_flag("--log", log, "Show the game's log");
  app.add_flag("--verbose", verbose, "Show each turn's search on stderr");
  app.add_flag("--draw", drawFrames, "Draw every frame (to the null renderer) as the game does");
  CLI11_PARSE(app, argc, argv);
  jobs = std::max(1, jobs);
  // Processors beyond the jobs' own are shared out as spare slots.
  CpuSlots::Open(processors - jobs);

  LogData::IsLogEnable = log;
  engine::Log::SetStderrLevel(log ? engine::LogLevel::Info : engine::LogLevel::Error);
  if (!LevelTrial::Prepare(assets)) {
    std::fprintf(stderr, "levelcheck: no levels under %s\n", assets.c_str());
    return 2;
  }
  // Copies of this process run alone: the advert and consent stand-ins answer without a thread.
  engine::LocalAdvertSettings adverts;
  adverts.synchronous = true;
  engine::PlatformServices::SetAdverts(std::make_shared<engine::LocalAdvertNetwork>(adverts));
  engine::LocalConsentSettings consent;
  consent.synchronous = true;
  engine::PlatformServices::SetConsent(std::make_shared<engine::LocalConsentService>(consent));
  const auto& levels = LevelLibrary::Shared().Levels();
  std::vector<int> chosen = ParseLevels(levelsText, static_cast<int>(levels.size()));
  // Numbers without a level (a group not shipped) are not levels to check.
  std::erase_if(chosen, [&](int n) { return !levels[static_cast<size_t>(n - 1)]; });
  const auto wallStart = std::chrono::steady_clock::now();

  std::map<int, LevelTally> tally;
  std::deque<Job> queue;
  // The first seeds' full searches go first, later (longer) levels before earlier ones, so that
  // the last jobs running are short ones.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const int level = *it;
    // Random placement, or a pocket lit at random: every seed is a table of its own.
    const auto& data = *levels[static_cast<size_t>(level - 1)];
    const bool random =
        data.PositionData.positionType == LevelHandle::PositionType::Random || data.IsHighlightPocketsMode();
    tally[level].seeds = random ? kSeeds : 1;
    queue.push_back({level, 1});
  }
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
    for (int seed = 2; seed <= tally[*it].seeds; ++seed) queue.push_back({*it, seed});

  struct Running {
    Job job;
    int fd = -1;
    std::clock_t start = 0;
  };
  std::map<pid_t, Running> running;
  auto launch = [&](Job job) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = LevelTrial::Fork();
    if (pid < 0) return false;
    if (pid == 0) {
      ::close(fds[0]);
      JobResult out;
      if (job.replay)
        out.wins = Replays(job.level, job.seed, job.line, job.first, job.count, out.undos);
      else {
        // The first seed searches for the best line; the others for a sure one.
        SearchOptions o = opt;
        o.quick = job.seed > 1;
        if (o.quick) {
          o.pottingLook = std::min(o.pottingLook, 3);
          // The many seeds keep the processes busy, so no try is run in vain unless processors
          // are spare.
          o.width = 1;
          o.spare = kQuickSpare;
        }
        out.seed = Search(job.level, job.seed, o);
      }
      const char* p = reinterpret_cast<const char*>(&out);
      size_t left = sizeof out;
      while (left > 0) {
        ssize_t n = ::write(fds[1], p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    running[pid] = {std::move(job), fds[0]};
    return true;
  };

  size_t nextToPrint = 0;
  int won = 0;
  auto printReady = [&] {
    while (nextToPrint < chosen.size()) {
      const int level = chosen[nextToPrint];
      LevelTally& t = tally[level];
      if (!t.Done()) return;
      const bool ok = t.loaded && t.seedsWon == t.seeds;
      won += ok;
      const int robust = t.replaysWanted > 0 ? (100 * t.replayWins + t.replaysWanted / 2) / t.replaysWanted : 0;
      std::string boosters;
      auto add = [&boosters](const char* name, int n) {
        if (n > 0) boosters += (boosters.empty() ? "" : ", ") + std::string(name) + " x" + std::to_string(n);
      };
      add("lightning", t.strikesMax);
      add("ball in hand", t.handsMax);
      add("undo", t.undosMax);
      add("aim length", t.lengthsMax);
      if (boosters.empty()) boosters = "none";
      std::printf("level %d: %s moves %d/%d score %d stars %d seeds %d/%d robustness %d%% boosters %s\n", level,
                  ok ? "won" : "lost", t.usedMax, t.moves, t.bestScore, t.bestStars, t.seedsWon, t.seeds, robust,
                  boosters.c_str());
      if (verbose) std::fprintf(stderr, "  level %d: %d tries\n", level, t.tried);
      std::fflush(stdout);
      ++nextToPrint;
    }
  };

  // Every job's result arrives whole through its pipe (well under the pipe's buffer).
  int lent = 0;  // places of the jobs lent out as spare slots while no job waits for them
  while (!queue.empty() || !running.empty()) {
    while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
      Job job = queue.front();
      queue.pop_front();
      if (lent > 0) lent -= CpuSlots::Take(1);
      if (!launch(job)) {
        std::fprintf(stderr, "levelcheck: cannot start a process\n");
        return 2;
      }
    }
    // Near the end, the jobs still running may run more of their tries at once.
    if (const int idle = jobs - static_cast<int>(running.size()) - lent; queue.empty() && idle > 0) {
      CpuSlots::Give(idle);
      lent += idle;
    }
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Running run = std::move(it->second);
    running.erase(it);
    JobResult res;
    size_t got = 0;
    char* p = reinterpret_cast<char*>(&res);
    while (got < sizeof res) {
      ssize_t n = ::read(run.fd, p + got, sizeof res - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(run.fd);
    const bool ok = got == sizeof res && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    LevelTally& t = tally[run.job.level];
    if (run.job.replay) {
      t.replaysDone += run.job.count;
      if (ok) {
        t.replayWins += res.wins;
        t.undosMax = std::max(t.undosMax, res.undos);
      }
    } else {
      const SeedResult& r = res.seed;
      ++t.seedsDone;
      t.loaded = t.loaded && ok && r.loaded;
      if (ok) {
        t.moves = r.moves;
        t.tried += r.tried;
        if (r.won) {
          ++t.seedsWon;
          t.usedMax = std::max(t.usedMax, r.used);
          t.strikesMax = std::max(t.strikesMax, r.strikes);
          t.handsMax = std::max(t.handsMax, r.hands);
          t.lengthsMax = std::max(t.lengthsMax, r.lengths);
          if (r.stars > t.bestStars || (r.stars == t.bestStars && r.score > t.bestScore)) {
            t.bestStars = r.stars;
            t.bestScore = r.score;
          }
          // This line's share of the level's replays: spread evenly over the seeds.
          const int share = kReplays / t.seeds + ((run.job.seed - 1) < kReplays % t.seeds ? 1 : 0);
          for (int first = 0; first < share; first += 5) {
            const int count = std::min(5, share - first);
            t.replaysWanted += count;
            queue.push_front({run.job.level, run.job.seed, true, first, count, r.line});
          }
        }
      }
      // A seed not won still counts its replays as played and lost.
      if (!(ok && r.won)) {
        const int share = kReplays / t.seeds + ((run.job.seed - 1) < kReplays % t.seeds ? 1 : 0);
        t.replaysWanted += share;
        t.replaysDone += share;
      }
    }
    printReady();
  }
  printReady();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("levels won: %d/%zu\n", won, chosen.size());
  std::fprintf(stderr, "levelcheck: %.1f s wall, %d processes\n", wall, jobs);
  LevelTrial::Finish();
  return won == static_cast<int>(chosen.size()) ? 0 : 1;
}
