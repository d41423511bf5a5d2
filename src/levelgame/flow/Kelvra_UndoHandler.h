#pragma once
// Undo: one snapshot of the table per shot, taken just before the strike, marked with the pots of
// the shot, and restored on demand (balls by physics layer, blocks, the cue's aim, the move, the
// score and streak, the highlighted pocket). The balls potted in a wrong pocket are put back from
// the newest snapshot without taking one.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

class Kelvra_PositionHandle;
enum class BallBlocks : int;

class Kelvra_UndoHandler : public SingletonBehaviour<Kelvra_UndoHandler> {
 public:
  static constexpr float kMoveTime = 1.25f;  // seconds of a restored ball's move

  struct CustomTransform {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
  };
  struct StickTracker {
    CustomTransform StickTransform;  // Position holds the stick's local Euler angles
  };
  struct BallPositionHandler {
    bool IsBallPoted = false, IsObstacleBall = false, IsBallPotedFromPowers = false, IsPositionChanged = false,
         IsActivated = false, IsWhiteBall = false;
    int BallBlocks = 0;
    int TotalHitCounts = 0;
    int HitCounts = 0;
    std::vector<engine::Ref<engine::GameObject>> Pots;
    std::vector<float> Distance;
    engine::Ref<engine::GameObject> ClosestPotes;
  };
  struct BallTracker {
    std::string BallName;
    BallPositionHandler BallHandler;
    CustomTransform BallTransform;
    std::string BallTag;
    int BallLayer = 0;
  };
  struct Tracker {
    bool IsCanOverride = false;
    StickTracker Stick;
    std::vector<BallTracker> Balls;
    int HighlightPocketId = -1;  // the highlighted pocket when the snapshot was taken, -1 none
  };

  std::vector<Tracker> Track;  // oldest first
  std::vector<engine::Ref<Kelvra_PositionHandle>> Ball;
  engine::Ref<engine::Transform> Stick;
  int CurrentIndex = -1;
  bool IsPathOpenToTracking = false;
  Tracker StoreTrackData, LastTrackData;
  int undotextcounter = 0;
  bool IsUndoable = false;
  bool IsFirstUndo = true;
  bool is_undo_applying = false;

  void CollectData(bool transfer);
  void AddData();
  void update_pockets_data(int layer, bool potted, bool pottedByBooster);
  void UpdateData();
  void UndoData();
  void OneSpecialUndo(const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls);
  int CurrentIndexCount();
  void CheckStatus();
  void UpdateCountText();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  BallTracker* EntryFor(Tracker& t, int layer);
  // Brings a potted ball back, or re-arms its collider; copies the entry's ball state.
  void RestoreState(Kelvra_PositionHandle& ball, const BallTracker& entry);
  void RestoreHighlight(const Tracker& t);
  int movesRunning_ = 0;
  bool ownsStatusHook_ = false;
};
