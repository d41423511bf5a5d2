// A program linked without the display, audio and network libraries (as the level check is):
// presentation falls back to the null renderer, text is measured with fixed advances, sounds are
// silent but logged, and a request that would be sent ends as a transport error, never sent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Font.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Headless and Window report false because their backend is absent, yet the render system must
// still take the requested size and work on the null renderer. Stopping after each mode lets the
// next one start afresh.
TEST(NoBackends, EveryPresentationRunsOnTheNullRendererWithSilentAudio) {
  Engine eng(EngineConfig{.seed = 1, .headless = true});
  const struct {
    PresentationMode mode;
    bool started;
  } modes[] = {{PresentationMode::Null, true}, {PresentationMode::Headless, false}, {PresentationMode::Window, false}};
  for (const auto& m : modes) {
    EXPECT_EQ(StartPresentation(eng, m.mode, 320, 480), m.started);
    RenderSystem& rs = eng.GetSystem<RenderSystem>();
    EXPECT_FALSE(rs.renderer().hasPixels());
    EXPECT_EQ(rs.screenWidth(), 320);
    EXPECT_EQ(rs.screenHeight(), 480);
    StopPresentation(eng);
  }
  EXPECT_FALSE(eng.GetSystem<Window>().Open(320, 480, "x"));
  AudioSystem& audio = eng.GetSystem<AudioSystem>();
  EXPECT_FALSE(audio.OpenDevice());
  EXPECT_FALSE(audio.hasDevice());
  const std::vector<std::string> names = audio.ClipNames();
  ASSERT_FALSE(names.empty());
  const AudioClip* clip = audio.FindClip(names.front());
  ASSERT_NE(clip, nullptr);
  // No voice starts without a device, so the result is -1, but the clip's name must still reach
  // the play log, where other tests can look for it.
  EXPECT_EQ(audio.StartVoice(*clip, 1, 1, false), -1);
  ASSERT_FALSE(audio.playLog().empty());
  EXPECT_EQ(audio.playLog().back(), names.front());
}

TEST(NoBackends, TextIsMeasuredWithFixedAdvancesEvenWithTheFontFiles) {
  Font font;
  EXPECT_FALSE(font.LoadDefault());
  EXPECT_FALSE(font.loaded());
  const Vector2 regular = font.MeasureText("abc", 20);
  // Three characters at size 20 with an advance of 0.56 make 33.6, rounded to 34. Bold uses 0.62,
  // so 37.2 becomes 37; the line height is 23.4, rounded to 23.
  EXPECT_EQ(regular.x, std::round(3 * 20 * 0.56f));
  EXPECT_EQ(regular.y, std::round(20 * 1.17f));
  EXPECT_EQ(font.MeasureText("abc", 20, FontStyle::Bold).x, std::round(3 * 20 * 0.62f));
  EXPECT_EQ(font.Metrics(20).ascent, std::round(20 * 0.93f));
  std::vector<uint8_t> rgba;
  int w = 1, h = 1;
  EXPECT_FALSE(font.RasterizeText("abc", 20, FontStyle::Regular, Color::white(), rgba, w, h));
  EXPECT_EQ(font.openFaces(), 0);
}

// Separates two kinds of failure: a request that passes the checks but has no transport, and
// requests refused before sending. All are finished as soon as they are made, but callbacks run
// from Poll.
TEST(NoBackends, ARequestThatWouldBeSentEndsAsATransportErrorAtTheNextPoll) {
  HttpClient client;
  int calls = 0;
  auto sent = client.PostForm("https://example.com/login", {{"a", "b"}});
  sent->SetOnComplete([&](HttpRequest& r) {
    ++calls;
    EXPECT_EQ(&r, sent.get());
  });
  auto refused = client.Get("http://example.com/");
  // The value contains a line break, which on the wire would start a second header.
  auto badHeader = client.Get("http://127.0.0.1:1/", {{"X-A", "v\r\nX-B: 1"}});
  EXPECT_TRUE(sent->IsDone());
  EXPECT_EQ(sent->Outcome(), HttpOutcome::TransportError);
  EXPECT_EQ(sent->Error(), "no network transport in this program");
  EXPECT_EQ(sent->Status(), 0);
  EXPECT_EQ(refused->Outcome(), HttpOutcome::Refused);
  EXPECT_EQ(badHeader->Outcome(), HttpOutcome::Refused);
  EXPECT_EQ(calls, 0) << "callbacks wait for the next Poll";
  client.Poll();
  EXPECT_EQ(calls, 1);
  // A second Poll must not repeat a callback that has already run.
  client.Poll();
  EXPECT_EQ(calls, 1);
  int late = 0;
  sent->SetOnComplete([&](HttpRequest&) { ++late; });
  client.Poll();
  EXPECT_EQ(late, 1) << "a callback set after the end runs on the next Poll";
  EXPECT_EQ(client.ActiveCount(), 0u);
  // Refused requests count too, so the total is three.
  EXPECT_EQ(client.RequestCount(), 3u);
}

}  // namespace
