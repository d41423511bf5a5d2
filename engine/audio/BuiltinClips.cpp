/*
 * Builds the list of built-in sounds, each as a recipe that computes its samples later. Clip wraps
 * a recipe in the clip's synth function; when called with a buffer and a rate, that function
 * clears the buffer, adds the layers through Synth, trims to the declared length and scales the
 * peak to 0.8. Because of that scaling, layer amplitudes matter only relative to each other within
 * a clip.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// A tiny synth: layers are added into the buffer; each clip is a list of layers.
struct Synth {
  std::vector<float>& out;
  int rate;
  uint32_t noise = 22222;

  // Steps a 32-bit generator that wraps on overflow. The top 24 bits divided by 2^23, less 1, give
  // -1 up to just under 1. A new Synth starts from the same seed, so a clip renders the same each
  // time at a given rate.
  float Noise() {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<float>(noise >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
  // Seconds to a sample index, rounded down, with negative times taken as 0: 0.5 s at 44100 is
  // 22050.
  size_t At(float t) const { return static_cast<size_t>(std::max(0.0f, t) * static_cast<float>(rate)); }
  void Ensure(float seconds) {
    size_t n = At(seconds);
    if (out.size() < n) out.resize(n, 0.0f);
  }
  // A tone gliding from f0 to f1 with an exponential decay (per second) and a short attack.
  void Tone(float start, float dur, float f0, float f1, float amp, float decay, float attack = 0.003f) {
    Ensure(start + dur);
    size_t a = At(start), n = At(dur);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(rate);
      float f = f0 + (f1 - f0) * (t / dur);
      // Phase is summed per sample because the frequency moves. Using sin(kTau * f * t) for a
      // glide from 700 to 2100 Hz would end at 3500 Hz.
      phase += kTau * f / static_cast<float>(rate);
      // Decay, a fade-in over attack seconds, and a fade-out over the last 4 ms so the cut-off
      // makes no click.
      float env = std::exp(-decay * t) * std::min(1.0f, t / attack) * std::min(1.0f, (dur - t) / 0.004f);
      out[a + i] += std::sin(phase) * amp * env;
    }
  }
  // Noise through a one-pole low-pass (cutoff from c0 to c1 Hz) with a decay.
  void Hiss(float start, float dur, float c0, float c1, float amp, float decay, float attack = 0.002f) {
    Ensure(start + dur);
    size_t a = At(start), n = At(dur);
    float y = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(rate);
      float c = c0 + (c1 - c0) * (t / dur);
      // Smoothing factor for this cutoff: 3000 Hz at 44100 gives about 0.35. A lower cutoff gives
      // a smaller k, so y follows the noise more slowly and comes out quieter.
      float k = 1 - std::exp(-kTau * c / static_cast<float>(rate));
      y += (Noise() - y) * k;
      float env = std::exp(-decay * t) * std::min(1.0f, t / attack) * std::min(1.0f, (dur - t) / 0.004f);
      out[a + i] += y * amp * env;
    }
  }
  // Bell: a few inharmonic partials.
  void Bell(float start, float dur, float f, float amp) {
    // Higher partials are weaker, shorter and faster to decay, so the ring mellows: for 880 Hz
    // they lie near 2429 and 4752 Hz.
    Tone(start, dur, f, f, amp, 5.0f, 0.002f);
    Tone(start, dur * 0.7f, f * 2.76f, f * 2.76f, amp * 0.35f, 9.0f, 0.002f);
    Tone(start, dur * 0.5f, f * 5.40f, f * 5.40f, amp * 0.15f, 14.0f, 0.002f);
  }
  // A ball-on-ball click: bright partials and a tick of noise.
  void Knock(float start, float f, float amp) {
    Tone(start, 0.06f, f, f * 0.97f, amp, 70);
    Tone(start, 0.04f, f * 1.53f, f * 1.5f, amp * 0.5f, 90);
    Hiss(start, 0.012f, 6000, 3000, amp * 0.6f, 300);
  }
  void Normalize(float peak) {
    float m = 0;
    for (float s : out) m = std::max(m, std::fabs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m > 0)
      for (float& s : out) s *= peak / m;
  }
};

AudioClip Clip(std::string name, float length, std::function<void(Synth&)> body, bool loopable = false) {
  AudioClip c;
  c.name = std::move(name);
  c.length = length;
  c.loopable = loopable;
  c.synth = [length, body = std::move(body)](std::vector<float>& out, int rate) {
    out.assign(static_cast<size_t>(length * static_cast<float>(rate)), 0.0f);
    Synth s{out, rate};
    body(s);
    // Trimmed before Normalize, so samples past the end can't affect the peak.
    out.resize(static_cast<size_t>(length * static_cast<float>(rate)));
    s.Normalize(0.8f);
  };
  return c;
}

// Equal temperament, where 12 semitones double the frequency: 12 gives 880 Hz, -12 gives 220 and 3
// about 523.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

void MusicLoop(Synth& s) {
  // Four bars at 96 bpm: C, Am, F, G pads with a bass note and soft ticks.
  const float bar = 2.5f;
  // Semitones from A4: -9, -5, -2 are C4, E4 and G4. A beat at 96 bpm is 0.625 s, so a bar is 2.5
  // s and the four fill the 10 s given to the Music clip.
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  for (int b = 0; b < 4; ++b) {
    float t0 = static_cast<float>(b) * bar;
    for (int k = 0; k < 3; ++k) s.Tone(t0, bar, Note(chords[b][k]), Note(chords[b][k]), 0.12f, 0.25f, 0.25f);
    s.Tone(t0, bar, Note(chords[b][0] - 12), Note(chords[b][0] - 12), 0.18f, 0.6f, 0.02f);
    for (int beat = 0; beat < 4; ++beat) {
      float tb = t0 + static_cast<float>(beat) * bar / 4;
      s.Hiss(tb, 0.05f, 8000, 6000, beat % 2 ? 0.05f : 0.08f, 60);
      // Half a beat after the tick, a chord note an octave up; the index runs 1, 2, 0, 1 over the
      // four beats.
      s.Tone(tb + bar / 8, 0.18f, Note(chords[b][(beat + 1) % 3] + 12), Note(chords[b][(beat + 1) % 3] + 12), 0.05f, 12);
    }
  }
}

}  // namespace

// The names are the keys FindClip looks up, so renaming a clip breaks callers using the old name.
// No samples are rendered here.
std::vector<AudioClip> BuiltinClips() {
  std::vector<AudioClip> c;
  c.push_back(Clip("ButtonClick", 0.06f, [](Synth& s) { s.Tone(0, 0.06f, 1300, 900, 1, 60); s.Hiss(0, 0.01f, 5000, 3000, 0.3f, 200); }));
  c.push_back(Clip("Button", 0.06f, [](Synth& s) { s.Tone(0, 0.06f, 1100, 800, 1, 60); }));
  c.push_back(Clip("ButtonClose", 0.08f, [](Synth& s) { s.Tone(0, 0.08f, 800, 420, 1, 45); }));
  c.push_back(Clip("MenuButton", 0.1f, [](Synth& s) { s.Tone(0, 0.05f, 880, 880, 1, 50); s.Tone(0.045f, 0.055f, 1320, 1320, 0.8f, 50); }));
  c.push_back(Clip("SFX_Start", 0.4f, [](Synth& s) { s.Bell(0, 0.2f, Note(3), 0.8f); s.Bell(0.12f, 0.28f, Note(10), 0.8f); }));
  c.push_back(Clip("SFX_cue_collision", 0.08f, [](Synth& s) { s.Tone(0, 0.08f, 320, 280, 1, 50); s.Hiss(0, 0.03f, 3000, 1500, 0.7f, 120); }));
  c.push_back(Clip("SFX_Rack", 0.3f, [](Synth& s) {
    const float times[] = {0, 0.03f, 0.055f, 0.09f, 0.14f, 0.2f};
    // Level falls from 1 to 0.4 over the six knocks, and the pitch cycles through 2200, 2380 and
    // 2560 Hz.
    for (int i = 0; i < 6; ++i) s.Knock(times[i], 2200.0f + 180.0f * static_cast<float>(i % 3), 1 - 0.12f * static_cast<float>(i));
  }));
  c.push_back(Clip("SFX_BallCollision", 0.07f, [](Synth& s) { s.Knock(0, 2500, 1); }));
  c.push_back(Clip("SFX_CushionCollision", 0.12f, [](Synth& s) { s.Tone(0, 0.12f, 150, 110, 1, 30); s.Hiss(0, 0.05f, 1200, 400, 0.6f, 60); }));
  c.push_back(Clip("SFX_pocket", 0.45f, [](Synth& s) {
    s.Tone(0, 0.2f, 110, 70, 1, 18);
    s.Knock(0.09f, 1400, 0.5f);
    s.Knock(0.2f, 1200, 0.3f);
    s.Knock(0.29f, 1100, 0.18f);
  }));
  c.push_back(Clip("SFX_BallTap", 0.05f, [](Synth& s) { s.Tone(0, 0.05f, 1800, 1700, 1, 90); }));
  c.push_back(Clip("CollectItems", 0.35f, [](Synth& s) { s.Bell(0, 0.15f, 880, 0.7f); s.Bell(0.08f, 0.15f, 1320, 0.7f); s.Bell(0.16f, 0.19f, 1760, 0.7f); }));
  c.push_back(Clip("SFX_IncCoins", 0.18f, [](Synth& s) { s.Tone(0, 0.06f, 1976, 1976, 0.8f, 30); s.Tone(0.05f, 0.13f, 2637, 2637, 0.8f, 20); }));
  c.push_back(Clip("SFX_Clock", 0.04f, [](Synth& s) { s.Hiss(0, 0.01f, 9000, 6000, 0.7f, 300); s.Tone(0, 0.04f, 3000, 3000, 0.6f, 150); }));
  c.push_back(Clip("Shot perform", 0.6f, [](Synth& s) { s.Tone(0, 0.25f, 500, 1500, 0.5f, 3); s.Bell(0.22f, 0.38f, 1568, 0.8f); }));
  c.push_back(Clip("Ball left", 0.15f, [](Synth& s) { s.Tone(0, 0.15f, 660, 700, 1, 25); }));
  c.push_back(Clip("LevelComplete", 1.3f, [](Synth& s) {
    s.Bell(0, 0.4f, Note(3), 0.7f);
    s.Bell(0.15f, 0.4f, Note(7), 0.7f);
    s.Bell(0.3f, 0.4f, Note(10), 0.7f);
    s.Bell(0.45f, 0.85f, Note(15), 0.9f);
  }));
  c.push_back(Clip("StarSound", 0.7f, [](Synth& s) { s.Bell(0, 0.7f, 1568, 0.8f); s.Bell(0.06f, 0.64f, 2093, 0.5f); }));
  c.push_back(Clip("FireWorks", 1.3f, [](Synth& s) {
    s.Tone(0, 0.4f, 700, 2100, 0.25f, 1, 0.05f);
    s.Hiss(0.38f, 0.9f, 3000, 500, 1, 4);
    for (int i = 0; i < 10; ++i) s.Hiss(0.45f + 0.07f * static_cast<float>(i), 0.02f, 8000, 6000, 0.5f, 150);
  }));
  c.push_back(Clip("LengthBooster", 0.45f, [](Synth& s) { s.Tone(0, 0.45f, 400, 1200, 0.9f, 3, 0.02f); }));
  c.push_back(Clip("undo_sound", 0.35f, [](Synth& s) { s.Tone(0, 0.35f, 1000, 400, 0.9f, 5, 0.01f); }));
  c.push_back(Clip("lightning_strike_sound", 0.9f, [](Synth& s) { s.Hiss(0, 0.25f, 9000, 2000, 1, 12); s.Hiss(0.05f, 0.85f, 300, 80, 1.2f, 3); s.Tone(0, 0.8f, 60, 40, 0.6f, 4); }));
  c.push_back(Clip("whoosh_sound", 0.5f, [](Synth& s) { s.Hiss(0, 0.5f, 400, 3000, 1, 1, 0.2f); }));
  c.push_back(Clip("Claim reword", 0.7f, [](Synth& s) {
    // Each tone lasts 0.2 s but the next starts after 0.1 s, so neighbours overlap; pitches climb
    // from 1976 to 2576 Hz.
    for (int i = 0; i < 5; ++i) s.Tone(0.1f * static_cast<float>(i), 0.2f, 1976.0f + 150.0f * static_cast<float>(i), 1976.0f + 150.0f * static_cast<float>(i), 0.7f, 18);
    s.Bell(0.45f, 0.25f, 2637, 0.6f);
  }));
  c.push_back(Clip("Tournament star", 0.8f, [](Synth& s) { s.Bell(0, 0.3f, Note(15), 0.7f); s.Bell(0.12f, 0.3f, Note(19), 0.7f); s.Bell(0.24f, 0.56f, Note(22), 0.8f); }));
  c.push_back(Clip("Music", 10.0f, MusicLoop, true));
  return c;
}

}  // namespace engine
