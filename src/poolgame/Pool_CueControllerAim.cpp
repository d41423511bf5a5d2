// Aim lines, the strike and the first-contact correction of Pool_CueController.
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PositionHandle.h"
#include "src/poolgame/Pool_Rules.h"
#include "src/poolgame/Pool_StaticData.h"
#include "src/poolgame/Pool_UIHandler.h"

using engine::Vector3;
using SD = Pool_StaticData;

namespace {
constexpr float kLineZ = -3;
// Puts the aim graphics at one common depth, whatever the depth of the balls they are drawn from.
Vector3 AtLineDepth(Vector3 p) { return {p.x, p.y, kLineZ}; }
// Compares first because the aim code calls this repeatedly, and the object should only be
// switched when its state really changes.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
template <class T>
void ShowRenderer(const engine::Ref<T>& r, bool on) {
  if (r && r->gameObject().activeSelf() != on) r->gameObject().SetActive(on);
}
bool MatchCompleted() {
  auto* handler = Pool_GameHandler::Instance();
  return handler && handler->_IsGameCompleted;
}
}  // namespace

float Pool_CueController::CueAngle() const { return _CueHandle ? _CueHandle->eulerAngles().z : 0.0f; }

void Pool_CueController::SetCueAngle(float degrees) {
  if (_CueHandle) _CueHandle->SetEulerAngles({0, 0, degrees});
}

// Runs from the marker behind the cue ball through the ball's centre. Depth is dropped before
// normalising, so the length is 1 in the table plane, with +x as the fallback when there is no
// usable marker.
Vector3 Pool_CueController::AimDirection() const {
  if (!_PositionDetection) return {1, 0, 0};
  Vector3 d = transform().position() - _PositionDetection->position();
  d.z = 0;
  return d.sqrMagnitude() > 0 ? d.normalized() : Vector3{1, 0, 0};
}

// Only x and y follow the ball; the cue keeps its own depth.
void Pool_CueController::PlaceCueOnBall() {
  if (!_CueHandle) return;
  Vector3 ball = transform().position();
  Vector3 cue = _CueHandle->position();
  _CueHandle->SetPosition({ball.x, ball.y, cue.z});
}

// The difference between the bearings of a and c as seen from b, not folded to 180. Bearings of
// 170 and -170 give 340 although the lines are 20 degrees apart, so callers must test both ends of
// the range.
float Pool_CueController::AngleBetweenThreePoints(Vector3 a, Vector3 b, Vector3 c) {
  const float k = 57.29578f;
  return std::fabs(std::atan2(b.x - c.x, b.y - c.y) * k - std::atan2(b.x - a.x, b.y - a.y) * k);
}

void Pool_CueController::changeCueImage(int index) {
  if (!_CuePicture) return;
  // An index without a picture keeps the one shown.
  if (index >= 0 && static_cast<size_t>(index) < _CueTextures.size() && _CueTextures[static_cast<size_t>(index)])
    _CuePicture->sprite = _CueTextures[static_cast<size_t>(index)];
  // Also applied when the index had no picture, so any earlier tint is removed either way.
  _CuePicture->color = engine::Color::white();
}

void Pool_CueController::ChangeLayerColor(int side) {
  const engine::Color line = side == 1 ? _PlayerLineColor : _AILineColor;
  const engine::Color circle = side == 1 ? _PlayerCircleColor : _AICircleColor;
  for (auto* l : {_line01.get(), _line02.get(), _line03.get()})
    if (l) l->startColor = l->endColor = line;
  // Every frame: the two marks' renderers are looked up once.
  auto tint = [&circle](const engine::Ref<engine::GameObject>& go, engine::Ref<engine::SpriteRenderer>& renderer) {
    if (!go) return;
    // The cached renderer is fetched again if the mark has since become a different object.
    if (!renderer || &renderer->gameObject() != go.get()) renderer = go->GetComponent<engine::SpriteRenderer>();
    if (renderer) renderer->color = circle;
  };
  tint(_circle, circleRenderer_);
  tint(_iswrongdirection, wrongRenderer_);
}

void Pool_CueController::ShowTargetLines(bool on) { Show(_TargetLines, on); }

// Besides drawing, this leaves the state the strike relies on: _endposition becomes the correction
// point and _isballcollision decides whether the correction is used. When the cast meets nothing,
// the lines and that state stay as they were.
void Pool_CueController::DrawTargetLines() {
  if (_isballmoving || _isdatasent) return;
  Pool_GameManager& gm = Pool_GameManager::Instance();
  const Vector3 ball = transform().position();
  const Vector3 d = AimDirection();
  if (_line01) _line01->SetPosition(0, AtLineDepth(ball));
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(ball, _radiusofsphere, d, hit, engine::Physics::kInfinity, _layermask)) return;
  // The cast distance is how far the cue ball's centre travels before contact, so this point is
  // where the ball will stand when it touches, not the contact point itself.
  _endposition = AtLineDepth(ball + d * hit.distance);
  // The line group stands at the origin: local positions are world positions (and cost no walk up the parents).
  if (_circle) _circle->transform().SetLocalPosition(_endposition);
  if (_iswrongdirection) _iswrongdirection->transform().SetLocalPosition(_endposition);
  if (_line01) _line01->SetPosition(1, _endposition);
  const engine::GameObject& other = hit.collider->gameObject();
  Currenthit = other.tag();
  std::optional<int> n =
      Currenthit.find("Ball") != std::string::npos ? Pool_Rules::BallNumber(Currenthit) : std::nullopt;
  if (!n) {
    BallNumber = 0;
    Show(_iswrongdirection, false);
    Show(_circle, true);
    ShowRenderer(_line02, false);
    ShowRenderer(_line03, false);
    return;
  }
  BallNumber = *n;
  if (Pool_Rules::IsWrongTarget(gm, *n)) {
    Show(_iswrongdirection, true);
    Show(_circle, false);
    ShowRenderer(_line02, false);
    ShowRenderer(_line03, false);
    // Without this flag shotMyTurn leaves the cue ball on its normal layer, so checkFirstCollision
    // does not move it.
    _isballcollision = false;
    return;
  }
  Show(_iswrongdirection, false);
  Show(_circle, true);
  const Vector3 p = other.transform().position();
  // Points from the cue ball's centre at contact to the object ball's centre, which is the way the
  // object ball will run. It is not normalised, so both lines scale with the distance between the
  // centres.
  Vector3 r = p - (ball + d * hit.distance);
  r.z = 0;
  // A higher cueAim draws longer lines: 0 gives a factor of 3 and 4 gives a factor of 4.
  const float length = static_cast<float>(gm.cueAim) * 0.25f + 3;
  const Vector3 end3 = AtLineDepth(p + r * length);
  if (_line03) {
    _line03->SetPosition(0, AtLineDepth(p));
    _line03->SetPosition(1, end3);
  }
  Vector3 turned{r.y * length, -r.x * length, 0};  // -90 degrees about z
  Vector3 end2 = _endposition + turned;
  const float angle = AngleBetweenThreePoints(ball, _endposition, end2);
  // The cue ball leaves across the object ball's path, and this picks the side that leads onward.
  // With the ball at (0, 0), contact at (2, 0), r = (0.3, -0.2) and length 3, the first end is
  // (1.4, -0.9) at about 56 degrees, so it is flipped to (2.6, 0.9).
  if (angle < 90 || angle > 270) end2 = _endposition - turned;
  if (_line02) {
    _line02->SetPosition(0, _endposition);
    _line02->SetPosition(1, AtLineDepth(end2));
  }
  _isballcollision = true;
  ShowRenderer(_line02, gm.showTargetLines);
  ShowRenderer(_line03, gm.showTargetLines);
  // The computer shoots at once when its visible cue already lines a right target up with a pocket.
  if (!gm.IsPersonTurn() && !_istargetfounded && !_isoppshottaken && !_isshouldnot && r.sqrMagnitude() > 0) {
    engine::RaycastHit potHit;
    Vector3 from{p.x, p.y, ball.z};
    if (engine::Physics::SphereCast(from, _radiusofsphere, r.normalized(), potHit, engine::Physics::kInfinity,
                                    _layer) &&
        potHit.collider->gameObject().tag().find("Pot") != std::string::npos) {
      engine::Log::Info("Poted Founded While Doing Random movement");
      ShootBall(1, 0);
    }
  }
}

Vector3 Pool_CueController::SpinOffset(engine::Vector2 pad, Vector3 shotDirection) {
  // Side spin runs across the shot in the table plane; top and back spin along the vertical.
  Vector3 across{-shotDirection.y, shotDirection.x, 0};
  // For a shot along +x, pad (1, 0) gives (0, -0.2, 0) and pad (0, 1) gives (0, 0, -0.2). The
  // result is an offset from the ball's centre.
  return across * (-pad.x / 5) + Vector3{0, 0, -pad.y / 5};
}

// Only records the wish; shotMyTurn turns it into a force. A request from the side that is not in
// turn is dropped, and the power must be above zero to be acted on.
void Pool_CueController::RequestStrike(int side, int power) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (side != gm.offlinePlayerTurn) return;
  _strikeSide = side;
  _stepcounter = power;
  _isshouldnot = true;
  isstartedshoot = true;
}

// Carries out a recorded request. While the timer is stopped or play has not begun, the request
// stays pending; one from the wrong side, or a second one after a strike, is deleted.
void Pool_CueController::shotMyTurn() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (!gm.opponentActive || gm.stopTimer || !_isshouldnot || _stepcounter <= 0 || !_isservicestart || MatchCompleted())
    return;
  // Only the side whose turn it is strikes, and only once per turn.
  if (_strikeSide != gm.offlinePlayerTurn || _isdatasent) {
    _isshouldnot = false;
    _stepcounter = 0;
    return;
  }
  if (!_Rb) return;
  if (_sphere) _sphere->SetRadius(0.5f);
  placing_ = false;
  _iswhiteballmoving = false;
  isturninprocess = isturncomplete = true;
  for (const auto& ball : gm.balls)
    if (ball)
      if (auto* rb = ball->GetComponent<engine::Rigidbody>()) rb->maxAngularVelocity = 150;
  isstartedshoot = false;
  isopponentballstopped = false;
  // Clears leftover motion, so the impulse alone sets the speed of the shot.
  _Rb->SetVelocity({});
  Vector3 v = transform().position() - (_PositionDetection ? _PositionDetection->position() : transform().position());
  const float full = v.magnitude();
  // Divides by the full length before depth is dropped, unlike AimDirection. If the marker lies at
  // another depth than the ball, the in-plane part is shorter than 1 and the strike is weaker.
  v = full > 0 ? v / full : Vector3{1, 0, 0};
  v.z = 0;
  // The assist layer marks a shot that still awaits its first contact; checkFirstCollision acts
  // only while the ball is on it.
  if (_isballcollision) gameObject().SetLayer(SD::kAssistLayer);
  // Start, contact point and direction are frozen here because checkFirstCollision needs the
  // values of the moment of the strike.
  _startposition = transform().position();
  _circleshotposition = _endposition;
  _shotdirection = {v.x, v.y, 0};
  // The factor grows by 0.001 per cuePower step. With cuePower 4 it is 0.035, so a power of 20
  // gives an impulse of 0.7 when the direction has length 1.
  const float k = static_cast<float>(gm.cuePower + 1) * 0.001f + 0.03f;
  const Vector3 force = Vector3{v.x, v.y, 0} * (static_cast<float>(_stepcounter) * k);
  if (auto* audio = Pool_AudioManager::Instance()) {
    audio->SetVolume("SFX_cue_collision", (std::fabs(force.x) + std::fabs(force.y) + std::fabs(force.z)) / 1.8f);
    audio->Play("SFX_cue_collision");
    audio->Stop("SFX_Clock");
  }
  _trickshotposition = SpinOffset(spinPad, _shotdirection);
  // Pushing away from the centre gives the ball spin as well as speed, which is how the spin pad
  // takes effect.
  _Rb->AddForceAtPosition(force, transform().position() + _trickshotposition, engine::ForceMode::Impulse);
  _isballmoving = true;
  gm.hasCueInHand = false;
  ShowTargetLines(false);
  gm.stopTimer = true;
  // From here until it is cleared, aim lines, search steps and further strikes are all refused.
  _isdatasent = true;
  _isshouldnot = false;
  ++strikesThisTurn;
  if (_InHandMarker) _InHandMarker->SetActive(false);
}

// Catches a cue ball that has run past its first contact. It casts over the stretch covered since
// the strike; if something was met at 3 units and the ball is already at 3.4, the ball goes back
// to the contact point drawn while aiming. Its velocity is not touched.
void Pool_CueController::checkFirstCollision() {
  if (!_isballcollision || gameObject().layer() != SD::kAssistLayer || !_Rb) return;
  const Vector3 now = transform().position();
  const float travelled = (now - _startposition).magnitude();
  if (travelled <= 0) return;
  // The cue ball itself sits on the assist layer, on the cast's path once it has left its start.
  const int mask = _layermask & ~(1 << SD::kAssistLayer);
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(_startposition, _radiusofsphere, _shotdirection, hit, travelled, mask)) return;
  if (hit.collider->isTrigger() || hit.collider->gameObject().tag() == gameObject().tag()) return;
  // The stored point carries the depth of the aim lines, so the ball's own z is kept.
  _Rb->SetPosition({_circleshotposition.x, _circleshotposition.y, now.z});
  // Leaving the assist layer makes this a single correction per strike.
  gameObject().SetLayer(SD::kCueBallLayer);
}
