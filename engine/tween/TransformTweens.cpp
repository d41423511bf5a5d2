/*
 * Builds tweens that drive a Transform's position, rotation or scale through getter and setter
 * lambdas, plus punches and shakes on any Vector3. Plain moves go through To; blendable moves,
 * rotations, punches and shakes create their own TweenCore subclass and hand it to Start, which
 * sets target and duration. The core calls Startup once, after the delay, to read start values,
 * then ApplyAt with a time inside one loop. Punches and shakes compute their waypoints while being
 * built, so PathTween only interpolates between them. The lambdas hold a raw Transform pointer
 * that is also the tween's target, and the core checks that target before it applies a value.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// Waypoints (offsets from the start value) reached at increasing times; ends exactly at the start.
class PathTween : public TweenCore {
 public:
  // Needs one weight per offset: ApplyAt uses the index found in ends_, built from the weights, to
  // read offsets_.
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> offsets,
            std::vector<float> weights)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        offsets_(std::move(offsets)),
        weights_(std::move(weights)) {}

  // Drops the lambdas with whatever they captured; ApplyAt then returns early on the empty setter.
  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : Vector3{};
    double sum = 0;
    for (float w : weights_) sum += w;
    // Turns the weights into cumulative end times. Weights 1, 2, 3 over 6 seconds end at 1, 3 and
    // 6. If the weights sum to 0, each segment ends at duration.
    ends_.clear();
    double acc = 0;
    for (float w : weights_) {
      acc += w;
      ends_.push_back(sum > 0 ? duration * acc / sum : duration);
    }
  }

  // The loop number is ignored, so Incremental loops do not add up here; each loop plays around
  // the same start_.
  void ApplyAt(int64_t, double time) override {
    if (!setter_) return;
    // Writes start_ itself instead of a sum, so no rounding is left at the end. A zero duration
    // also lands here and just writes the start value.
    if (time >= duration || offsets_.empty()) {
      setter_(start_);
      return;
    }
    // Finds the segment holding time; a time exactly on a boundary stays in the earlier segment at
    // its end. With ends 1, 3, 6 and time 2, i is 1, the segment starts at 1 and lasts 2, so the
    // ease gets 0.5.
    size_t i = 0;
    while (i + 1 < ends_.size() && time > ends_[i]) ++i;
    double segStart = i == 0 ? 0.0 : ends_[i - 1];
    double len = ends_[i] - segStart;
    float p = Evaluate(ease, len > 0 ? static_cast<float>((time - segStart) / len) : 1.0f);
    Vector3 from = i == 0 ? Vector3{} : offsets_[i - 1];
    setter_(start_ + from + (offsets_[i] - from) * p);
  }

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  std::vector<Vector3> offsets_;
  std::vector<float> weights_;
  std::vector<double> ends_;
  Vector3 start_;
};

// Applies only its own change since its last update, so several add up on one property.
class BlendTween : public TweenCore {
 public:
  BlendTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 by)
      : getter_(std::move(getter)), setter_(std::move(setter)), by_(by) {}

  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 protected:
  // Does not read the property: only the tween's own contribution matters, and it begins at zero.
  void Startup() override { applied_ = {}; }
  void ApplyAt(int64_t loop, double time) override {
    if (!getter_ || !setter_) return;
    float p = duration > 0 ? Evaluate(ease, static_cast<float>(time / duration)) : 1.0f;
    Vector3 offset = by_ * p;
    // Carries finished loops along: with by = 10, loop 2 at half way gives 5 + 20 = 25.
    if (loopType == LoopType::Incremental && loop > 0) offset += by_ * static_cast<float>(loop);
    // Reads the property afresh and adds just the difference. If 3 was applied and the offset is
    // now 5, it adds 2 and keeps what others wrote in between. Going back to time 0 takes the
    // contribution out the same way.
    setter_(getter_() + (offset - applied_));
    applied_ = offset;
  }

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  Vector3 by_;
  Vector3 applied_;
};

// A Vector3 tween that decides, once the start angles are known, how far each Euler axis turns.
class RotateTween : public ValueTween<Vector3> {
 public:
  RotateTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 euler,
              Tweens::RotateMode mode)
      : ValueTween<Vector3>(std::move(getter), std::move(setter), euler), mode_(mode) {}

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : Vector3{};
    // A relative turn takes end_ as the change itself, so mode_ plays no part.
    if (relative) {
      change_ = end_;
    } else if (mode_ == Tweens::RotateMode::Fast) {
      // From 350 to 10 this gives +20, where FastBeyond360 gives -340.
      change_ = {Mathf::DeltaAngle(start_.x, end_.x), Mathf::DeltaAngle(start_.y, end_.y),
                 Mathf::DeltaAngle(start_.z, end_.z)};
    } else {
      change_ = end_ - start_;
    }
    // Stores the angle really reached, 370 in the example above. Since this overwrites end_, a
    // second run would add a relative change twice; MoveTo's startedUp_ flag prevents that.
    end_ = start_ + change_;
  }

 private:
  Tweens::RotateMode mode_;
};

// Vibrato 10 over 0.5 seconds gives 5 segments. Small, negative and NaN products give 2, one swing
// out and one back; the cap of 1000 bounds the waypoint lists and keeps the cast in range.
int Segments(int vibrato, float duration) {
  float n = static_cast<float>(vibrato) * duration;
  return n >= 2 ? static_cast<int>(std::min(n, 1000.0f)) : 2;
}

// Tweens a single component, in local or world space.
Tween Axis(Transform& t, float to, float duration, int axis, bool local) {
  Transform* tr = &t;
  auto get = [tr, local] { return local ? tr->localPosition() : tr->position(); };
  auto set = [tr, local](Vector3 p) { local ? tr->SetLocalPosition(p) : tr->SetPosition(p); };
  return Tweens::To<float>(
      tr,
      [get, axis] {
        Vector3 p = get();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      },
      [get, set, axis](float v) {
        // Reads the whole vector again on each write and replaces one component, so tweens on
        // different axes of one transform can run together.
        Vector3 p = get();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        set(p);
      },
      to, duration);
}

}  // namespace

namespace Tweens {

Tween DOMove(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return To<Vector3>(
      tr, [tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); }, to, duration);
}
Tween DOMoveX(Transform& t, float to, float duration) { return Axis(t, to, duration, 0, false); }
Tween DOMoveY(Transform& t, float to, float duration) { return Axis(t, to, duration, 1, false); }
Tween DOMoveZ(Transform& t, float to, float duration) { return Axis(t, to, duration, 2, false); }

Tween DOLocalMove(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return To<Vector3>(
      tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, to, duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) { return Axis(t, to, duration, 0, true); }
Tween DOLocalMoveY(Transform& t, float to, float duration) { return Axis(t, to, duration, 1, true); }
Tween DOLocalMoveZ(Transform& t, float to, float duration) { return Axis(t, to, duration, 2, true); }

// Goes through BlendTween instead of To, which is what lets several of these overlap on one
// transform.
Tween DOBlendableMoveBy(Transform& t, Vector3 by, float duration) {
  Transform* tr = &t;
  return Start(
      std::make_shared<BlendTween>([tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); }, by), tr,
      duration);
}

Tween DOBlendableLocalMoveBy(Transform& t, Vector3 by, float duration) {
  Transform* tr = &t;
  return Start(std::make_shared<BlendTween>([tr] { return tr->localPosition(); },
                                            [tr](Vector3 v) { tr->SetLocalPosition(v); }, by),
               tr, duration);
}

Tween DORotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Transform* tr = &t;
  return Start(std::make_shared<RotateTween>([tr] { return tr->eulerAngles(); },
                                             [tr](Vector3 e) { tr->SetEulerAngles(e); }, euler, mode),
               tr, duration);
}

Tween DOLocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Transform* tr = &t;
  return Start(std::make_shared<RotateTween>([tr] { return tr->localEulerAngles(); },
                                             [tr](Vector3 e) { tr->SetLocalEulerAngles(e); }, euler, mode),
               tr, duration);
}

// All three axes end at the same value, even if the start scale was uneven.
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, Vector3{to, to, to}, duration); }

Tween DOScale(Transform& t, Vector3 to, float duration) {
  Transform* tr = &t;
  return To<Vector3>(
      tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }, to, duration);
}

Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* tr = &t;
  return Punch(
      tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }, punch, duration, vibrato,
      elasticity);
}

// Works on the local position, so a parent that moves meanwhile still carries the object.
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* tr = &t;
  return Punch(
      tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, punch, duration, vibrato,
      elasticity);
}

Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Transform* tr = &t;
  return Shake(
      tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, duration, strength,
      vibrato, randomness, fadeOut);
}

Tween Punch(const Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato, float elasticity) {
  // At 0 the backward swings stop at the start value; at 1 they go as far as the fading strength
  // allows.
  elasticity = Mathf::Clamp01(elasticity);
  const int n = Segments(vibrato, duration);
  const float magnitude = punch.magnitude();
  const float decrease = magnitude / static_cast<float>(n);
  const Vector3 dir = punch.normalized();
  std::vector<Vector3> offsets;
  std::vector<float> weights;
  float strength = magnitude;
  // A punch of length 1 with n = 5 and elasticity 1 gives 1, -0.8, 0.6, -0.4, 0 along dir. The
  // last waypoint is tested first, so it is 0 whether its index is odd or even.
  for (int i = 0; i < n; ++i) {
    weights.push_back(static_cast<float>(i + 1));
    if (i == n - 1) {
      offsets.push_back({});
    } else if (i == 0) {
      offsets.push_back(punch);
    } else if (i % 2 == 1) {
      offsets.push_back(dir * (-strength * elasticity));
    } else {
      offsets.push_back(dir * strength);
    }
    strength -= decrease;
  }
  return Start(
      std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(offsets), std::move(weights)), owner,
      duration);
}

Tween Shake(const Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // The engine is needed here already, before Start makes its own check, because the offsets are
  // drawn while building.
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    Log::Error("Tween: no engine; the shake does not run");
    return {};
  }
  RandomSource& rng = engine->random();
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const int n = Segments(vibrato, duration);
  std::vector<Vector3> offsets;
  std::vector<float> weights;
  // Random numbers are consumed now, not when the tween starts. Changing the number or order of
  // draws shifts what later users of the same source get.
  float angle = rng.Range(0.0f, 360.0f);
  for (int i = 0; i < n; ++i) {
    weights.push_back(fadeOut ? static_cast<float>(i + 1) : 1.0f);
    // The weight is already pushed, so both lists keep equal length. The closing waypoint draws no
    // random number.
    if (i == n - 1) {
      offsets.push_back({});
      break;
    }
    // Turns roughly to the opposite side: from 30 degrees with randomness 90, the next angle lies
    // between -240 and -60. With randomness 0 the shake swings along one line.
    if (i > 0) angle = angle - 180 + rng.Range(-randomness, randomness);
    // With n = 5 the factors are 1, 0.8, 0.6 and 0.4 before the final zero.
    const float m = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    const float rad = angle * kDeg2Rad;
    // A zero z strength skips the draw, so a flat shake uses fewer random numbers.
    const float z = strength.z != 0 ? rng.Range(-1.0f, 1.0f) : 0.0f;
    offsets.push_back(Vector3{std::cos(rad) * strength.x, std::sin(rad) * strength.y, z * strength.z} * m);
  }
  return Start(
      std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(offsets), std::move(weights)), owner,
      duration);
}

}  // namespace Tweens

}  // namespace engine
