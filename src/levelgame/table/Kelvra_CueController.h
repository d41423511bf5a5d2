#pragma once
// The player's side of a shot, on the cue ball of the level scene: touches on the table turn the
// cue (a tap on a ball or on the cloth turns it there, a drag turns it continuously), the aim line
// and ghost ball show the first contact, the power control's stroke becomes the strike in the next
// physics step, the cue ball keeps to the predicted contact, and each turn closes with the win
// check, the re-spot of a potted cue ball and the controls brought back.
// Angles are degrees about z; the table lies in the x-y plane (balls at z = -0.28).
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class Collider;
class LineRenderer;
class Rigidbody;
class SpriteRenderer;
class SphereCollider;
struct Sprite;
}  // namespace engine
class CheckOverlapPosition;
class Kelvra_PositionHandle;
class Kelvra_PowerHandle;
class Kelvra_TapParticle;

class Kelvra_CueController : public engine::Component {
 public:
  static constexpr float kCueZ = -5.0f;
  static constexpr float kRingZ = -10.0f;
  static constexpr float kLineZ = -0.11f;
  static constexpr float kFlowZ = -0.1f;
  static constexpr float kTapTime = 0.25f;  // longest touch that still counts as a tap
  static constexpr float kBallScale = 0.42f;
  static constexpr int kMaxRespotTries = 200;
  static constexpr float kCircleZ = -0.5f;    // the ghost ball draws in front of the balls
  static constexpr int kStickLayer = 5;       // the power stick's touch area
  static constexpr float kProbeSink = 0.01f;  // the placement probe's depth into the cloth

  // The controller of the scene (looked up on first use).
  static Kelvra_CueController* Instance();
  // Raised at every strike and by boosters that use up a turn without one.
  static inline engine::Event<> OnTurnStart;
  // A popup is open: every table control ignores touches.
  static bool IsPointerOverUIObject();

  // ---- Scene objects (the rig builds them when the scene gives none) ----
  engine::Ref<engine::GameObject> _CueHandle;       // turns; stays on the cue ball at z -5
  engine::Ref<engine::SpriteRenderer> CueRenderer;  // the cue sprite (a child of _CueHandle)
  engine::Ref<engine::GameObject> _CueRotator;      // the ring
  engine::Ref<engine::SpriteRenderer> CueRotator;
  bool IsRotatorOn = false;
  engine::Ref<engine::Transform> LookAtTargets;
  engine::Ref<Kelvra_TapParticle> _taponparticle;
  engine::Ref<Kelvra_PowerHandle> ShotPowerIndicator;
  engine::Ref<engine::Rigidbody> _Rb;
  engine::Ref<Kelvra_PositionHandle> _Kelvra_PositionHandle;
  engine::Ref<engine::SphereCollider> CueSphereCollider;
  float _radiusofsphere = 0.21f;
  int everylayermask = engine::kAllLayers;

  // ---- Touch and drag ----
  float maxSpeed = 600;  // pixels per second
  float maxClickDuration = kTapTime;
  float dragSpeed = 0, NormalizeSpeed = 0.2f;
  engine::Vector2 previousMousePosition, oldMousePosition;
  float InputX = 0, InputY = 0, _stickangle = 0;
  bool is_upper_side = false, is_right_side = false;
  float startTime = 0;
  engine::Vector3 start_input_position;
  engine::Vector2 touchDownScreen;
  bool IsClickOnBalls = true, IsSingleClickOnTable = false;
  float nearest_distance_of_tapped_ball = std::numeric_limits<float>::infinity();
  engine::Ref<Kelvra_PositionHandle> nearest_possible_tapped_ball;

  // ---- Shot state ----
  bool ismoving = false;
  bool _isfirsttouch = false;
  bool WhiteRotationupdate = false;
  bool _isservicestart = true;
  bool _iscanshowcontroller = false;
  bool _isballmoving = false;
  bool _iswhiteballmoving = false;
  bool _isspinsaw = false;
  bool _isstartedshoot = false, _isshouldnot = false;
  float _stepcounter = 0;
  bool _isturninprocess = false, _isturncomplete = false, _isshothadbeentaken = false;
  bool _isdatasent = false, _iscanrunning = false, _isdisplaytouch = false;
  bool IsFirstCollision = false;
  int TotalBallShootCount = 0;
  bool isFistShoot = false;
  int _BallNumber = 0;
  float _rotationvalue = 0;
  float Offset = 0;
  float MaxDistance = 2.5f;
  bool IsBallInHand = false;

  // ---- Aim lines ----
  engine::Ref<engine::GameObject> _TargetLines;
  engine::Ref<engine::LineRenderer> _line01, _line03, _DirectionFlow;
  engine::Ref<engine::SpriteRenderer> _circle;
  const engine::Sprite* CircleSprite = nullptr;
  const engine::Sprite* ObstacleCircleSprite = nullptr;
  engine::Ref<engine::GameObject> _iswrongdirection;
  engine::Color _PlayerLineColor{1, 1, 1, 0.85f}, _PlayerCircleColor{1, 1, 1, 0.9f};
  engine::Ray ray;
  engine::Vector3 offset_of_origin;
  engine::RaycastHit hitInfo;
  engine::Vector3 _endposition;
  engine::Ref<engine::Transform> temp_position;
  int _Layermask = engine::kAllLayers;          // the aim ray: balls, cushions, pockets, zones
  int _BallRayLayerMasks = engine::kAllLayers;  // balls only
  int _PotLayerMasks = engine::kAllLayers;      // pocket mouths ("PottedBox")
  int pocket_side_layermasks = engine::kAllLayers;
  int _layermask = engine::kAllLayers;  // the assisted contact's cast
  float distance_of_castline = 0;
  engine::Ref<Kelvra_PositionHandle> ReflactionBall, CurrentHitBall;
  float _BallDistance = 0, _BallAngles = 0, CenterCalculation = 0;
  float _stickspeedincreaser = 0.3f;
  engine::Vector3 pos, posdirection, _ShotDirection, _ManualShotDirection;
  float distance_of_spherecast_length = 0;
  float distance_of_raycasts = 0, distance_of_raycasts_pots = 0, distance_of_raycasts_x_pockets = 0,
        distance_of_raycasts_y_pockets = 0, length_of_reflacted_rays = 0;
  bool x_pockets = false, y_pockets = false, pocket_founded = false, is_pocket_blocked_on_path = false;
  float _potdistance = 0;
  engine::Vector3 of{0.2f, 0, 0};
  bool _isballcollision = false;
  float _isballdistance = 0;
  engine::Vector3 _startposition, _shotdirection, _circleshotposition;
  engine::Vector3 savestartposition;
  bool is_lengthbooster_animation_played = false, is_lengthbooster_animation_playing = false;

  // ---- Strike ----
  float lastshotspowers = 0;
  float _cuepower = 20;
  float _AdditonalPower = 45;
  engine::PhysicMaterial _BallMaterials;
  engine::Ref<engine::Transform> _PositionDetection;  // behind the cue ball on the cue's axis, at its depth
  engine::Vector3 _trickshotposition;                 // spin offset of the force point
  engine::Vector3 _trickshot;

  // ---- Cue ball placement ----
  engine::Ref<engine::GameObject> _CueBallHand;
  engine::Vector3 _CueBallHandOffset;
  engine::Ref<engine::Collider> _isballinhandtriggers;
  engine::Ref<CheckOverlapPosition> OverlapSphere;
  engine::Ref<engine::SpriteRenderer> BallInHandBG;  // the in-hand backdrop; tinted when a spot is refused
  engine::Color ball_background_negative_color{1, 0.25f, 0.25f, 0.6f};
  engine::Color ball_background_positive_color{1, 1, 1, 0.25f};  // not used
  float radius = 0.25f;  // the placement test's sphere: reaches the cloth, not the balls
  int layers = engine::kAllLayers;
  static constexpr size_t kMaxPlacementHits = 8;
  std::array<engine::Collider*, kMaxPlacementHits> hitColliders{};  // the last placement test's result
  int hitColliderCount = 0;
  bool is_selected = false;
  int current_mouse_down_time = 0;  // 1 once the touch has been held for kHoldTime
  engine::Vector3 last_mouse_offset, start_mouse_position, move_mouse_position, last_available_position;
  bool is_position_not_available = false;
  bool is_position_can_not_move = false;              // set by Dunmere_BallInHand's spot test
  static constexpr float kHoldTime = 0.25f;           // a touch on the cue ball in hand moves it after this
  static constexpr float kBlockBallClearance = 0.6f;  // placement distance to a ball with hits left
  static constexpr float kBallClearance = 0.25f;      // placement distance to any other ball
  static constexpr float kShuffleClearance = 1.0f;    // the shuffled cue ball's distance to every ball
  static constexpr int kMaxShuffleTries = 200;

  // ---- Operations ----
  void turnstart();
  void ActiveWhiteBalls();
  void ShowControl();
  void HideAllControllers();
  engine::Transform* FindAngle(engine::Vector3 target);
  void RotateCueOnDirection(engine::Vector3 point);
  void FadeInRotator();
  void FadeOutRotator();
  void RotationComplete() { ismoving = false; }
  void movingfalse() { ismoving = false; }
  void ActiveCue(float r, float g, float b, float a);
  void OnUpdatevalue(float value);
  void SetMaxDistance(float value) { MaxDistance = value; }
  void SetCueBallHandPosition();
  // Cue ball in hand (the booster): the player may drag the cue ball to a free spot until the strike.
  void ActiveBallInHand();
  void HoldTime() { current_mouse_down_time = 1; }
  // Pointer handlers on the cue ball (screen pixels), run by Update for a press on its collider.
  void OnCueBallDown(engine::Vector2 screen);
  void OnCueBallDrag(engine::Vector2 screen);
  void OnCueBallUp();
  // The placement test: exactly one collider, tagged "table_surface", under the sphere at p.
  bool IsPlacementFree(engine::Vector3 p);
  // The shuffle: the cue ball goes to a random free point at least 1 from every object ball and
  // from every ball's shuffle target.
  void ShuffleBall();

  // Aim lines (each physics step while aiming) and the object ball's predicted path.
  void DrawTargetLines();
  void DrawLines();
  // Assisted first contact: snaps the cue ball onto the ghost point when its path meets something solid.
  void checkFirstCollision();
  float getangle(engine::Vector3 point) const;
  // The strike, in the physics step after the stroke.
  void ShootTheBallWithForce();
  // The stroke sound's volume for a strike of this force (0..1).
  float StrokeVolume(float force) const;

  // Re-spot of a potted cue ball.
  engine::Routine UpdateWhiteBall(float delay, float value);
  void SetTheWhiteBall(bool value);
  void ResetPottedBall();

  // Touch handling of one physics step (public for tests that drive a step by hand).
  void TouchDown(engine::Vector2 screen);
  void TouchRelease(engine::Vector2 screen);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void ResetData();
  void EndOfTurnCheck();
  void IdleUpkeep();
  void DragRotation();
  void TapAction();
  void TurnStartRotation();
  float SwipeSign(engine::Vector3 touchWorld) const;
  engine::Vector3 TouchWorld(engine::Vector2 screen) const;
  engine::Vector3 CuePosition() const;
  void PlaceCue();
  bool IsGameCompleted() const;
  bool IsConfigured() const;
  bool IsLightningSelected() const;
  bool CueBallVisible() const;
  bool IsSpotTaken(engine::Vector3 p) const;
  bool ProbeBlocked(engine::Vector3 p) const;
  engine::Vector3 TableCentre() const;
  void ApplyLineColours();
  void HideObjectLines();

  // What a pass of the aim lines reads and writes of this controller and its line objects.
  struct AimLineState {
    engine::Vector3 rayOrigin, rayDirection;
    engine::Vector3 hitPoint, hitNormal;
    float hitDistance = 0;
    const void *hitCollider = nullptr, *hitBody = nullptr, *hitTransform = nullptr;
    engine::Vector3 endposition;
    float castline = 0;
    engine::Vector3 line01[2], line03[2], flow[2];
    bool line03Shown = false, flowShown = false, circleShown = false, wrongShown = false;
    engine::Vector3 circlePosition, circleScale;
    const void *circleSprite = nullptr, *lineTexture = nullptr;
    engine::Vector3 tempPosition;
    engine::Quaternion tempRotation;
    bool boosterPlaying = false, boosterPlayed = false;
    float centre = 0, stickSpeed = 0, ballDistance = 0, ballAngles = 0;
    int ballNumber = 0;
    const void *reflaction = nullptr, *currentHit = nullptr;
    engine::Vector3 pos, posdirection, shotDirection, manualShotDirection, of;
    float spherecastLength = 0, raycasts = 0, raycastsPots = 0, raycastsX = 0, raycastsY = 0, reflacted = 0,
          potdistance = 0, ballCollisionDistance = 0;
    bool xPockets = false, yPockets = false, pocketFounded = false, blockedOnPath = false, ballCollision = false;
    bool ballMoving = false, serviceStart = false, shotTaken = false, rotating = false;
    bool operator==(const AimLineState&) const = default;
  };
  AimLineState CaptureAimLines() const;
  // A digest of everything else a pass reads: the cue, the tutorial step, the boosters and every
  // collider the casts can see (false when it cannot be told).
  bool AimLineInputs(uint64_t& digest) const;
  void DrawTargetLinesNow();

  void BuildRig();
  Kelvra_PowerHandle* BuildPowerControl();

  void MeasureDragSpeed();
  // Applies what is left of the drag turn at once (the strike aims where the drag ends).
  void FlushDragTurn();

  int64_t speedFrame_ = -1;  // frame whose drag speed was measured
  int64_t dragFrame_ = -1;   // frame whose pointer movement turned the cue
  float pendingTurn_ = 0;    // degrees of drag turn still to ease in
  float dragBase_ = 0;       // the cue's angle where that easing began
  float dragTotal_ = 0;      // degrees of drag since then
  engine::Vector2 lastReleaseScreen_;
  bool respotPending_ = false;    // the potted cue ball waits for its re-spot
  engine::Vector3 cueRestLocal_;  // the cue picture's place on the cue when no stroke pulls it
  bool pressedOnCueBall_ = false;
  // The aim lines' last pass: its inputs and what it left. When a pass left everything as it found
  // it, another over the same inputs would too, so it is not run again until something changes.
  uint64_t aimInputs_ = 0;
  AimLineState aimAfter_{};
  bool aimSettled_ = false;
  void PlacementPointer();
  bool HitsCueBall(engine::Vector2 screen) const;
  static inline engine::Ref<Kelvra_CueController> instance_;
};
