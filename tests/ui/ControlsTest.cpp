/*
 * Checks radial image fills, the interactive controls and the interface tweens by driving them as
 * a user would and reading their public state. Input tests queue pointer or key events, or ask for
 * a click, and then run a frame, because events take effect only when a frame handles them. Values
 * set directly, such as a slider's, are checked without a frame. The slider tests share one helper
 * that builds the object tree, and their pointer positions depend on the centre of the screen
 * being at 540, 960.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiTweens.h"

namespace {

using engine::Image;
using engine::Slider;
using engine::Vector2;

TEST(ImageFill, FillAmountClampsAndRadialPolygonFollowsOriginAndDirection) {
  engine::Engine engine{engine::EngineConfig{.headless = true}};
  Image* img = engine::CreateUiObject("I")->AddComponent<Image>();
  img->SetFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(-0.2f);
  EXPECT_EQ(img->fillAmount(), 0);
  img->SetFillAmount(0.3f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);

  using FM = Image::FillMethod;
  // A zero amount gives no points at all, not a lone centre point.
  EXPECT_TRUE(Image::RadialFillPolygon(FM::Radial360, Image::Bottom360, true, 0).empty());
  // Points are in the unit square with y upwards, starting with the pivot: the centre for
  // Radial360, the chosen corner for Radial90. A full turn has 7 points: the centre, the starting
  // edge point, four corners and the starting point again. The fatal size check leaves the lambda
  // before the loop could index past the shorter list.
  auto near = [](const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
    }
  };
  // A quarter from the bottom, clockwise: through the bottom-left corner to the left edge.
  near(Image::RadialFillPolygon(FM::Radial360, Image::Bottom360, true, 0.25f),
       {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}});
  // Counter-clockwise it goes right instead.
  near(Image::RadialFillPolygon(FM::Radial360, Image::Bottom360, false, 0.25f),
       {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}});
  // From the top, half way clockwise: the right half.
  near(Image::RadialFillPolygon(FM::Radial360, Image::Top360, true, 0.5f),
       {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}});
  // Full: all four corners, closed.
  EXPECT_EQ(Image::RadialFillPolygon(FM::Radial360, Image::Left360, true, 1).size(), 7u);
  // Over-full amounts clamp.
  EXPECT_EQ(Image::RadialFillPolygon(FM::Radial360, Image::Left360, true, 3).size(), 7u);
  // A corner fan: half of 90 degrees reaches the opposite corner.
  near(Image::RadialFillPolygon(FM::Radial90, Image::BottomLeft, true, 0.5f), {{0, 0}, {0, 1}, {1, 1}});
}

class ControlsTest : public uitest::UiFixture {
 protected:
  // A 1000x40 slider at the screen centre with a stretched fill and handle area.
  Slider* MakeSlider() {
    // Centred at x = 540 and 1000 wide, the slider spans x from 40 to 1040, which the pointer
    // tests use to work out the expected values.
    engine::RectTransform* root = Panel("Slider", nullptr, {}, {1000, 40})->rectTransform();
    auto* fillArea = Box("Fill Area", root, {}, {0, 0});
    // Anchors stretched from 0 to 1 with a zero size make the area match the slider, so a fill
    // anchor of 0.7 means 70 percent of its width.
    fillArea->SetAnchorMin({0, 0});
    fillArea->SetAnchorMax({1, 1});
    auto* fill = Panel("Fill", fillArea, {}, {0, 0})->rectTransform();
    auto* handleArea = Box("Handle Area", root, {}, {0, 0});
    handleArea->SetAnchorMin({0, 0});
    handleArea->SetAnchorMax({1, 1});
    auto* handle = Panel("Handle", handleArea, {}, {40, 0})->rectTransform();
    Slider* s = root->gameObject().AddComponent<Slider>();
    // Both parts are attached after the component was added, so the slider has to cope with parts
    // that arrive late.
    s->fillRect = fill;
    s->handleRect = handle;
    return s;
  }
};

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnChange) {
  Slider* s = MakeSlider();
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetMaxValue(10);
  s->SetValue(15);
  EXPECT_EQ(s->value(), 10);
  s->SetValue(15);  // unchanged: no call
  s->SetValue(-3);
  EXPECT_EQ(s->value(), 0);
  s->SetWholeNumbers(true);
  s->SetValue(3.4f);
  EXPECT_EQ(s->value(), 3);
  s->SetValue(3.6f);
  EXPECT_EQ(s->value(), 4);
  s->SetValueWithoutNotify(7);
  EXPECT_EQ(s->value(), 7);
  // 15 is clamped and reported as 10, the repeated 15 changes nothing, -3 becomes 0, 3.4 rounds to
  // 3 and 3.6 to 4. Setting 7 without notifying adds no entry, nor does changing the maximum or
  // the whole number mode while the value stays the same.
  EXPECT_EQ(seen, (std::vector<float>{10, 0, 3, 4}));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
  // Fill and handle follow the value.
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.7f);
  EXPECT_FLOAT_EQ(s->handleRect->anchorMin().x, 0.7f);
  // Lowering the maximum pulls the value in.
  s->SetMaxValue(5);
  // 7 no longer fits and is clamped to the new maximum.
  EXPECT_EQ(s->value(), 5);
}

TEST_F(ControlsTest, SliderLaysOutAFillAttachedAfterItWasEnabled) {
  // A fill attached after the slider was enabled, then the value it already has: the bar shows
  // that value (empty), not the fill's full stretch.
  Slider* s = MakeSlider();
  // The full stretch is a visibly wrong start: if setting an unchanged value skipped the layout,
  // the anchor would stay at 1.
  s->fillRect->SetAnchorMax({1, 1});
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetValueWithoutNotify(0);
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.0f);
  s->SetValue(0);
  // Layout and notification are separate: the bar was updated, but listeners hear nothing since
  // the value was 0 all along.
  EXPECT_TRUE(seen.empty());
}

TEST_F(ControlsTest, SliderFollowsPressAndDragUnlessNotInteractable) {
  Slider* s = MakeSlider();
  s->SetMaxValue(100);
  Frame();
  // x = 790 lies 750 units from the left end at 40, so the value is 750 / 1000 * 100 = 75. The
  // later move to 290 gives 25.
  Push(engine::InputEvent::Type::PointerMove, {540 + 250, 960});
  Push(engine::InputEvent::Type::PointerDown, {540 + 250, 960});
  Frame();
  EXPECT_NEAR(s->value(), 75, 1e-3);
  Push(engine::InputEvent::Type::PointerMove, {540 - 250, 960});
  Frame();
  EXPECT_NEAR(s->value(), 25, 1e-3);
  // The pointer is now far outside the slider, but the drag goes on and the value stops at the
  // maximum.
  Push(engine::InputEvent::Type::PointerMove, {5000, 960});
  Frame();
  EXPECT_NEAR(s->value(), 100, 1e-3);
  Push(engine::InputEvent::Type::PointerUp, {5000, 960});
  Frame();
  s->interactable = false;
  // A click in the centre would set 50 if the slider still reacted.
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_NEAR(s->value(), 100, 1e-3);
}

TEST_F(ControlsTest, ButtonShowsItsPressedSpriteWhileHeld) {
  engine::Sprite face{.name = "Face"}, held{.name = "Held"};
  Image* img = Panel("B", nullptr, {}, {200, 100});
  img->sprite = &face;
  auto* button = img->gameObject().AddComponent<engine::Button>();
  button->pressedSprite = &held;
  Frame();
  struct Step {
    engine::InputEvent::Type type;
    const engine::Sprite* shown;
  } steps[] = {{engine::InputEvent::Type::PointerDown, &held}, {engine::InputEvent::Type::PointerUp, &face}};
  // The pointer is placed over the button first, so that the press lands on it.
  Push(engine::InputEvent::Type::PointerMove, {540, 960});
  for (const Step& step : steps) {
    Push(step.type, {540, 960});
    Frame();
    EXPECT_EQ(img->sprite, step.shown);
  }
  // Switched off while held: the face comes back.
  Push(engine::InputEvent::Type::PointerDown, {540, 960});
  Frame();
  EXPECT_EQ(img->sprite, &held);
  button->SetEnabled(false);
  // The face is back as soon as the button is disabled, with no frame in between and without a
  // pointer up.
  EXPECT_EQ(img->sprite, &face);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ControlsTest, ToggleFlipsOnClick) {
  Image* img = Panel("T", nullptr, {}, {100, 100});
  auto* t = img->gameObject().AddComponent<engine::Toggle>();
  Image* check = Panel("Check", img->rectTransform(), {}, {50, 50});
  t->graphic = check;
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  engine::Click("Canvas/T");
  Frame();
  // The first click turns the toggle off, so it starts out on. The check mark is hidden by
  // disabling its image.
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  engine::Click("Canvas/T");
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, InputFieldTakesKeysWhileFocused) {
  Image* img = Panel("Field", nullptr, {}, {400, 60});
  auto* field = img->gameObject().AddComponent<engine::InputField>();
  auto* label = Box("Label", img->rectTransform(), {}, {400, 60})->gameObject().AddComponent<engine::Text>();
  // The label covers the whole field, so it is taken out of hit testing and the click below lands
  // on the field itself.
  label->raycastTarget = false;
  field->textComponent = label;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  // Each key goes down and up and then gets a frame of its own, so keystrokes are handled one at a
  // time and in order.
  auto key = [&](engine::Key k) {
    engine.input().Push({engine::InputEvent::Type::KeyDown, {}, k});
    engine.input().Push({engine::InputEvent::Type::KeyUp, {}, k});
    Frame();
  };
  key(engine::Key::A);  // not focused yet
  engine::Click("Canvas/Field");
  Frame();
  EXPECT_TRUE(field->isFocused());
  key(engine::Key::H);
  key(engine::Key::I);
  key(engine::Key::Alpha7);
  key(engine::Key::Backspace);
  // The A pressed before the click is missing, and the 7 was typed and then erased.
  EXPECT_EQ(field->text(), "hi");
  EXPECT_EQ(label->text, "hi");
  // Return ends the editing: focus is dropped and the listener gets the final text.
  key(engine::Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "hi");
}

TEST_F(ControlsTest, InterfaceTweensMoveFadeAndDieWithTheirTarget) {
  auto* panel = Box("Panel", nullptr, {}, {100, 100});
  auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
  engine::Tweens::DOFade(*group, 0, 0.1f).SetUpdate(true);
  engine::Tweens::DOAnchorPos(*panel, {0, 300}, 0.25f);
  // After 3 frames the fade is caught part way. The 20 that follow are enough to finish both
  // tweens.
  Frame(3);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  Frame(20);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(panel->anchoredPosition(), (Vector2{0, 300}));
  EXPECT_NEAR(panel->position().y, 960 + 300, 1e-3);

  // This tween lasts 1 s, so it is still running when its target is destroyed two lines further
  // on.
  engine::Tweens::DOAnchorPosY(*panel, 0, 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(panel));
  engine::Destroy(&panel->gameObject());
  Frame(2);  // the tween went with its target
}

}  // namespace
