// Interface components: the cool-down button, the press animation, tween presets, the Bezier grid
// and the event relay.
#include "UiGameFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/ui/AnimateTransform.h"
#include "src/ui/BezierGridLayout.h"
#include "src/ui/BtnAnimation.h"
#include "src/ui/CustomButton.h"
#include "src/ui/EventData.h"

namespace uitest {
namespace {

using engine::Vector2;
using engine::Vector3;
using Tobrel::Demo::BtnAnimation;
using Tobrel::Scripts::Gameplay::GUI::CustomButton;

// Gives each test an empty canvas. Element adds an Image to what it creates, because a tap needs a
// graphic to hit.
class ComponentsTest : public SessionTest {
 protected:
  engine::Canvas* hud = nullptr;
  void SetUp() override {
    SessionTest::SetUp();
    hud = engine::CreateCanvas("Hud");
  }
  engine::GameObject* Element(const char* name, Vector2 size = {300, 200}) {
    engine::GameObject* go = engine::CreateUiObject(name, &hud->transform());
    engine::AsRect(go->transform())->SetSizeDelta(size);
    go->AddComponent<engine::Image>();
    return go;
  }
  // Runs a single frame after the click, so two calls in a row count as a quick double tap.
  void Tap(const char* path) {
    ASSERT_TRUE(engine::Click(path));
    host->RunFrames(1);
  }
};

TEST_F(ComponentsTest, CustomButtonSwallowsTapsDuringItsCooldown) {
  int clicks = 0;
  auto* button = Element("Btn")->AddComponent<CustomButton>();
  button->onClick.AddListener([&] { ++clicks; });
  host->RunFrames(1);
  Tap("Hud/Btn");
  Tap("Hud/Btn");
  // The second tap came one frame after the first, within the cool-down, and is dropped rather
  // than kept for later.
  EXPECT_EQ(clicks, 1);
  RunSeconds(0.8f);
  Tap("Hud/Btn");
  EXPECT_EQ(clicks, 2);

  // The cool-down runs on game time: at time scale 0 it never ends.
  engine::Time::SetTimeScale(0);
  RunSeconds(1.0f);
  Tap("Hud/Btn");
  RunSeconds(2.0f);
  Tap("Hud/Btn");
  EXPECT_EQ(clicks, 2);
  // The cool-down begun by the third tap is still pending here. It needs game time to pass before
  // the last tap can count.
  engine::Time::SetTimeScale(1);
  RunSeconds(1.0f);
  Tap("Hud/Btn");
  EXPECT_EQ(clicks, 3);
}

TEST_F(ComponentsTest, BtnAnimationTappedTwiceQuicklyAnimatesAndFiresOnce) {
  engine::GameObject* go = Element("Anim");
  go->AddComponent<engine::Button>();
  auto* anim = go->AddComponent<BtnAnimation>();
  int fired = 0;
  anim->Events.AddListener([&] { ++fired; });
  host->RunFrames(1);
  Tap("Hud/Anim");
  // The animation is under way after one frame, and this is the state in which the next tap is
  // refused.
  EXPECT_TRUE(engine::Tweens::IsTweening(&go->transform()));
  Tap("Hud/Anim");
  EXPECT_EQ(fired, 1);
  RunSeconds(0.3f);
  // After the press the scale must be exactly 1 again; a remainder would add up over many taps.
  EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
  Tap("Hud/Anim");
  EXPECT_EQ(fired, 2);

  // A switched-off button and a running interface animation both stop it.
  RunSeconds(0.3f);
  // The previous animation has run out by now, so the refusal comes from this setting and not from
  // a tween in progress.
  go->GetComponent<engine::Button>()->interactable = false;
  Tap("Hud/Anim");
  go->GetComponent<engine::Button>()->interactable = true;
  Tobrel::ProcessConfig::IsAnimationPlaying = true;
  Tap("Hud/Anim");
  EXPECT_EQ(fired, 2);
  // The playing flag is still set, so this tap gets through only because the conditions are
  // skipped.
  anim->IgnoreConditions = true;
  Tap("Hud/Anim");
  EXPECT_EQ(fired, 3);
}

TEST_F(ComponentsTest, AnimateTransformPlaysNonZeroPresetsWhenEnabled) {
  engine::GameObject* go = Element("Preset");
  // Kept inactive while the presets are filled in, since they are played at the moment the object
  // is enabled.
  go->SetActive(false);
  auto* preset = go->AddComponent<ui::AnimateTransform>();
  preset->scale.startValue = {0, 0, 1};
  preset->scale.targetValue = {2, 2, 1};
  preset->scale.duration = 1;
  preset->sizeDelta.startValue = {10, 10, 0};
  preset->sizeDelta.targetValue = {110, 60, 0};
  preset->sizeDelta.duration = 0.5f;
  auto* rect = engine::AsRect(go->transform());
  rect->SetAnchoredPosition({5, 7});
  go->SetActive(true);
  // The start values are in place as soon as the object is enabled, before a frame has run.
  EXPECT_EQ(rect->localScale(), Vector3(0, 0, 1));
  EXPECT_EQ(rect->sizeDelta(), Vector2(10, 10));
  RunSeconds(0.5f);
  // Half of the one-second run from 0 to 2 gives 1. The tolerance of 0.1 allows for 0.05 seconds
  // of frame timing. The size preset lasts only half a second and is about done here.
  EXPECT_NEAR(rect->localScale().x, 1.0f, 0.1f);  // linear by default
  RunSeconds(0.6f);
  EXPECT_EQ(rect->localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(rect->sizeDelta(), Vector2(110, 60));
  EXPECT_EQ(rect->anchoredPosition(), Vector2(5, 7)) << "a zero target is not played";

  // A looping tween never ends by itself, so the check below proves that disabling the object
  // stops it.
  preset->scale.loop = true;
  go->SetActive(false);
  go->SetActive(true);
  RunSeconds(0.2f);
  go->SetActive(false);
  EXPECT_FALSE(engine::Tweens::IsTweening(rect));
}

// Checks both modes of the layout: on the curve with four control points, and as an ordinary grid
// with any other count tried here, namely three.
TEST_F(ComponentsTest, BezierGridPlacesCellsOnTheCurveWithFourPointsOnly) {
  engine::GameObject* group = engine::CreateUiObject("Grid", &hud->transform());
  engine::AsRect(group->transform())->SetSizeDelta({1000, 400});
  auto* grid = group->AddComponent<ui::BezierGridLayout>();
  grid->cellSize = {100, 100};
  grid->padding.left = 100;
  grid->padding.right = 100;
  grid->childAlignment = engine::TextAnchor::MiddleCenter;
  engine::GameObject* cell = engine::CreateUiObject("Cell", &group->transform());
  grid->controlPoints = {{0, 0, 0}, {100, 200, 0}, {300, 200, 0}, {400, 0, 0}};
  host->RunFrames(2);
  // One centred cell: t = left / W + 0.5 with W = 1000 - 200.
  float t = 100.0f / 800.0f + 0.5f;
  // 100 / 800 + 0.5 is 0.625. The paddings of 100 on each side are taken from the width of 1000
  // before dividing.
  EXPECT_FLOAT_EQ(grid->CellParameter(0, 1), t);
  // The curve point comes from the layout's own Evaluate, so this part checks that the cell is put
  // there, not the curve formula.
  Vector3 expected = ui::BezierGridLayout::Evaluate(grid->controlPoints, t);
  Vector3 at = cell->transform().localPosition();
  EXPECT_NEAR(at.x, expected.x, 1e-3f);
  EXPECT_NEAR(at.y, expected.y, 1e-3f);
  // Turned along the curve: past the middle the curve goes down.
  EXPECT_LT((cell->transform().localRotation() * Vector3::right()).y, 0.0f);

  // With three points the grid's own placement stands.
  grid->controlPoints.pop_back();
  // The curve's position and turn are wiped, so what is found afterwards was set by the new layout
  // pass or left alone by it.
  cell->transform().SetLocalPosition({0, 0, 0});
  cell->transform().SetLocalRotation(engine::Quaternion::identity());
  // An ordinary grid with the same size, cells, padding and alignment supplies the expected
  // placement, which saves working it out by hand.
  engine::GameObject* plainGroup = engine::CreateUiObject("Plain", &hud->transform());
  engine::AsRect(plainGroup->transform())->SetSizeDelta({1000, 400});
  auto* plain = plainGroup->AddComponent<engine::GridLayoutGroup>();
  plain->cellSize = grid->cellSize;
  plain->padding = grid->padding;
  plain->childAlignment = grid->childAlignment;
  engine::GameObject* plainCell = engine::CreateUiObject("Cell", &plainGroup->transform());
  // Removing a point from the vector tells the layout nothing, so a new pass is requested.
  grid->SetDirty();
  host->RunFrames(2);
  Vector3 a = cell->transform().localPosition(), b = plainCell->transform().localPosition();
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_EQ(cell->transform().localRotation(), engine::Quaternion::identity());
}

TEST_F(ComponentsTest, EventDataInvokesByIndex) {
  auto* relay = Element("Relay")->AddComponent<EventData>();
  std::vector<int> calls;
  // The slots must exist before listeners can be added to them by index.
  relay->events.resize(2);
  relay->events[0].AddListener([&] { calls.push_back(0); });
  relay->events[1].AddListener([&] { calls.push_back(1); });
  relay->InvokeEvents(1);
  // With two slots, 5 is past the end and -1 is before the start. Both are ignored and leave the
  // list of calls as it was.
  relay->InvokeEvents(5);
  relay->InvokeEvents(-1);
  EXPECT_EQ(calls, std::vector<int>{1});
}

}  // namespace
}  // namespace uitest
