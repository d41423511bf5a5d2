/*
 * Checks sound playback mostly without an output device, where clips advance with the frames'
 * unscaled time, and once through SDL's dummy driver. The fixture records every log line; Source
 * makes a speaker for a named clip, and Run moves time on in steps of 0.1 s. Tests then compare a
 * source's state with what AudioSystem reports: the play log, the music level and whether a device
 * is open. Timing checks leave a frame or so of slack around a clip's end, so a different step
 * length would upset their frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

class AudioTest : public rendertest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Keeps lines of every level, so Count does not depend on how severe a message is.
    sink_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    EngineFixture::TearDown();
  }
  AudioSource* Source(const std::string& clip) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  // Frames of 0.1 s of unscaled time.
  void Run(int frames) { eng().RunFrames(frames, 0.1f); }
  // Counts lines that contain the text, not occurrences: a line that has it twice adds one.
  int Count(const std::string& part) {
    int n = 0;
    for (auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(AudioTest, NullAudioIsPlayingFollowsTheClipLength) {
  AudioSystem& audio = AudioSystem::Get();
  EXPECT_FALSE(audio.hasDevice());
  const AudioClip* clip = audio.FindClip("LevelComplete");
  ASSERT_NE(clip, nullptr);
  ASSERT_GT(clip->length, 0.5f);
  AudioSource* s = Source("LevelComplete");
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Stops short of the end, then steps past it. A clip of 1.25 s gets 12 - 1 = 11 frames, 1.1 s,
  // and still plays; two more make 1.3 s and it has ended.
  Run(static_cast<int>(clip->length / 0.1f) - 1);
  EXPECT_TRUE(s->isPlaying());
  Run(2);
  EXPECT_FALSE(s->isPlaying());

  // Pitch 2 halves the time; the time scale does not matter (audio runs on real time).
  Time::SetTimeScale(0);
  s->pitch = 2;
  s->Play();
  // At pitch 2 each frame uses up 0.2 s of the clip. For 1.25 s that is 6 + 1 = 7 frames, or 1.4 s
  // of clip.
  Run(static_cast<int>(clip->length / 0.2f) + 1);
  EXPECT_FALSE(s->isPlaying());
  Time::SetTimeScale(1);
  EXPECT_EQ(audio.playLog().back(), "LevelComplete");
}

TEST_F(AudioTest, LoopPauseStopAndDelayedStart) {
  AudioSource* s = Source("SFX_Clock");
  s->loop = true;
  s->Play();
  Run(20);
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  AudioSource* d = Source("StarSound");
  size_t before = AudioSystem::Get().playLog().size();
  d->PlayDelayed(0.5f);
  // A source counts as playing while it waits for its delay, although the play log gets its entry
  // only at the real start.
  EXPECT_TRUE(d->isPlaying());
  Run(3);
  EXPECT_EQ(AudioSystem::Get().playLog().size(), before);  // not started yet
  // The first three frames reach 0.3 s, short of the 0.5 s delay; these three reach 0.6 s and pass
  // it.
  Run(3);
  EXPECT_EQ(AudioSystem::Get().playLog().size(), before + 1);
  EXPECT_TRUE(d->isPlaying());
  Run(10);
  EXPECT_FALSE(d->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapWithoutChangingIsPlaying) {
  AudioSource* s = Source("ButtonClick");
  s->PlayOneShot("FireWorks", 0.5f);
  s->PlayOneShot("StarSound");
  // One-shots play beside the source's own clip, which was never started, so they leave isPlaying
  // false.
  EXPECT_FALSE(s->isPlaying());
  auto& log = AudioSystem::Get().playLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "FireWorks");
  EXPECT_EQ(log.back(), "StarSound");
}

// The log keeps the last 256 starts in order, and keeps them across a clear.
TEST_F(AudioTest, ThePlayLogKeepsTheLatestStartsInOrder) {
  AudioSource* s = Source("ButtonClick");
  AudioSystem::Get().ClearPlayLog();
  const char* names[] = {"FireWorks", "StarSound", "ButtonClick"};
  for (int round = 0; round < 2; ++round) {
    // Of 300 starts the first 44 drop out, so entry 0 is start 44, and 44 % 3 = 2 makes it
    // "ButtonClick". The second round shows that the order also holds when filling begins again
    // after a clear.
    for (int i = 0; i < 300; ++i) s->PlayOneShot(names[i % 3]);
    const auto& log = AudioSystem::Get().playLog();
    ASSERT_EQ(log.size(), 256u);
    ASSERT_EQ(AudioSystem::Get().playTimes().size(), 256u);
    for (size_t j = 0; j < log.size(); ++j) EXPECT_EQ(log[j], names[(300 - 256 + j) % 3]) << j;
    AudioSystem::Get().ClearPlayLog();
    EXPECT_TRUE(AudioSystem::Get().playLog().empty());
  }
}

TEST_F(AudioTest, MissingClipLogsOncePerNameAndPlaysNothing) {
  AudioSource* s = Source("NoSuchSound");
  s->Play();
  s->Play();
  s->PlayOneShot("NoSuchSound");
  s->PlayOneShot("AlsoMissing");
  s->PlayOneShot("AlsoMissing");
  EXPECT_FALSE(s->isPlaying());
  // The quotes are part of the search, so only the full name matches. Play and PlayOneShot share
  // the one report per name.
  EXPECT_EQ(Count("\"NoSuchSound\""), 1);
  EXPECT_EQ(Count("\"AlsoMissing\""), 1);
  EXPECT_TRUE(AudioSystem::Get().playLog().empty());
}

TEST_F(AudioTest, GameSoundNamesExist) {
  AudioSystem& audio = AudioSystem::Get();
  // Clips are found by these exact strings, odd spellings included, so renaming a clip means
  // changing the code that plays it too.
  for (const char* n : {"ButtonClick", "ButtonClose", "SFX_Start", "SFX_cue_collision", "SFX_Rack", "SFX_BallCollision",
                        "SFX_CushionCollision", "SFX_pocket", "SFX_BallTap", "CollectItems", "SFX_IncCoins", "SFX_Clock",
                        "Shot perform", "Ball left", "LevelComplete", "StarSound", "FireWorks", "LengthBooster",
                        "undo_sound", "lightning_strike_sound", "whoosh_sound", "Claim reword", "Tournament star",
                        "Button", "MenuButton", "Music"})
    EXPECT_TRUE(audio.HasClip(n)) << n;
}

TEST_F(AudioTest, MusicFadesInAndOut) {
  AudioSystem& audio = AudioSystem::Get();
  audio.PlayMusic("Music", 1.0f, 0.8f);
  EXPECT_TRUE(audio.musicPlaying());
  Run(5);
  // Half of the 1 s fade has passed. The level follows the fade alone, from 0 to 1, and leaves out
  // the 0.8 passed to PlayMusic.
  EXPECT_NEAR(audio.musicLevel(), 0.5f, 1e-4f);
  Run(6);
  EXPECT_NEAR(audio.musicLevel(), 1, 1e-6f);
  audio.StopMusic(0.5f);
  // 0.3 s into a 0.5 s fade the music still counts as playing; three more frames pass the end and
  // it stops.
  Run(3);
  EXPECT_TRUE(audio.musicPlaying());
  Run(3);
  EXPECT_FALSE(audio.musicPlaying());
}

TEST_F(AudioTest, SynthesisedClipsHaveTheirLengthAndStayInRange) {
  for (AudioClip& c : BuiltinClips()) {
    std::vector<float> pcm;
    c.synth(pcm, 8000);
    // At 8000 samples a second the tolerance of 0.001 s allows about 8 samples of rounding.
    EXPECT_NEAR(static_cast<float>(pcm.size()) / 8000.0f, c.length, 1e-3f) << c.name;
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    // The lower bound catches a clip that came out silent, the upper one samples beyond full
    // scale.
    EXPECT_GT(peak, 0.1f) << c.name;
    EXPECT_LE(peak, 1.0f) << c.name;
  }
}

}  // namespace

// The mixer path with SDL's dummy output device: chunks are made, voices start, stop and fade.
#include <SDL.h>

namespace {

TEST_F(AudioTest, DummyDeviceRunsTheMixerPath) {
  // SDL reads the hint when the audio driver is started, so it has to be set before OpenDevice.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioSystem& audio = AudioSystem::Get();
  if (!audio.OpenDevice()) GTEST_SKIP() << "no dummy audio driver";
  EXPECT_TRUE(audio.hasDevice());
  AudioSource* s = Source("SFX_BallCollision");
  s->pitch = 1.3f;
  s->Play();
  s->PlayOneShot("SFX_pocket", 0.5f);
  audio.PlayMusic("Music", 0.2f, 0.5f);
  Run(3);
  // At pitch 1.3 the clip lasts about 54 ms, well within the three frames. The one-shot and the
  // music do not keep the source playing.
  EXPECT_FALSE(s->isPlaying());  // 70 ms clip
  s->loop = true;
  s->Play();
  // Changed while the loop is sounding, so the new volume has to reach a voice already started.
  s->volume = 0.2f;
  Run(2);
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  s->UnPause();
  // 4410 samples at 44100 a second make a clip of 0.1 s.
  audio.AddClip("Custom", std::vector<float>(4410, 0.25f), 44100);
  s->PlayOneShot("Custom");
  audio.StopMusic(0);
  // The source is destroyed with its loop still going, and a frame runs before the device closes,
  // so the voice has to cope with losing its owner.
  Destroy(&s->gameObject());
  Run(1);
  audio.CloseDevice();
  EXPECT_FALSE(audio.hasDevice());
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
