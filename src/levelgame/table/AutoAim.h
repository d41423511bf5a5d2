#pragma once
// Auto-aim of the early levels: for every target ball and open pocket, the ghost-ball point that
// sends the ball to the pocket; a candidate is clean when neither the cue ball's path nor the
// ball's path is blocked (two sphere casts), and candidates are ranked by cut angle and distance
// (CompareShots). The buffers are kept between calls: a search allocates nothing once they have
// grown to the table's size.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Core.h"
#include "src/levelgame/table/AutoAimData.h"

class Kelvra_PositionHandle;

class AutoAim {
 public:
  static constexpr int kMaxHits = 16;
  static constexpr float kNearPocket = 0.9f;  // a ball this close to its pocket beats any band

  // A pocket as the search sees it.
  struct Pocket {
    engine::GameObject* object = nullptr;
    engine::Vector3 position;  // the pocket object
    engine::Vector3 point;     // midway between its mouth and centre, z 0
    float triggerRadius = 0;   // its sphere trigger around `position`; 0: none known
    bool blocked = false;
  };
  // An object ball as the search sees it; `pockets` lists indexes into the pocket list in the
  // ball's own order.
  struct Ball {
    Kelvra_PositionHandle* handle = nullptr;
    engine::Vector3 position;
    float scaleX = 1;
    int layer = 0;
    bool active = true;
    std::span<const std::uint8_t> pockets;
  };
  // The cue ball: its centre, the contact radius (its own radius) and its collider's local radius.
  struct Cue {
    engine::Vector3 position;
    float radiusOfSphere = 0.21f;
    float colliderRadius = 0.5f;
  };

  AutoAim();

  // Negative when s1 is the better shot, positive when s2 is, 0 when neither.
  static int CompareShots(const AutoAimData& s1, const AutoAimData& s2);
  // Ranks candidates best first (an insertion sort: CompareShots is not a strict order).
  static void SortShots(std::vector<AutoAimData>& shots);

  // The candidate of one ball and pocket, added to `clean` and/or `touch`.
  static void CalculateCollisionPoint(const Cue& cue, const Ball& target, const Pocket& pocket,
                                      std::vector<AutoAimData>& clean, std::vector<AutoAimData>& touch);

  // The aim point of the best candidate of the balls (clean ones first, then those whose ball
  // path another ball blocks), or `defaultPoint` when there is none. Each ball's best clean aim
  // point is written to its BestPossiblePosition.
  engine::Vector3 Search(const Cue& cue, std::span<const Ball> balls, std::span<const Pocket> pockets,
                         engine::Vector3 defaultPoint);
  // The same over the level scene: the turn driver's balls, the cue controller's cue ball.
  engine::Vector3 CalculateShotDirectionOfAllball(engine::Vector3 defaultPoint);

  // The last search's candidates: each ball's best clean one, ranked; and the touch candidates
  // (ranked only when no clean one was found), in full when no ball has a clean one.
  const std::vector<AutoAimData>& AllCollisionPoint() const { return allClean_; }
  const std::vector<AutoAimData>& AllCollisionPointWithTouch() const { return allTouch_; }

 private:
  // A candidate whose geometry is known; its two paths are cast when it is evaluated.
  struct Candidate {
    AutoAimData shot;
    engine::Vector3 ballFrom, ballTo;
    float ballRadius = 0, triggerRadius = 0;
    engine::Vector3 cueFrom, cueDirection;
    float cueLength = 0, cueRadius = 0;
    int layer = 0;
  };
  enum class Verdict { Clean, Touch, Out };
  // False for a cut beyond 90 degrees.
  static bool Prepare(const Cue& cue, const Ball& target, const Pocket& pocket, Candidate& out);
  static Verdict Evaluate(const Candidate& c);

  std::vector<Candidate> pending_;
  std::vector<AutoAimData> allClean_, allTouch_;
  std::vector<Ball> balls_;
  std::vector<Pocket> pockets_;
  std::vector<std::uint8_t> orders_;
};
