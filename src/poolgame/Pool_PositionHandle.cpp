/*
 * Carries a ball from play to the ball return, driven by physics callbacks and delayed calls.
 * While the ball is in play, Update settles it and moves its shadow, and the collision callbacks
 * report contacts to Pool_Rules and play sounds. A pocket trigger starts the pot: the cue ball is
 * switched off, while an object ball passes through DisableBall, a wait and GoToReturn. ballActive
 * divides the two phases, and Pool_GameManager holds the match state that the balls share.
 */
#include "src/poolgame/Pool_PositionHandle.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "src/common/LogData.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_PotBallController.h"
#include "src/poolgame/Pool_Pots.h"
#include "src/poolgame/Pool_Rules.h"
#include "src/poolgame/Pool_StaticData.h"

using engine::Vector3;
using SD = Pool_StaticData;

namespace {
// Adds the absolute components instead of taking the length, so (3, 4, 0) gives 7, not 5.
float Sum(Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }
void PlayAt(const char* sound, float volume) {
  if (auto* audio = Pool_AudioManager::Instance()) {
    audio->SetVolume(sound, volume);
    audio->Play(sound);
  }
}
}  // namespace

Pool_PositionHandle::BallType Pool_PositionHandle::TypeOf(int n) {
  if (n == 0) return BallType::WHITE;
  if (n == 8) return BallType::BLACK;
  return n < 8 ? BallType::NONSTRIP : BallType::STRIPE;
}

void Pool_PositionHandle::Awake() {
  rb_ = GetComponent<engine::Rigidbody>();
  mesh_ = GetComponent<engine::BallRenderer>();
}

void Pool_PositionHandle::Start() {
  Pool_GameManager::Instance().firstBallPot = false;
  b_type = TypeOf(b_Id);
  if (b_Id > 0) gameObject().SetName("Ball" + std::to_string(b_Id));
  if (shadow) shadowRenderer_ = shadow->GetComponent<engine::SpriteRenderer>();
}

// A ball without a body counts as at rest. The limit of 1e-10 is a speed of 0.00001, far below the
// point where Update starts to settle a ball.
bool Pool_PositionHandle::AtRest() const {
  if (!rb_) return true;
  return rb_->velocity().sqrMagnitude() < 1e-10f && rb_->angularVelocity().sqrMagnitude() < 1e-10f;
}

void Pool_PositionHandle::Update() {
  engine::Rigidbody* rb = rb_.get();
  if (!rb) return;
  if (!ballActive) {
    // In the return: the runner sound stops once the ball has rolled to rest there.
    if (returnRolling_ && rb->velocity().sqrMagnitude() < minVelocity &&
        rb->angularVelocity().magnitude() < minAngularVelocity) {
      returnRolling_ = false;
      if (auto* audio = Pool_AudioManager::Instance()) audio->Stop("SFX_runner");
    }
    return;
  }
  Vector3 v = rb->velocity(), w = rb->angularVelocity();
  // The first limit is compared with a squared speed, so 0.005 means about 0.07 units per second;
  // the spin limit is compared with the plain magnitude.
  if (v.sqrMagnitude() < minVelocity && w.magnitude() < minAngularVelocity) {
    // Also a ball already stopped dead: left awake it would wake every ball resting against it.
    if (!rb->IsSleeping()) {
      rb->SetIsKinematic(true);
      rb->SetIsKinematic(false);
      rb->Sleep();
    }
    ballInMovement = false;
  } else if (!rb->IsSleeping() && v.sqrMagnitude() > 0 && w.sqrMagnitude() > 0) {
    ballInMovement = true;
    rb->sleepThreshold = 0;
  }
  PlaceShadow();
}

// The shadow: a little away from the table's centre.
void Pool_PositionHandle::PlaceShadow() {
  if (!shadowRenderer_) return;
  Vector3 p = transform().position();
  Vector3 d{p.x, p.y - (SD::kCushionTop + SD::kCushionBottom) * 0.5f, 0};
  // The height p.z is part of the length, so the offset shrinks as the ball moves away from z = 0.
  // With d.x = 3, d.y = 0 and p.z = 4 the length is 5 and the shadow shifts by 0.6 * 0.04 = 0.024.
  float len = std::sqrt(d.x * d.x + d.y * d.y + p.z * p.z);
  Vector3 off = len > 0 ? Vector3{d.x / len, d.y / len, 0} * 0.04f : Vector3{};
  shadow->transform().SetPosition({p.x + off.x, p.y + off.y, p.z + 0.04f});
}

void Pool_PositionHandle::FirstContactWith(const engine::GameObject& other) {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  // Once firstBallTouched is set, further contacts change neither the record nor ballNumber.
  if (gm.firstBallTouched) return;
  const std::string& tag = other.tag();
  // The cue ball's tag also contains "Ball", so it has to be excluded by name.
  if (tag.find("Ball") == std::string::npos || tag == "WhiteBall") return;
  std::optional<int> n = Pool_Rules::BallNumber(tag);
  if (!n) return;
  Pool_Rules::FirstContact(gm, *n);
  ballNumber = *n;
}

void Pool_PositionHandle::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  const std::string& tag = c.gameObject->tag();
  const bool white = IsWhite();
  if (white) FirstContactWith(*c.gameObject);
  if (tag == "bumper") {
    if (!white) Pool_Rules::Cushion(Pool_GameManager::Instance(), gameObject().tag());
    // The volume grows with the speed after the hit: a velocity of (4, 2, 0) gives 0.125 * 6 =
    // 0.75.
    if (rb_) PlayAt("SFX_CushionCollision", 0.125f * Sum(rb_->velocity()));
    return;
  }
  if (tag.find("Ball") != std::string::npos && c.rigidbody && rb_) {
    auto* other = c.gameObject->GetComponent<Pool_PositionHandle>();
    // Both balls receive the collision, and the lower number plays it: for 3 against 9, ball 9
    // returns here.
    if (other && other->b_Id < b_Id) return;  // one sound per pair
    float mine = Sum(rb_->velocity()), theirs = Sum(c.rigidbody->velocity());
    bool outOfPlay = !ballActive || (other && !other->ballActive);
    // The slower ball sets the volume: sums of 5 and 2 give 0.2. Out of play the volume is fixed.
    PlayAt("SFX_BallCollision", outOfPlay ? 0.6f : std::min(mine, theirs) / 10.0f);
  }
}

void Pool_PositionHandle::OnCollisionStay(const engine::Collision& c) {
  // A cue ball struck while resting against a ball: the touch that pushes counts as its first contact.
  if (!IsWhite() || !c.gameObject) return;
  auto* controller = Pool_CueController::Instance();
  if (!controller || !controller->_isdatasent) return;
  // A touch that passes no impulse is mere resting contact and does not count.
  if (c.impulse.sqrMagnitude() <= 0) return;
  FirstContactWith(*c.gameObject);
}

void Pool_PositionHandle::OnTriggerEnter(engine::Collider& other) {
  const std::string& potTag = other.gameObject().tag();
  // These two flags keep a ball from being counted again if it enters another pocket trigger while
  // dropping.
  if (potTag.find("Pot") == std::string::npos || poted || !ballActive) return;
  if (auto* audio = Pool_AudioManager::Instance()) audio->Stop("SFX_pocket");
  Pool_GameManager& gm = Pool_GameManager::Instance();
  if (IsWhite()) {
    // The rule's answer decides whether the cue ball leaves play.
    if (Pool_Rules::WhiteBallPoted(gm)) DisableWhiteBall();
    return;
  }
  poted = true;
  std::optional<int> n = Pool_Rules::BallNumber(gameObject().tag());
  // Must be set before DisableBall, which flashes this pocket.
  FoundPot = other.gameObject().GetComponent<Pool_Pots>();
  if (!n) {
    LogData::LogError("[Pool_PositionHandle] Cannot read the ball number of " + gameObject().tag());
    DisableBall(gameObject().tag());
    return;
  }
  Pool_Rules::PotResult result = Pool_Rules::ObjectBallPoted(gm, *n);
  if (auto* controller = Pool_CueController::Instance()) controller->RemovePotBall(this);
  if (auto* handler = Pool_GameHandler::Instance()) handler->AddPotedBall(*n - 1);
  auto* racks = Pool_PotBallController::Instance();
  if (racks) {
    racks->BallPoted(*n);
    if (result.group8Solid) racks->AddEightBall(true);
    if (result.group8Striped) racks->AddEightBall(false);
  }
  // In these two pockets the ball is hidden after 0.5 s, ahead of the hiding at 1 s that
  // DisableBall schedules for every pocket.
  if (potTag == "Pot2" || potTag == "Pot5")
    Invoke("HideMeshEarly", 0.5f, [this] {
      if (mesh_) mesh_->SetEnabled(false);
    });
  DisableBall(gameObject().tag());
}

void Pool_PositionHandle::DisableWhiteBall() {
  ballActive = false;
  gameObject().SetLayer(SD::kPottedLayer);
  if (rb_) {
    // The constraints are lifted before the velocity is set, so that no locked axis holds back the
    // drop along z.
    rb_->SetConstraints(engine::RigidbodyConstraints::None);
    rb_->SetVelocity({0, 0, 5});
  }
  if (shadow) shadow->SetActive(false);
  // CancelPending stops this call by its name, so the two strings must match.
  Invoke("DeactivateWhiteBall", 0.25f, [this] { gameObject().SetActive(false); });
}

// Brings back ballActive and the shadow only; layer, constraints and velocity stay as
// DisableWhiteBall left them.
void Pool_PositionHandle::CancelPending() {
  CancelInvoke("DeactivateWhiteBall");
  ballActive = true;
  if (shadow) shadow->SetActive(true);
  PlaceShadow();
}

void Pool_PositionHandle::DisableBall(const std::string& tag) {
  if (FoundPot) FoundPot->Flash();
  if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetMaterial(pocketMaterial);
  ballActive = false;
  gameObject().SetLayer(SD::kPottedLayer);
  if (rb_) {
    rb_->SetVelocity({});
    rb_->SetConstraints(engine::RigidbodyConstraints::None);
    rb_->SetVelocity({0, 0, 5});
  }
  if (shadow) shadow->SetActive(false);
  Invoke("HideMesh", 1.0f, [this] {
    if (mesh_) mesh_->SetEnabled(false);
  });
  Invoke("SendToReturn", 3.5f, [this] {
    // Each ball gets its own slot in the return, 2 s after the one before.
    Pool_GameManager& gm = Pool_GameManager::Instance();
    const float now = static_cast<float>(engine::Time::time());
    // messageTime holds the last slot given out and is shared by all balls. If two balls reach
    // this step at 13.5 with no recent slot, the first leaves at once and sets 13.5, and the
    // second gets 15.5 and waits 2 s.
    const float at = std::max(now, gm.messageTime + 2.0f);
    gm.messageTime = at;
    if (at <= now)
      GoToReturn();
    else
      Invoke("GoToReturn", at - now, [this] { GoToReturn(); });
  });
}

void Pool_PositionHandle::GoToReturn() {
  if (auto* audio = Pool_AudioManager::Instance()) audio->Play("SFX_runner");
  inReturn_ = true;
  if (rb_) {
    rb_->Sleep();
    rb_->SetPosition({SD::kReturnX, SD::kReturnY, SD::kReturnZ});
    rb_->WakeUp();
  }
  // Undoes the hiding done during the drop, so the ball is seen in the return.
  if (mesh_) mesh_->SetEnabled(true);
  // The rest check in Update starts 1 s late, since a ball just placed there may not have picked
  // up speed yet and would silence the runner sound at once.
  Invoke("ReturnMoved", 1.0f, [this] { returnRolling_ = true; });
}
