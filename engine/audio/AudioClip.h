#pragma once
// A named sound: its length, and mono samples made on demand (only when a device plays it).
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Fills `out` with mono samples in -1..1 at `rate` samples per second.
using ClipSynth = std::function<void(std::vector<float>& out, int rate)>;

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  bool loopable = false;
  ClipSynth synth;
  // Made by the device at its rate on first play.
  std::vector<float> samples;
  int sampleRate = 0;
};

// The built-in clips (clicks, knocks, chimes, fireworks, the music loop...).
std::vector<AudioClip> BuiltinClips();

}  // namespace engine
