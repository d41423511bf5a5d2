#pragma once
// A named animation: keyed tracks on transforms (own or a child by path), named float and colour
// tracks that the object's components receive through hooks (alpha, colour), and named events at
// times. Clips are plain data, shared by every Animator that plays them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

template <class T>
struct AnimationKey {
  float time = 0;  // seconds
  T value{};
  Ease ease = Ease::Linear;  // from this key to the next
};

enum class TransformChannel { LocalPosition, LocalScale, LocalRotationZ };

struct TransformTrack {
  std::string path;  // below the animator's object ("" = the object itself)
  TransformChannel channel = TransformChannel::LocalScale;
  std::vector<AnimationKey<Vector3>> keys;  // LocalRotationZ uses z (degrees)
};

struct FloatTrack {
  std::string property;  // the hook that receives it, e.g. "alpha"
  std::vector<AnimationKey<float>> keys;
};

struct ColorTrack {
  std::string property;  // e.g. "color"
  std::vector<AnimationKey<Color>> keys;
};

struct AnimationEvent {
  float time = 0;
  std::string name;
  int intArg = 0;
  bool hasInt = false;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float duration, bool loop = false);

  std::string name;
  float duration = 1;  // seconds; 0 plays as an instant
  bool loop = false;
  std::vector<TransformTrack> transforms;
  std::vector<FloatTrack> floats;
  std::vector<ColorTrack> colors;
  std::vector<AnimationEvent> events;  // kept in time order

  // Builders; keys and events are kept sorted by time.
  AnimationClip& Scale(float time, Vector3 value, Ease ease = Ease::Linear, std::string_view path = {});
  AnimationClip& Position(float time, Vector3 value, Ease ease = Ease::Linear, std::string_view path = {});
  AnimationClip& RotationZ(float time, float degrees, Ease ease = Ease::Linear, std::string_view path = {});
  AnimationClip& Float(std::string_view property, float time, float value, Ease ease = Ease::Linear);
  AnimationClip& Alpha(float time, float alpha, Ease ease = Ease::Linear) { return Float("alpha", time, alpha, ease); }
  AnimationClip& ColorKey(std::string_view property, float time, Color value, Ease ease = Ease::Linear);
  AnimationClip& Colour(float time, Color value, Ease ease = Ease::Linear) {
    return ColorKey("color", time, value, ease);
  }
  AnimationClip& Event(float time, std::string name);
  AnimationClip& Event(float time, std::string name, int arg);

  // Value of keys at time (held before the first key and after the last).
  static Vector3 Sample(const std::vector<AnimationKey<Vector3>>& keys, float time);
  static float Sample(const std::vector<AnimationKey<float>>& keys, float time);
  static Color Sample(const std::vector<AnimationKey<Color>>& keys, float time);

 private:
  AnimationClip& TransformKey(TransformChannel ch, std::string_view path, AnimationKey<Vector3> key);
  void AddEvent(AnimationEvent ev);
};

}  // namespace engine
