// The aiming controls of the shipped level scene, with the pointer: the spin button opens the
// selector, a drag on it sets the spin that the next strike takes, and the fine-aim strip turns
// the cue.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FlowWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_SliderSequence.h"
#include "src/levelgame/table/Kelvra_SpinHandle.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class AimControls : public ::testing::Test {
 protected:
  // Waits until the level is configured, input is on and the cue's controller may show, for at
  // most 1500 frames. A failed wait is fatal here, so the test body is skipped instead of running
  // on a null cue.
  void SetUp() override {
    world = std::make_unique<flowtest::FlowWorld>();
    world->StartGameAt(4);
    world->Load("game");
    ASSERT_TRUE(world->RunUntil(
        [] {
          auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
          auto* cue = Kelvra_CueController::Instance();
          return level && level->is_game_configure && InputController::CanInput && cue && cue->_iscanshowcontroller;
        },
        1500));
    world->RunSeconds(1.0f);
    cue = Kelvra_CueController::Instance();
  }
  Vector2 Screen(Vector3 w) const {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // fmod keeps the sign of its input, so negatives are shifted into 0 to 360: -30 becomes 330.
  float CueAngle() const {
    float z = std::fmod(cue->_CueHandle->transform().rotation().eulerAngles().z, 360.0f);
    return z < 0 ? z + 360 : z;
  }
  std::unique_ptr<flowtest::FlowWorld> world;
  Kelvra_CueController* cue = nullptr;
};

TEST_F(AimControls, TheSpinButtonOpensTheSelectorAndADragSetsTheSpin) {
  ASSERT_TRUE(world->Exists("LevelCanvas/CueSpin"));
  ASSERT_TRUE(world->Tap("LevelCanvas/CueSpin"));
  ASSERT_TRUE(cue->_isspinsaw);
  world->RunSeconds(0.5f);
  auto* spin = Kelvra_SpinHandle::Instance();
  ASSERT_NE(spin, nullptr);
  testsupport::TestHost& host = world->host();
  // The drag runs from the table's origin to one world unit below it, with frames after each
  // pointer event so that press, move and release are handled apart. The release closes the
  // selector and leaves a spin of -0.4, which reaches the strike as 0.08: a fifth of it, with the
  // sign turned.
  host.PointerDown(Screen({0, 0, 0}));
  host.RunFrames(1);
  host.PointerMove(Screen({0, -1, 0}));
  host.RunFrames(3);
  host.PointerUp(Screen({0, -1, 0}));
  host.RunFrames(3);
  EXPECT_FALSE(cue->_isspinsaw);
  EXPECT_NEAR(spin->offsetSpin.y, -0.4f, 1e-3f);
  EXPECT_NEAR(cue->_trickshotposition.z, 0.08f, 1e-4f);
  // The interface takes touches again.
  ASSERT_TRUE(world->Tap("LevelCanvas/CueSpin"));
  EXPECT_TRUE(cue->_isspinsaw);
}

TEST_F(AimControls, TheStripTurnsTheCue) {
  ASSERT_TRUE(world->Exists("SliderCanvas/FineAimStrip"));
  auto* strip = Kelvra_SliderSequence::Instance();
  ASSERT_NE(strip, nullptr);
  auto* rect = static_cast<engine::RectTransform*>(&strip->transform());
  Vector2 from = engine::ScreenCenterOf(*rect);
  float scale = strip->sliderCanvas->scaleFactor();
  // The 150 is in canvas units; the scale factor makes it screen pixels, so the expected turn
  // holds at other resolutions. At a scale of 2 the pointer travels 300 pixels.
  Vector2 to{from.x, from.y + 150 * scale};
  float before = CueAngle();
  testsupport::TestHost& host = world->host();
  host.PointerDown(from);
  host.RunFrames(1);
  for (int i = 1; i <= 8; ++i) {
    host.PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 8.0f));
    host.RunFrames(1);
  }
  EXPECT_TRUE(strip->IsMouseDrag);
  // 150 units turn the cue by 3 degrees, or 0.02 per unit. remainder folds the difference into
  // -180 to 180, so a turn from 359 to 2 reads as 3 and not -357.
  EXPECT_NEAR(std::remainder(CueAngle() - before, 360.0f), 3.0f, 0.05f);
  host.PointerUp(to);
  host.RunFrames(2);
  EXPECT_FALSE(strip->IsMouseDrag);
}

}  // namespace
