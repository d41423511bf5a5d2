#pragma once
// The cue-ball controller of the pool mode, on the cue ball: the person's aim and cue ball in
// hand, the aim lines, the strike for both sides, the first-contact correction, the turn change
// and the computer opponent.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
class SphereCollider;
class LineRenderer;
class SpriteRenderer;
struct Sprite;
}  // namespace engine
class Pool_PositionHandle;

enum class AIState { EasyAI = 0, ProAI = 1 };

class Pool_CueController : public engine::Component {
 public:
  static Pool_CueController* Instance();

  // ---- Scene values ----
  engine::Ref<engine::Transform> _CueHandle;            // the visible cue's pivot (both sides)
  engine::Ref<engine::Transform> _AICueHandle;          // the computer's invisible probe cue
  engine::Ref<engine::Transform> _PositionDetection;    // behind the cue ball on the visible cue
  engine::Ref<engine::Transform> _AIPositionDetection;  // the same on the probe
  engine::Ref<engine::SpriteRenderer> _CuePicture;
  std::vector<const engine::Sprite*> _CueTextures;  // cue pictures by cue index
  engine::Ref<engine::GameObject> _TargetLines;
  engine::Ref<engine::LineRenderer> _line01, _line02, _line03;
  engine::Ref<engine::GameObject> _circle, _iswrongdirection;
  engine::Ref<engine::GameObject> _WhiteBallLimits;
  engine::Ref<engine::GameObject> _InHandMarker;
  engine::Vector3 _CueBallHandOffset{0.3f, 0.3f, 0};
  engine::Color _PlayerLineColor{1, 1, 1, 1}, _AILineColor{1, 0.55f, 0.3f, 1};
  engine::Color _PlayerCircleColor{1, 1, 1, 0.8f}, _AICircleColor{1, 0.55f, 0.3f, 0.8f};
  int _layermask = 0;  // aim casts
  int _layer = 0;      // pot-line casts
  float _stickspeedincreaser = 0.5f;
  float _stickmovespeed = 60;
  float dragSensitivity = 0.1f;  // drag axis per screen pixel
  AIState State = AIState::EasyAI;
  engine::Vector3 StartPosition{-2.9f, -0.69f, -0.24f};

  // ---- Shot state ----
  float _radiusofsphere = 0.19f;
  float _stickangle = 0;
  engine::Vector3 _mouseposition{};
  bool _xisabovescreenpoint = false, _Yisabovescreenpoint = false;
  bool _isdisplaytouch = false, _isfirsttouch = false;
  bool _iswhiteballmoving = false;
  bool _isballmoving = false;
  bool _isservicestart = false;
  bool _isballcollision = false;
  bool _isshouldnot = false;
  bool _isdatasent = false;
  bool _isspinsaw = false;
  bool isturninprocess = false, isturncomplete = false, isstartedshoot = false, isopponentballstopped = false;
  bool iscanshowcontroller = false;
  int _stepcounter = 0;
  int _strikeSide = 0;  // the side whose strike is requested
  engine::Vector3 _trickshotposition{};
  engine::Vector3 _startposition{}, _circleshotposition{}, _shotdirection{}, _endposition{};
  int BallNumber = 0;
  std::string Currenthit;

  // ---- Computer ----
  std::vector<engine::Ref<Pool_PositionHandle>> _RemainingBalls, _PlayerBalls;
  std::vector<float> _RemainingBallsDistance;
  float _rotationvalue = 0;
  float Speed = 0.35f;
  bool _istargetfounded = false, _istaskset = false;
  int _checkangleindex = 0;
  engine::Vector2 _angleoffset{};
  bool CanStrike = false, ForceOpponentShot = false, ForceOpponentShotToBall = false;
  bool _iswaiting = false, _isoppshottaken = false;
  engine::Ref<engine::GameObject> HittedObject;
  enum class Search { Idle, Coarse, Fine };
  Search search = Search::Idle;
  bool searchStarted = false;

  // ---- Lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ---- Aim and strike (Pool_CueControllerAim.cpp) ----
  void DrawTargetLines();
  void ShowTargetLines(bool on);
  void ChangeLayerColor(int side);
  void changeCueImage(int index);
  // Requests a strike of `power` by `side` (1 the person, 2 the computer) at the next physics step.
  void RequestStrike(int side, int power);
  void shotMyTurn();
  void checkFirstCollision();
  static float AngleBetweenThreePoints(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
  // Unit aim direction of the visible cue in the table plane.
  engine::Vector3 AimDirection() const;
  float CueAngle() const;
  void SetCueAngle(float degrees);
  void PlaceCueOnBall();
  // The offset of the strike point for spin pad offset `pad` (side spin runs across the shot).
  static engine::Vector3 SpinOffset(engine::Vector2 pad, engine::Vector3 shotDirection);
  engine::Vector2 spinPad{};

  // ---- Touch and cue ball in hand (Pool_CueController.cpp) ----
  void rotateCue();
  bool TablePoint(engine::Vector2 screen, engine::Vector3& out) const;
  void BeginPlacement();
  void DragPlacement(engine::Vector3 point);
  void EndPlacement();
  static engine::Vector3 ClampPlacement(engine::Vector3 p, bool breakOver);

  // ---- Rules and turns (Pool_CueControllerTurn.cpp) ----
  void setTurnOffline(bool showTurnMessage);
  void SetTheWhiteBall(bool isInCenter);
  static engine::Vector2 RespotPoint(bool isInCenter, const std::vector<engine::Vector2>& balls);
  void PersonTimeOut();
  void ComputerTimeOut();
  void StopGlow();

  // ---- Computer (Pool_CueControllerAI.cpp) ----
  void AddRemainingBall(Pool_PositionHandle* ball);
  void RemovePotBall(Pool_PositionHandle* ball);
  void ResetRemainingBalls();
  void StartRotateCue();
  // The computer's work of one frame while it searches (analysis, then a sweep or search step).
  void SearchStep();
  void AnalyzeTarget();
  void RandomMovement(int i);
  void ShootBall(int directHit, int randomHit);
  void ShootToBallDirection(engine::Vector3 target, float t);
  void TurnAndShoot();
  void shot_AI();
  void ShotAIAfterTimeOut();
  float FindAngle(engine::Vector3 target) const;
  bool IsComputerTarget(int n) const;
  int strikesThisTurn = 0;  // strikes made since the last change of turn

 private:
  void GetPotStep();
  void TurnVisibleCue(float angle, float seconds, bool thenShoot);
  void SetProbeAngle(float degrees);
  engine::Vector3 ProbeDirection() const;
  engine::Ref<engine::Rigidbody> _Rb;
  engine::Ref<engine::SphereCollider> _sphere;
  engine::Ref<Pool_PositionHandle> handle_;
  engine::Ref<engine::SpriteRenderer> circleRenderer_, wrongRenderer_;
  bool placing_ = false;
  engine::Vector3 aiGhost_{};
};
