// Fine aim: the strip turns the cue by its content's travel (2 degrees per 100 units, 1 before the
// tutorial is complete) and follows the cue otherwise; the swipe's eight directions; the ring.
#include <cmath>
#include <string>

#include "cue_world.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiQuery.h"
#include "src/levelgame/table/Kelvra_Rotator.h"
#include "src/levelgame/table/Kelvra_SliderSequence.h"
#include "src/levelgame/table/OnSwipe.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/ui/UI_MagneticInfiniteScroll.h"

namespace cue_test {
namespace {

// Brings a z angle into 0..360. fmod keeps the sign of its input, so -370 becomes -10 and then
// 350.
float Angle(const engine::Transform& t) {
  float z = std::fmod(t.rotation().eulerAngles().z, 360.0f);
  return z < 0 ? z + 360 : z;
}

// Adds the event system and the aiming strip to the table world. The object ball stands off the
// centre line, at (0.6, 1) seen from a cue ball at (0, -2), so the cue starts about 11 degrees off
// the vertical.
class Strip : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    engine::CreateEventSystem();
    AddCueBall({0, -2});
    object = AddBall({0.6f, 1});
    strip = Kelvra_SliderSequence::Build();
    Ready(object->transform().position());
  }
  void Tutorial(bool done) {
    // Changes the record that the base set-up created, so a test can switch the strip's rate in
    // the middle of a run.
    engine::FindObjectOfType<Tobrel::UserDataHandle>()->UserData.CurrentData.IsTutorialComplete = done;
  }
  // The strip's centre on the screen, in pixels.
  Vector2 StripCentre() const {
    return engine::ScreenCenterOf(static_cast<engine::RectTransform&>(strip->transform()));
  }
  // Drags the strip's content down by `units` canvas units (and lets go); the cue's turn meanwhile.
  float DragStrip(float units, bool letGo = true) {
    // The pointer works in pixels and the strip in canvas units, so the travel is multiplied by
    // the canvas scale: at a scale of 2, 100 units are 200 pixels.
    float scale = strip->sliderCanvas->scaleFactor();
    Vector2 from = StripCentre();
    Vector2 to{from.x, from.y - units * scale};
    float before = Angle(cue->_CueHandle->transform());
    host->PointerDown(from);
    host->RunFrames(1);
    for (int i = 1; i <= 8; ++i) {
      host->PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 8.0f));
      host->RunFrames(1);
    }
    host->RunFrames(2);
    // The turn is read before the finger lifts, so nothing done on release is counted. It is a
    // plain difference: the cue must not pass 0 during the drag, as going from 1 to 359 would read
    // as 358 and not -2.
    float turned = Angle(cue->_CueHandle->transform()) - before;
    if (letGo) {
      host->PointerUp(to);
      host->RunFrames(2);
    }
    return turned;
  }
  Kelvra_PositionHandle* object = nullptr;
  Kelvra_SliderSequence* strip = nullptr;
};

TEST_F(Strip, HundredUnitsTurnTheCueTwoDegreesAndOneBeforeTheTutorial) {
  float start = strip->content->anchoredPosition().y;
  // Content moved by -100 units turns the cue by -2 degrees, so the sign of the turn follows the
  // content. The finger stays down so that the drag flags can be checked.
  EXPECT_NEAR(DragStrip(100, false), -2.0f, 0.02f);
  EXPECT_TRUE(strip->IsMouseDrag);
  EXPECT_NEAR(strip->content->anchoredPosition().y - start, -100, 0.5f);
  EXPECT_TRUE(cue->IsRotatorOn);
  // Releasing at the pointer's current position adds no travel to the drag.
  host->PointerUp(host->engine().input().PointerPosition());
  host->RunFrames(2);
  EXPECT_FALSE(strip->IsMouseDrag);
  EXPECT_FALSE(cue->IsRotatorOn);

  Tutorial(false);
  host->RunFrames(2);
  EXPECT_NEAR(DragStrip(100), -1.0f, 0.02f);
  // The opposite drag, twice as long, gives twice the turn with the other sign: 200 units at 1
  // degree per 100.
  EXPECT_NEAR(DragStrip(-200), 2.0f, 0.02f);
}

TEST_F(Strip, TheContentFollowsACueTurnedOtherwise) {
  // The handle is turned directly, with no drag. The content then has to settle at 10 units per
  // degree, 37 * 10 = 370, which is a different scale from the 50 units per degree of a drag.
  cue->_CueHandle->transform().SetRotation(engine::Quaternion::Euler(0, 0, 37));
  host->RunFrames(60);
  EXPECT_NEAR(strip->content->anchoredPosition().y, 370, 0.5f);
  // The list keeps items round the pivot wherever the content stands.
  for (int i = 0; i < strip->content->childCount(); ++i) {
    auto* item = static_cast<engine::RectTransform*>(strip->content->GetChild(i));
    float shown = strip->content->anchoredPosition().y + item->anchoredPosition().y;
    // An item may stand at most half the list's length from the pivot: ten items spaced 100 apart
    // would give 500, plus half a unit of tolerance.
    EXPECT_LE(std::fabs(shown), strip->InfiniteScroll->itemSpacing * strip->content->childCount() / 2 + 0.5f);
  }
  EXPECT_EQ(strip->InfiniteScroll->_useMagnetic, false);
}

TEST_F(Strip, NoTurnWhileTheSpinSelectorIsOpen) {
  cue->_isspinsaw = true;
  EXPECT_NEAR(DragStrip(100), 0, 1e-3f);
  EXPECT_FALSE(strip->IsMouseDrag);
}

struct SwipeCase {
  Vector2 swipe;
  Swipe expected;
};

class SwipeTable : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTable, ClassifiesTheDrag) {
  // The 5 is the length a drag must reach: (4, 0) gives None, even though Left is passed as the
  // last argument.
  EXPECT_EQ(OnSwipe::Classify(GetParam().swipe, 5, Swipe::Left), GetParam().expected);
}

// The last rows close in on the borders between directions. (50, 86.6) leans 30 degrees from the
// vertical and is already UpRight, while (40, 91.7) leans about 24 and is still Up.
INSTANTIATE_TEST_SUITE_P(EightDirections, SwipeTable,
                         ::testing::Values(SwipeCase{{0, 20}, Swipe::Up}, SwipeCase{{0, -20}, Swipe::Down},
                                           SwipeCase{{-20, 0}, Swipe::Left}, SwipeCase{{20, 0}, Swipe::Right},
                                           SwipeCase{{-14, 14}, Swipe::UpLeft}, SwipeCase{{14, 14}, Swipe::UpRight},
                                           SwipeCase{{-14, -14}, Swipe::DownLeft},
                                           SwipeCase{{14, -14}, Swipe::DownRight}, SwipeCase{{4, 0}, Swipe::None},
                                           SwipeCase{{50, 86.6f}, Swipe::UpRight}, SwipeCase{{40, 91.7f}, Swipe::Up},
                                           SwipeCase{{-86.6f, -50}, Swipe::DownLeft}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) {
                           // googletest wants unique names made of letters, digits and
                           // underscores. The index keeps rows with the same expected direction
                           // apart.
                           return "Case" + std::to_string(info.index) + "Gives" +
                                  std::to_string(static_cast<int>(info.param.expected));
                         });

TEST_F(Strip, TheSwipeFollowsTheFingerFromItsPress) {
  auto* swipe = GameObject::Create("OnSwipe")->AddComponent<OnSwipe>();
  host->RunFrames(1);
  Vector2 from{200, 300};
  host->PointerDown(from);
  host->RunFrames(1);
  host->PointerMove({from.x - 30, from.y + 30});
  host->RunFrames(1);
  EXPECT_EQ(swipe->CurrentSwipe(), Swipe::UpLeft);
  EXPECT_EQ(ShotHooks::CurrentSwipe(), static_cast<int>(Swipe::UpLeft));
  // The swipe is measured from the press and not from the last point. From the press this is (2,
  // 0), too short, so None; from the last point it would be (32, -30), a DownRight.
  host->PointerMove({from.x + 2, from.y});
  host->RunFrames(1);
  EXPECT_EQ(swipe->CurrentSwipe(), Swipe::None);
  host->PointerUp({from.x + 2, from.y});
  host->RunFrames(1);
}

TEST_F(Strip, TheRingFollowsTheFingerOnlyOnItsTouchArea) {
  auto* ring = cue->_CueRotator->AddComponent<Kelvra_Rotator>();
  host->RunFrames(2);
  Vector3 c = cue->transform().position();
  // Pressed outside the area: the ring takes the cue's angle at the press and does not turn.
  Vector2 from = Screen({c.x - 2.5f, c.y, kZ}), to = Screen({c.x - 1.5f, c.y + 2, kZ});
  host->PointerDown(from);
  host->RunFrames(1);
  // The angle is read one frame after the press, once the ring has taken over the cue's angle, so
  // that step is not mistaken for a turn.
  float atPress = Angle(ring->transform());
  for (int i = 1; i <= 10; ++i) {
    host->PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 10.0f));
    host->RunFrames(1);
  }
  // remainder brings the difference into -180..180, so 359.995 against 0.002 counts as a tiny gap
  // and not as a full turn.
  EXPECT_NEAR(std::remainder(Angle(ring->transform()) - atPress, 360.0f), 0, 1e-2f);
  host->PointerUp(to);
  host->RunFrames(2);
  // Pressed on the ring and carried a quarter turn round the ball: the ring turns that way.
  float before = Angle(cue->_CueHandle->transform());
  host->PointerDown(Screen({c.x + 0.7f, c.y, kZ}));
  host->RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 9 degrees carry the finger along a circle of radius 0.7 round the ball, from
    // its right side to straight above it.
    float a = 0.5f * 3.14159265f * static_cast<float>(i) / 10.0f;
    host->PointerMove(Screen({c.x + 0.7f * std::cos(a), c.y + 0.7f * std::sin(a), kZ}));
    host->RunFrames(1);
  }
  host->RunFrames(30);
  float turned = std::remainder(Angle(ring->transform()) - before, 360.0f);
  EXPECT_NEAR(turned, 90, 5);
  host->PointerUp(host->engine().input().PointerPosition());
  host->RunFrames(1);
}

}  // namespace
}  // namespace cue_test
