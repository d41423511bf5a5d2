/*
 * Builds animation clips key by key and reads values back from their tracks. A builder call finds
 * the track it addresses or creates it, inserts the key at its place in time, and returns the clip
 * so that calls can be chained. Sampling finds its two neighbouring keys by binary search, so it
 * depends on the order that the inserts keep.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

template <class T>
void InsertKey(std::vector<AnimationKey<T>>& keys, AnimationKey<T> key) {
  // A key goes after those of equal time, so two keys at one time make a step. With keys at 0, 0.5
  // (A), 0.5 (B) and 1, values run towards A before 0.5 and start from B at 0.5.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const AnimationKey<T>& k) { return t < k.time; });
  keys.insert(at, key);
}

// The mixes do not clamp p, so an eased value outside 0..1 would carry on past the keys.
Vector3 Mix(Vector3 a, Vector3 b, float p) { return a + (b - a) * p; }
float Mix(float a, float b, float p) { return a + (b - a) * p; }
Color Mix(Color a, Color b, float p) {
  return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}

template <class T>
T SampleKeys(const std::vector<AnimationKey<T>>& keys, float time) {
  if (keys.empty()) return T{};
  // Besides holding the end values, these two returns guarantee the search below a key on both
  // sides: the first key is earlier than time and the last one later.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey<T>& k) { return t < k.time; });
  const AnimationKey<T>& b = *next;
  const AnimationKey<T>& a = *(next - 1);
  float span = b.time - a.time;
  // The earlier key's ease shapes the segment. Between keys at 0.2 and 0.6, time 0.3 gives 0.1 /
  // 0.4 = 0.25 before easing.
  float p = span > 0 ? Evaluate(a.ease, (time - a.time) / span) : 1.0f;
  return Mix(a.value, b.value, p);
}

}  // namespace

AnimationClip::AnimationClip(std::string n, float d, bool l)
    : name(std::move(n)), duration(std::max(0.0f, d)), loop(l) {}

// Channel and path together identify a track, so the scale and the position of one child are keyed
// separately.
AnimationClip& AnimationClip::TransformKey(TransformChannel ch, std::string_view path, AnimationKey<Vector3> key) {
  auto it = std::find_if(transforms.begin(), transforms.end(),
                         [&](const TransformTrack& t) { return t.channel == ch && t.path == path; });
  if (it == transforms.end()) {
    transforms.push_back({std::string(path), ch, {}});
    // push_back may move the tracks to new storage, so the iterator has to be taken again.
    it = transforms.end() - 1;
  }
  InsertKey(it->keys, key);
  return *this;
}

AnimationClip& AnimationClip::Scale(float time, Vector3 value, Ease ease, std::string_view path) {
  return TransformKey(TransformChannel::LocalScale, path, {time, value, ease});
}

AnimationClip& AnimationClip::Position(float time, Vector3 value, Ease ease, std::string_view path) {
  return TransformKey(TransformChannel::LocalPosition, path, {time, value, ease});
}

AnimationClip& AnimationClip::RotationZ(float time, float degrees, Ease ease, std::string_view path) {
  return TransformKey(TransformChannel::LocalRotationZ, path, {time, {0, 0, degrees}, ease});
}

AnimationClip& AnimationClip::Float(std::string_view property, float time, float value, Ease ease) {
  auto it = std::find_if(floats.begin(), floats.end(), [&](const FloatTrack& t) { return t.property == property; });
  if (it == floats.end()) {
    floats.push_back({std::string(property), {}});
    it = floats.end() - 1;
  }
  InsertKey(it->keys, {time, value, ease});
  return *this;
}

AnimationClip& AnimationClip::ColorKey(std::string_view property, float time, Color value, Ease ease) {
  auto it = std::find_if(colors.begin(), colors.end(), [&](const ColorTrack& t) { return t.property == property; });
  if (it == colors.end()) {
    colors.push_back({std::string(property), {}});
    it = colors.end() - 1;
  }
  InsertKey(it->keys, {time, value, ease});
  return *this;
}

void AnimationClip::AddEvent(AnimationEvent ev) {
  // Events of equal time stay in the order they were added, which is also the order they fire in.
  auto at = std::upper_bound(events.begin(), events.end(), ev.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(ev));
}

AnimationClip& AnimationClip::Event(float time, std::string n) {
  AddEvent({time, std::move(n), 0, false});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string n, int arg) {
  AddEvent({time, std::move(n), arg, true});
  return *this;
}

Vector3 AnimationClip::Sample(const std::vector<AnimationKey<Vector3>>& keys, float time) {
  return SampleKeys(keys, time);
}
float AnimationClip::Sample(const std::vector<AnimationKey<float>>& keys, float time) { return SampleKeys(keys, time); }
Color AnimationClip::Sample(const std::vector<AnimationKey<Color>>& keys, float time) { return SampleKeys(keys, time); }

}  // namespace engine
