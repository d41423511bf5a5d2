// The local advert network's placard and banner strip, drawn by the software renderer. Set
// FENNICK_ADVERT_SHOTS to a folder to keep the PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "RenderFixture.h"
#include "engine/platform/AdvertPlacard.h"
#include "engine/render/Presentation.h"

using namespace engine;

namespace {

class AdvertPlacardRender : public rendertest::EngineFixture {
 protected:
  void TearDown() override {
    StopPresentation(eng());
    EngineFixture::TearDown();
  }
  struct Px {
    int r, g, b;
  };
  Px At(int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  void Grab(const char* name) {
    eng().Frame(1.0f / 60);
    ASSERT_TRUE(rs().renderer().ReadPixels(px, w, h));
    if (const char* dir = std::getenv("FENNICK_ADVERT_SHOTS")) {
      EXPECT_TRUE(rs().SaveScreenshot((std::filesystem::path(dir) / name).string()));
    }
  }
  std::vector<uint8_t> px;
  int w = 0, h = 0;
};

TEST_F(AdvertPlacardRender, PlacardCoversTheScreenAndBannerSitsAtTheBottom) {
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>()->backgroundColor = Color::white();

  AdvertBannerStrip* banner = AdvertBannerStrip::Create("LocalNetwork", false, {});
  banner->SetVisible(true);
  Grab("advert-banner.png");
  // The strip (170 of 1920 reference units, 85 pixels here) at the bottom; white above it.
  Px strip = At(20, h - 40);
  EXPECT_LT(strip.r, 60);
  EXPECT_GT(strip.b, 80);
  Px above = At(20, h - 120);
  EXPECT_GT(above.r + above.g + above.b, 700);

  bool done = false;
  AdvertPlacard* placard =
      AdvertPlacard::Open("Rewarded advert", "LocalNetwork", "Reward in", 3, false, 0, {[&] { done = true; }, {}, {}});
  Grab("advert-placard.png");
  // Dark backdrop at the corner, the orange card in the middle.
  Px corner = At(10, 300);
  EXPECT_LT(corner.r + corner.g + corner.b, 80);
  Px card = At(w / 2, h / 2 + 60);
  EXPECT_GT(card.r, 200);
  EXPECT_GT(card.g, 100);
  EXPECT_LT(card.b, 80);
  EXPECT_FALSE(placard->IsComplete());
  for (int i = 0; i < 200 && !done; ++i) eng().Frame(1.0f / 60);
  EXPECT_TRUE(done);
  Grab("advert-placard-done.png");
  // The close button shows once the countdown has ended: white in the top-right corner.
  Px close = At(w - 70, 20);
  EXPECT_GT(close.r + close.g + close.b, 700);
}

}  // namespace
