#pragma once
// A skeletal-animation style player on the Animator of its object: named animations set on a
// track with a loop flag and a completion callback (at the end of each pass), and a setup pose
// (the object's local pose when the player was created) to reset to. Only track 0 exists.
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SkeletonAnimation : public Component {
 public:
  void AddAnimation(AnimationClip clip);
  bool HasAnimation(std::string_view name) const;
  // Starts `name` from its beginning on the track, replacing what played there. False (with a
  // warning) for a missing animation or a track other than 0.
  bool SetAnimation(int track, std::string_view name, bool loop, std::function<void()> onComplete = nullptr);
  void ClearTracks();     // stops, keeping the current pose
  void SetToSetupPose();  // back to the setup pose, nothing playing
  const std::string& CurrentAnimation() const;
  bool IsPlaying() const;
  float timeScale() const;
  void SetTimeScale(float s);
  void SetUnscaledTime(bool unscaled);
  Animator* animator() const { return animator_.get(); }

  void Awake() override;

 private:
  Animator* Require();
  Ref<Animator> animator_;
  Vector3 setupPosition_, setupScale_{1, 1, 1};
  Quaternion setupRotation_;
};

}  // namespace engine
