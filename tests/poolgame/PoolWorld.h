#pragma once
// A headless pool scene: the engine with null presentation, a settings store in a temporary
// folder, and the "PvsP" scene built alone. Helpers drive the person's power stick with pointer
// input and set up tables for the computer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "support/TestHost.h"

class Pool_CueController;
class Pool_GameManager;
class Pool_UIHandler;
class Pool_PositionHandle;
class Pool_SpawnBallHandler;

namespace pooltest {

class PoolWorld {
 public:
  explicit PoolWorld(uint64_t seed = 1);
  ~PoolWorld();

  testsupport::TestHost& host() { return *host_; }
  Pool_GameManager& gm();
  Pool_CueController& cue();
  Pool_UIHandler& ui();
  Pool_SpawnBallHandler& rack();
  Pool_PositionHandle& ball(int n);

  void RunSeconds(float realSeconds) { host_->RunFrames(static_cast<int>(realSeconds * 60 + 0.5f)); }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames) { return host_->RunUntil(pred, maxFrames); }
  // The person's power stick pulled down by `pixels` and released (false when it is not shown).
  bool PullAndRelease(float pixels);
  // The shot has been struck and every ball rests with no bubble left: the next turn is set up.
  bool RunToNextTurn(int maxFrames = 6000);

  // Puts ball n (1..15) at (x, y) on the table, or takes it off the table when `off`.
  void Place(int n, float x, float y);
  void TakeOff(int n);
  // Groups assigned (the person owns solids unless told) and the computer to shoot.
  void GiveComputerTheTurn(bool personSolids = true);

  std::vector<std::string> logs;

 private:
  std::unique_ptr<testsupport::TestHost> host_;
  int sink_ = -1;
};

}  // namespace pooltest
