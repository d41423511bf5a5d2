#pragma once
// Tween builders on a Transform (the tween's target), plus punch and shake on any Vector3 property.
// Durations in seconds, positions in world units, angles in degrees.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

namespace Tweens {

// Fast: each Euler axis turns the short way. FastBeyond360: the raw difference (full spins).
enum class RotateMode { Fast, FastBeyond360 };

Tween DOMove(Transform& t, Vector3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
// Moves by an offset, adding to whatever else moves the transform (other blendable moves too).
Tween DOBlendableMoveBy(Transform& t, Vector3 by, float duration);
Tween DOBlendableLocalMoveBy(Transform& t, Vector3 by, float duration);
Tween DORotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOScale(Transform& t, float to, float duration);
Tween DOScale(Transform& t, Vector3 to, float duration);

// Punch: the value swings to start + punch and back, oscillating with decaying amplitude, and ends
// exactly at its start value. With n = max(2, int(vibrato * duration)) segments, the waypoints
// (offsets from the start) are punch, then alternately -punch * elasticity and +punch, the amplitude
// shrinking by |punch| / n per segment, and finally 0. Segment i lasts in proportion to i + 1
// (later swings are slower). The tween's ease applies within each segment. elasticity in [0, 1].
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shake of the local position: n = max(2, int(vibrato * duration)) random offsets, each direction
// turned about 180 degrees (+- randomness) from the last, scaled by strength per axis, shrinking to
// zero with fadeOut; ends exactly at the start. Draws from the engine's seeded random source.
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

// The same on any Vector3 property of owner.
Tween Punch(const Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato = 10, float elasticity = 1);
Tween Shake(const Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

}  // namespace Tweens

}  // namespace engine
