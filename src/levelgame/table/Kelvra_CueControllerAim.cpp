// Aim lines, the ghost ball, the object ball's predicted path and the assisted first contact.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Hash.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kCastLength = 50;

// A substring match, so numbered tags such as "Ball7" count. It is case-sensitive.
bool HasBall(std::string_view s) { return s.find("Ball") != std::string_view::npos; }
bool HasBumper(std::string_view s) { return s.find("bumper") != std::string_view::npos; }

Vector3 AtZ(Vector3 p, float z) { return {p.x, p.y, z}; }
Vector3 Flat(Vector3 v) { return {v.x, v.y, 0}; }

std::string Text(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// Switches the game object, not the renderer; Shown reads the same switch when the state is
// captured. A null line is accepted.
void Show(engine::LineRenderer* line, bool on) {
  if (line) line->gameObject().SetActive(on);
}

// Either the tag or the component is enough to make a collider a pocket mouth.
bool IsPocketMouth(const engine::Collider* c) {
  return c && (c->CompareTag("PottedBox") || c->GetComponent<Kelvra_Pots>() != nullptr);
}

bool LengthBooster() {
  auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
  return level && level->IsLegnthBooster;
}

}  // namespace

// A missing handle or renderer counts as visible. Only a renderer that exists and is inactive
// hides the ball, and the aim line then collapses onto it.
bool Kelvra_CueController::CueBallVisible() const {
  auto* h = _Kelvra_PositionHandle.get();
  return !h || !h->m_meshrenderer || h->m_meshrenderer->isActiveAndEnabled();
}

void Kelvra_CueController::ApplyLineColours() {
  if (_line01) _line01->startColor = _line01->endColor = _PlayerLineColor;
  if (_circle) _circle->color = _PlayerCircleColor;
  if (_iswrongdirection)
    if (auto* s = _iswrongdirection->GetComponent<engine::SpriteRenderer>()) s->color = _PlayerCircleColor;
}

void Kelvra_CueController::HideObjectLines() {
  Show(_line03.get(), false);
  Show(_DirectionFlow.get(), false);
}

namespace {

// Digest of raw bits (so -0 and 0 differ, and a NaN equals itself): equal digests, equal inputs.
struct Digest {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  // Each value is folded into the running state, so the order of the calls is part of the digest
  // and must be the same on every pass.
  void Add(uint64_t v) {
    h = engine::HashMix(h, v);
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  }
  void Add(float f) {
    uint32_t bits;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    Add(static_cast<uint64_t>(bits));
  }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(engine::Quaternion q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  // Hashes the characters, not the storage. Callers wrap their text in string_view, because a bare
  // C string would select the const void* overload and hash its address instead.
  void Add(std::string_view s) { Add(static_cast<uint64_t>(std::hash<std::string_view>{}(s))); }
};

bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }

}  // namespace

// Snapshot taken before and after a pass and compared as a whole. A new member that a pass reads
// or writes has to be added here and to AimLineState, or DrawTargetLines may skip a pass that was
// needed. A NaN in one of the float members is unequal to itself, so such a state never settles.
Kelvra_CueController::AimLineState Kelvra_CueController::CaptureAimLines() const {
  AimLineState s;
  s.rayOrigin = ray.origin;
  s.rayDirection = ray.direction;
  s.hitPoint = hitInfo.point;
  s.hitNormal = hitInfo.normal;
  s.hitDistance = hitInfo.distance;
  // Kept as untyped addresses that serve only for comparison, so the snapshot does not need the
  // objects to stay alive.
  s.hitCollider = hitInfo.collider;
  s.hitBody = hitInfo.rigidbody;
  s.hitTransform = hitInfo.transform;
  s.endposition = _endposition;
  s.castline = distance_of_castline;
  for (int i = 0; i < 2; ++i) {
    if (_line01) s.line01[i] = _line01->GetPosition(i);
    if (_line03) s.line03[i] = _line03->GetPosition(i);
    if (_DirectionFlow) s.flow[i] = _DirectionFlow->GetPosition(i);
  }
  s.line03Shown = Shown(_line03.get());
  s.flowShown = Shown(_DirectionFlow.get());
  s.circleShown = Shown(_circle.get());
  s.wrongShown = _iswrongdirection && _iswrongdirection->activeSelf();
  if (_circle) {
    s.circlePosition = _circle->transform().position();
    s.circleScale = _circle->transform().localScale();
    s.circleSprite = _circle->sprite;
  }
  if (_line03) s.lineTexture = _line03->texture;
  if (temp_position) {
    s.tempPosition = temp_position->position();
    s.tempRotation = temp_position->rotation();
  }
  s.boosterPlaying = is_lengthbooster_animation_playing;
  s.boosterPlayed = is_lengthbooster_animation_played;
  s.centre = CenterCalculation;
  s.stickSpeed = _stickspeedincreaser;
  s.ballDistance = _BallDistance;
  s.ballAngles = _BallAngles;
  s.ballNumber = _BallNumber;
  s.reflaction = ReflactionBall.get();
  s.currentHit = CurrentHitBall.get();
  s.pos = pos;
  s.posdirection = posdirection;
  s.shotDirection = _ShotDirection;
  s.manualShotDirection = _ManualShotDirection;
  s.of = of;
  s.spherecastLength = distance_of_spherecast_length;
  s.raycasts = distance_of_raycasts;
  s.raycastsPots = distance_of_raycasts_pots;
  s.raycastsX = distance_of_raycasts_x_pockets;
  s.raycastsY = distance_of_raycasts_y_pockets;
  s.reflacted = length_of_reflacted_rays;
  s.potdistance = _potdistance;
  s.ballCollisionDistance = _isballdistance;
  s.xPockets = x_pockets;
  s.yPockets = y_pockets;
  s.pocketFounded = pocket_founded;
  s.blockedOnPath = is_pocket_blocked_on_path;
  s.ballCollision = _isballcollision;
  s.ballMoving = _isballmoving;
  s.serviceStart = _isservicestart;
  s.shotTaken = _isshothadbeentaken;
  s.rotating = ismoving;
  return s;
}

// Returning false means the inputs cannot be summed up, and the caller then draws without relying
// on the digest. The output is written only on success.
bool Kelvra_CueController::AimLineInputs(uint64_t& digest) const {
  const int step = ShotHooks::Step();
  // The tutorial's aim steps act on every pass.
  if (step == ShotHooks::kShoot || step == ShotHooks::kAim) return false;
  Digest d;
  d.Add(static_cast<uint64_t>(step));
  d.Add(transform().position());
  // Has to use the same fallbacks as the aim direction in DrawTargetLinesNow, or the digest would
  // describe a different ray.
  d.Add(_PositionDetection ? _PositionDetection->right()
                           : (_CueHandle ? _CueHandle->transform().right() : Vector3::right()));
  d.Add(offset_of_origin);
  d.Add(_radiusofsphere);
  for (int mask : {_Layermask, _BallRayLayerMasks, _PotLayerMasks, pocket_side_layermasks})
    d.Add(static_cast<uint64_t>(static_cast<uint32_t>(mask)));
  // Three flags packed into bits 0, 1 and 2: booster on, ball visible and trigger queries off
  // gives 3.
  d.Add(static_cast<uint64_t>(LengthBooster()) | static_cast<uint64_t>(CueBallVisible()) << 1 |
        static_cast<uint64_t>(engine::Physics::queriesHitTriggers()) << 2);
  // At this point ReflactionBall is the ball chosen by the last pass. Its identity is compared
  // through AimLineState; here its looks and collider are added, which can change while the ball
  // stays the same.
  if (const Kelvra_PositionHandle* ball = ReflactionBall.get()) {
    d.Add(static_cast<uint64_t>(ball->IsObstacleBall));
    d.Add(std::string_view(ball->BallRaySprites));
    d.Add(ball->m_collider.get());
  }
  // Pocket positions matter because DrawLines hides the object ball's lines close to the nearest
  // pocket.
  if (auto* table = Kelvra_TableHandler::Instance())
    for (const auto& pot : table->Pots) {
      d.Add(pot.get());
      if (pot) d.Add(pot->transform().position());
    }
  // Every collider in the world: those the casts may hit, and the rest for the world's bounds,
  // which set how far an unbounded cast reaches.
  std::array<engine::Collider*, 256> all;
  const int n =
      engine::Physics::OverlapSphere({}, 1e9f, all, engine::kAllLayers, engine::QueryTriggerInteraction::Collide);
  // A full array cannot be told from one that overflowed, so 256 colliders already count as
  // unknown and the lines are then drawn on each call.
  if (n >= static_cast<int>(all.size())) return false;
  d.Add(static_cast<uint64_t>(n));
  for (int i = 0; i < n; ++i) {
    const engine::Collider* c = all[static_cast<size_t>(i)];
    const engine::GameObject& go = c->gameObject();
    const engine::Transform& t = c->transform();
    d.Add(c);
    // The layer sits above the trigger flag in bit 0: a trigger on layer 8 gives 8 * 2 + 1 = 17.
    d.Add(static_cast<uint64_t>(go.layer()) << 1 | static_cast<uint64_t>(c->isTrigger()));
    d.Add(t.position());
    d.Add(t.rotation());
    d.Add(t.lossyScale());
    // The bounds reveal a change in a collider's own size, which its transform does not show.
    const engine::Bounds b = c->bounds();
    d.Add(b.center);
    d.Add(b.extents);
    d.Add(std::string_view(go.tag()));
    d.Add(std::string_view(go.name()));
  }
  digest = d.h;
  return true;
}

// Skips the casts when neither the inputs nor the drawn state changed. After the cue turns, the
// first pass changes the lines and does not settle; a second that finds and leaves them alike
// does, and the third call returns early. Comparing the state too means that lines moved by
// something else, such as the booster tween, are noticed.
void Kelvra_CueController::DrawTargetLines() {
  if (_isballmoving || !_isservicestart || !_line01 || !_circle) return;
  uint64_t inputs = 0;
  const bool known = AimLineInputs(inputs);
  const AimLineState before = CaptureAimLines();
  if (known && aimSettled_ && inputs == aimInputs_ && before == aimAfter_) return;
  DrawTargetLinesNow();
  aimAfter_ = CaptureAimLines();
  aimInputs_ = inputs;
  // Settled needs both a known digest and a pass that changed nothing. A pass builds on values
  // left by the one before it, so equal inputs alone would not prove that the next result is the
  // same.
  aimSettled_ = known && aimAfter_ == before;
}

// Casts the cue ball along the aim and puts the ghost ball and the end of the first line where it
// stops. A ball as first contact goes on to DrawLines and returns early; all other results fall
// through to the reset at the end.
void Kelvra_CueController::DrawTargetLinesNow() {
  if (_isballmoving || !_isservicestart || !_line01 || !_circle) return;
  Vector3 cue = transform().position();
  _line01->SetPosition(0, AtZ(cue, kLineZ));
  Vector3 back = _PositionDetection ? _PositionDetection->right()
                                    : (_CueHandle ? _CueHandle->transform().right() : Vector3::right());
  // The right axis points from the ball back along the cue, so the shot goes the opposite way:
  // with right at (0, -1) the ray runs towards (0, 1).
  ray = {cue + offset_of_origin, (-back).normalized()};
  // Slightly thinner than the ball, 0.2098 for a radius of 0.21, so a surface that just touches
  // the ball is not already inside the cast sphere. DrawLines and checkFirstCollision trim by the
  // same amount.
  float radius = _radiusofsphere - 0.0002f;
  bool hit = engine::Physics::SphereCast(ray, radius, hitInfo, kCastLength, _Layermask,
                                         engine::QueryTriggerInteraction::Collide);
  engine::Transform& circle = _circle->transform();
  bool booster = LengthBooster();
  if (hit && hitInfo.collider && CueBallVisible()) {
    engine::RaycastHit ballHit;
    bool firstIsBall = HasBall(hitInfo.collider->tag());
    // A first hit that is not a ball (a trigger zone, a pocket) is looked through to a ball behind it.
    distance_of_castline = 0;
    if (engine::Physics::SphereCast(ray, radius, ballHit, kCastLength, _BallRayLayerMasks,
                                    engine::QueryTriggerInteraction::Collide))
      distance_of_castline = firstIsBall ? 0 : ballHit.distance;
    // With a zone at 1.2 and a ball behind it at 3, this gives 1.2 + (3 - 1.2) = 3. With a ball as
    // first hit, or none behind, it stays at the first hit. Only the ghost ball moves on: hitInfo
    // still holds the zone, so the object ball's lines stay hidden.
    float along = hitInfo.distance + (distance_of_castline != 0 ? distance_of_castline - hitInfo.distance : 0);
    // The distance along the ray is where the sphere's centre stops, not the contact point, so the
    // ghost ball is centred correctly.
    _endposition = ray.GetPoint(along);
    if (temp_position) temp_position->SetPosition(hitInfo.point);
    bool pending = booster && !is_lengthbooster_animation_played;
    if (!pending) {
      circle.SetLocalScale({1, 1, 1});
      circle.SetPosition(AtZ(_endposition, kCircleZ));
      _line01->SetPosition(1, AtZ(_endposition, kLineZ));
    } else if (!is_lengthbooster_animation_playing) {
      // Raised before the tween starts so that later passes do not start another. While it is up,
      // neither branch moves the line's end, which belongs to the tween for its 1.1 seconds.
      is_lengthbooster_animation_playing = true;
      circle.SetPosition(AtZ(_line01->GetPosition(0), kCircleZ));
      _line01->SetPosition(1, _line01->GetPosition(0));
      circle.SetLocalScale({1, 1, 1});
      // The tween's setter captures bare pointers, so the line and the circle have to outlive it.
      engine::LineRenderer* line = _line01.get();
      engine::Transform* c = &circle;
      engine::Tweens::To<Vector3>(
          line, [line] { return line->GetPosition(1); },
          [line, c](Vector3 p) {
            line->SetPosition(1, p);
            c->SetPosition(AtZ(p, kCircleZ));
          },
          AtZ(_endposition, kLineZ), 1.1f)
          .SetEase(engine::Ease::Linear)
          .OnComplete([this] {
            Show(_line03.get(), true);
            Show(_DirectionFlow.get(), true);
            // From here on a pass places the ghost ball and the line directly again.
            is_lengthbooster_animation_played = true;
            is_lengthbooster_animation_playing = false;
            ShotHooks::Call(ShotHooks::AimAssistAnimation);
          });
    }
    auto* ball = hitInfo.collider->GetComponent<Kelvra_PositionHandle>();
    // The cue ball itself is ruled out, and so is a contact met while the cue is still being
    // turned by RotateCueOnDirection.
    if (firstIsBall && ball && ball != _Kelvra_PositionHandle.get() && !ismoving) {
      int step = ShotHooks::Step();
      // This tutorial step holds the cue at one fixed angle on each pass, which is why
      // AimLineInputs refuses to give a digest for it.
      if (step == ShotHooks::kShoot && _CueHandle)
        _CueHandle->transform().SetRotation(engine::Quaternion::Euler(0, 0, -163.62f));
      else if (step == ShotHooks::kAim)
        ShotHooks::Call(ShotHooks::PowerControllerShow);
      Vector3 b = ball->transform().position();
      if (!_isballmoving && ball->m_collider)
        CenterCalculation = Vector3::Distance(hitInfo.point, ball->m_collider->ClosestPoint(hitInfo.point));
      _stickspeedincreaser = 0.2f;
      const std::string& tag = ball->tag();
      // Skips the first four characters and reads the number: "Ball12" gives 12. The min keeps the
      // pointer inside a shorter tag, which then reads as 0, as does a tag with no digit at that
      // place.
      _BallNumber = std::atoi(tag.c_str() + std::min<size_t>(tag.size(), 4));
      // OnCollisionEnter reads this later and checks the ball's drag only when it was more than
      // 0.5 away.
      _BallDistance = Vector3::Distance(ray.origin, b);
      // The angle at the cue ball between the object ball's centre and the contact point: 0 for a
      // full hit, larger towards the edge.
      _BallAngles = Vector3::Angle(cue - b, cue - hitInfo.point);
      if (_line03)
        if (auto* rs = engine::RenderSystem::TryGet(); rs && !ball->BallRaySprites.empty())
          _line03->texture = rs->sprites().Get(ball->BallRaySprites);
      _circle->sprite = ball->IsObstacleBall && ObstacleCircleSprite ? ObstacleCircleSprite : CircleSprite;
      ReflactionBall = ball;
      CurrentHitBall = ball;
      // DrawLines would show the object ball's path before the moving ghost ball has reached it.
      if (is_lengthbooster_animation_playing)
        HideObjectLines();
      else
        DrawLines();
      return;
    }
    _circle->sprite = CircleSprite;
  } else {
    // No hit, or a hidden cue ball: the line shrinks to zero length and the ghost ball sits at the
    // ray's origin.
    _endposition = ray.origin;
    if (temp_position) temp_position->SetPosition(hitInfo.point);
    _circle->sprite = CircleSprite;
    circle.SetPosition(AtZ(_endposition, kCircleZ));
    _line01->SetPosition(1, AtZ(_endposition, kLineZ));
  }
  // Reached without a ball contact, both after a miss and after a first hit on something else.
  _BallNumber = 0;
  _stickspeedincreaser = 0.3f;
  if (_iswrongdirection) _iswrongdirection->SetActive(false);
  _circle->gameObject().SetActive(true);
  HideObjectLines();
}

// Predicts the object ball's path from the contact in hitInfo, so it must follow the cast that
// filled it. Sphere, pocket, side and ball casts measure the free run, and the lines are cut to
// the shortest useful length.
void Kelvra_CueController::DrawLines() {
  if (!ReflactionBall || !_line03 || !_DirectionFlow) return;
  if (_iswrongdirection) _iswrongdirection->SetActive(false);
  if (_circle) _circle->gameObject().SetActive(true);
  Vector3 B = ReflactionBall->transform().position();
  Vector3 H = hitInfo.point;
  _line03->SetPosition(0, AtZ(B, kLineZ));
  _DirectionFlow->SetPosition(0, AtZ(B, kFlowZ));
  // The object ball leaves along the line from the contact through its centre. For a ball at (2,
  // 1) touched at (2, 0.79), v is (0, 0.21) and u is (0, 1), an angle of 90 degrees.
  Vector3 v = Flat(B - H);
  Vector3 u = v.normalized();
  // A contact directly at the centre gives no direction, so the marker keeps its last rotation.
  if (temp_position && u != Vector3{})
    temp_position->SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(u.y, u.x) * engine::kRad2Deg));
  pos = {B.x, B.y, -3};
  // Kept for OnCollisionEnter, which sends the ball this way when a contact reports no impulse.
  posdirection = _ShotDirection = u;
  bool booster = LengthBooster();
  auto both = [&](Vector3 end) {
    Show(_line03.get(), true);
    Show(_DirectionFlow.get(), true);
    _line03->SetPosition(1, AtZ(end, kLineZ));
    _DirectionFlow->SetPosition(1, AtZ(end, kFlowZ));
  };
  // Once the shot has been taken the prediction is frozen, and only the contact flag and distance
  // at the end are refreshed.
  if (!_isshothadbeentaken) {
    float radius = _radiusofsphere - 0.0002f;
    engine::RaycastHit h;
    // Zero stands for nothing in the way; a hit on something that is neither a ball nor a bumper
    // also leaves it at zero.
    distance_of_spherecast_length = 0;
    if (engine::Physics::SphereCast(B, radius, u, h, kCastLength, _Layermask) && h.collider &&
        (HasBall(h.collider->tag()) || HasBumper(h.collider->gameObject().name()) || HasBumper(h.collider->tag())))
      distance_of_spherecast_length = h.distance;

    // The pocket and ball rays run in the balls' plane.
    Vector3 from = B;
    engine::RaycastHit pocketHit;
    if (engine::Physics::Raycast(from, u, pocketHit, kCastLength, _PotLayerMasks)) {
      Vector3 up = temp_position ? temp_position->up() : Vector3{-u.y, u.x, 0};
      for (int side = 0; side < 2; ++side) {
        // The side rays run parallel to the path at 0.2 either side of the centre, close to the
        // ball's edge at 0.21, to find what the centre ray would slip past.
        Vector3 origin = side == 0 ? B - up * of.x : B + up * of.x;
        engine::RaycastHit s;
        // The reach comes from the previous distance_of_raycasts, since this pass sets it further
        // down; a hit on the first side also shortens the second ray. Results can therefore take
        // more than one pass to settle.
        bool sideHit = engine::Physics::Raycast(origin, u, s, distance_of_raycasts - 0.1f, pocket_side_layermasks);
        if (sideHit) {
          pocket_founded = false;
          is_pocket_blocked_on_path = true;
          distance_of_raycasts = s.distance;
        }
        (side == 0 ? distance_of_raycasts_x_pockets : distance_of_raycasts_y_pockets) = sideHit ? s.distance : 0;
        (side == 0 ? x_pockets : y_pockets) = sideHit;
      }
      if (IsPocketMouth(pocketHit.collider)) {
        _potdistance = Vector2::Distance({B.x, B.y}, {pocketHit.point.x, pocketHit.point.y});
        distance_of_raycasts = pocketHit.distance;
        is_pocket_blocked_on_path = false;
        if (_potdistance > 1) {
          Vector3 pocket = pocketHit.collider->transform().position();
          _ManualShotDirection = Flat(pocket - B).normalized();
          CurrentHitBall = ReflactionBall;
          // A blocked side is still accepted when it lies within 0.2 of the last measured ball
          // ray: 2.0 against 1.9 passes, 2.0 against 1.5 does not. OnCollisionEnter hands the
          // result to the ball as PotesFounded.
          pocket_founded = (!x_pockets && !y_pockets) || distance_of_raycasts_pots - length_of_reflacted_rays < 0.2f;
        } else {
          pocket_founded = false;
        }
      } else {
        if (!_isballmoving) pocket_founded = false;
        _potdistance = 0;
        // The free run to a cushion is the ball's path length too (not a value left from before).
        distance_of_raycasts = pocketHit.distance;
      }
    } else {
      if (!_isballmoving) pocket_founded = false;
      _potdistance = 0;
    }

    engine::RaycastHit ballRay;
    bool sides = x_pockets || y_pockets;
    if (engine::Physics::Raycast(from, u, ballRay, kCastLength, _BallRayLayerMasks)) {
      float r = Vector2::Distance({B.x, B.y}, {ballRay.point.x, ballRay.point.y});
      // Replaces the pocket distance measured above, so the branches below work with the ball
      // ray's length when it hits.
      distance_of_raycasts_pots = distance_of_raycasts = r;
      // One blocked side gives its own distance and two give the nearer one. With neither blocked
      // this is the second side's distance, which is 0.
      length_of_reflacted_rays = x_pockets && !y_pockets ? distance_of_raycasts_x_pockets
                                 : x_pockets && y_pockets
                                     ? std::min(distance_of_raycasts_x_pockets, distance_of_raycasts_y_pockets)
                                     : distance_of_raycasts_y_pockets;
      if (r < 0.75f || booster) {
        float dsl = distance_of_spherecast_length;
        if (sides) {
          // The sphere's stop plus 0.15 wins when it comes before the side hit: 0.3 against 0.6
          // draws 0.45. A stop of 0.05 or less is ignored and the side distance is used.
          float L = dsl > 0.05f && dsl < length_of_reflacted_rays ? dsl + 0.15f : length_of_reflacted_rays;
          both(B + u * L);
        } else if (dsl > 0.05f && dsl < distance_of_raycasts) {
          both(B + u * (dsl + 0.15f));
        } else {
          both(AtZ(ballRay.point, B.z));
        }
      }
    }

    if (distance_of_raycasts > 0.75f && !booster) {
      // Starts at infinity so that a table without pockets, or no table at all, still gets its
      // lines.
      float toPocket = std::numeric_limits<float>::infinity();
      if (auto* table = Kelvra_TableHandler::Instance())
        if (engine::GameObject* p = table->NearestPocket(B)) {
          Vector3 q = p->transform().position();
          toPocket = Vector2::Distance({B.x, B.y}, {q.x, q.y});
        }
      // Within 0.65 of a pocket the lines are hidden, as the path would be drawn across its mouth.
      if (toPocket > 0.65f) {
        float dsl = distance_of_spherecast_length;
        if (distance_of_raycasts < 1) {
          both(B + u * (sides ? length_of_reflacted_rays : distance_of_raycasts));
        } else if (dsl > 0 && dsl < 0.8f) {
          both(B + u * (dsl + 0.2f));
        } else if (length_of_reflacted_rays > 0 && length_of_reflacted_rays < 0.2f) {
          both(B + u * (sides ? length_of_reflacted_rays + 0.3f : distance_of_raycasts));
        } else {
          Show(_line03.get(), true);
          Show(_DirectionFlow.get(), true);
          _DirectionFlow->SetPosition(1, AtZ(B + u, kFlowZ));
          // v is as long as the gap from contact to centre, about 0.21 for a ball of that radius,
          // so five times v draws about 1.05 units, close to the flow line's single unit.
          _line03->SetPosition(1, AtZ(B + v * 5, kLineZ));
        }
      } else {
        HideObjectLines();
      }
    }
  }
  // Arms checkFirstCollision for the coming shot; it runs only while this is set.
  _isballcollision = true;
  _isballdistance = Vector3::Distance(transform().position(), B);
}

// The angle between the cue ball's travel since savestartposition and the direction to the point.
// From (0, 0) to (1, 0) with the point at (2, 1) it is 45 degrees; 0 means straight on.
float Kelvra_CueController::getangle(Vector3 point) const {
  Vector3 c = transform().position();
  Vector2 a{point.x - c.x, point.y - c.y};
  Vector2 b{c.x - savestartposition.x, c.y - savestartposition.y};
  // A zero-length direction has no angle, so a ball that has not moved reads as straight on.
  if (a.magnitude() * b.magnitude() < 1e-15f) return 0;
  return Vector2::Angle(a, b);
}

// Sweeps the whole way from the shot's start to the present place, so a contact the ball jumped
// over within a step is still found, and the ball is then moved back to the predicted point.
void Kelvra_CueController::checkFirstCollision() {
  Vector3 now = transform().position();
  float length = Vector3::Distance(_startposition, now);
  engine::RaycastHit hit;
  bool found = engine::Physics::SphereCast(_startposition, _radiusofsphere - 0.0002f, _shotdirection, hit, length,
                                           _layermask, engine::QueryTriggerInteraction::Ignore);
  // The check runs every frame of a shot: a miss is logged when it starts, not on every frame.
  static bool missLogged = false;
  if (!found || !hit.collider) {
    if (!missLogged) LogData::Log("No collision detected, SphereCast failed.");
    missLogged = true;
  } else {
    missLogged = false;
    LogData::Log("SphereCast hit at position: " + Text(hit.point));
    // A collider with the cue ball's own tag is not a contact.
    if (hit.collider->tag() != tag()) {
      if (hit.collider->CompareTag("moveable_pocket")) {
        // The predicted point may no longer fit a pocket that moves, so the ball's present place
        // replaces it and the correction below leaves the ball where it is.
        _circleshotposition = now;
        LogData::Log("Hit a moveable pocket.");
      }
      if (!hit.collider->isTrigger() || hit.collider->gameObject().name().find("Coin") != std::string::npos) {
        LogData::Log("Changing layer to 8, ball collision ending.");
        // FixedUpdate tests both the layer and the flag, so resetting them makes the correction
        // happen once per shot.
        gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
        _isballcollision = false;
        Vector3 fixed{_circleshotposition.x, _circleshotposition.y, now.z};
        // The body and the transform get the same place, so physics and drawing agree before the
        // next step. Depth is the ball's own; x and y come from the predicted contact.
        if (_Rb) _Rb->SetPosition(fixed);
        transform().SetPosition(fixed);
        LogData::Log("Fixed position set to: " + Text(fixed));
      }
    }
  }
  LogData::Log("checkFirstCollision() completed.");
}

void Kelvra_CueController::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  const std::string& other = c.gameObject->tag();
  if (HasBall(other)) {
    // Done for each ball contact, before the first-contact test, so the assist ends even when the
    // contact was already counted.
    gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
    if (_Kelvra_PositionHandle) _Kelvra_PositionHandle->StopTweening();
    // Later contacts in the turn are left to the physics; ResetData clears the flag for the next
    // one.
    if (IsFirstCollision) return;
    IsFirstCollision = true;
    auto* ball = c.gameObject->GetComponent<Kelvra_PositionHandle>();
    if (!ball) return;
    if (_BallDistance > 0.5f && ball->HitCounts == 0) ball->CheckDrag(getangle(ball->transform().position()));
    // The floor keeps a weak contact from giving nothing. With no impulse a is 0.025, so a
    // relative speed of 10 gives the object ball a speed of 0.25 below.
    float a = std::clamp(c.impulse.magnitude(), 0.025f, 1.0f);
    float b = std::max(c.relativeVelocity.magnitude(), 0.075f);
    if (ball == CurrentHitBall.get()) {
      // The pocket prediction is handed over only when the ball actually hit is the one that was
      // aimed at, and it is then cleared so it cannot serve a second contact.
      if (pocket_founded) ball->PotesFounded = true;
      // A contact reported without an impulse gets the predicted direction at a x b.
      if (c.impulse.sqrMagnitude() == 0 && ball->Rb) {
        ball->Rb->SetVelocity(_ShotDirection * (a * b));
        ball->Rb->WakeUp();
      }
      pocket_founded = false;
    }
    // A spin shot changes the cue ball's damping from its first ball contact on; IdleUpkeep brings
    // the defaults back once the ball is idle.
    if (_trickshotposition.sqrMagnitude() != 0 && _Rb) {
      _Rb->angularDrag = 0.75f;
      _Rb->drag = -0.075f;
    }
    return;
  }
  // A cushion met first uses up the first contact, so a ball hit afterwards gets neither the drag
  // check nor the predicted velocity.
  if (HasBumper(other) && !IsFirstCollision) {
    gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
    LogData::Log("ColliderLayers Changed to 8 !");
    IsFirstCollision = true;
  }
}
