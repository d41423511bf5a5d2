/*
 * Drives a real ScrollRect with synthetic pointer and wheel events and checks where the scrolled
 * column ends up. Each test starts from a view spanning 560 to 1360 in screen y, with the column's
 * top on the view's top. Events are queued by Push and take effect when Frame runs, so every
 * gesture alternates the two. Swipe performs a whole gesture, Settle then waits out inertia and
 * spring-back, and the corner helpers compare the edges of column and view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::InputEvent;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

// A 600x800 view in the screen centre scrolling a 3000-high column vertically.
class ScrollRectTest : public uitest::UiFixture {
 protected:
  ScrollRect* scroll = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;

  // The content hangs from the view's top edge by its anchors and pivot, so its anchored y is the
  // scrolled distance: 0 at the top and 3000 - 800 = 2200 at the bottom. The last Frame lets the
  // hierarchy update before a test reads it.
  void SetUp() override {
    UiFixture::SetUp();
    engine::Image* bg = Panel("View", nullptr, {}, {600, 800});
    view = bg->rectTransform();
    view->gameObject().AddComponent<engine::RectMask2D>();
    content = Box("Content", view, {}, {0, 3000});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Frame();
  }
  float ContentTop() const { return content->GetWorldCorners()[1].y; }
  float ContentBottom() const { return content->GetWorldCorners()[0].y; }
  float ViewTop() const { return view->GetWorldCorners()[1].y; }
  float ViewBottom() const { return view->GetWorldCorners()[0].y; }
  // A fast drag: down at `from`, moved by `dy` over `frames` frames, released.
  void Swipe(Vector2 from, float dy, int frames) {
    // The pointer is brought to the spot before it is pressed there.
    Push(InputEvent::Type::PointerMove, from);
    Push(InputEvent::Type::PointerDown, from);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Push(InputEvent::Type::PointerMove, {from.x, from.y + dy * i / frames});
      Frame();
    }
    Push(InputEvent::Type::PointerUp, {from.x, from.y + dy});
    Frame();
  }
  // Frames until the content stops moving (bounded).
  int Settle() {
    int n = 0, still = 0;
    while (n < 1200 && still < 3) {
      float before = content->anchoredPosition().y;
      Frame();
      ++n;
      // Velocity is tested as well as position, because a slow glide can move less than the
      // tolerance in one frame.
      bool moving = std::fabs(content->anchoredPosition().y - before) > 1e-4f || scroll->velocity() != Vector2{};
      still = moving ? 0 : still + 1;
    }
    return n;
  }
};

TEST_F(ScrollRectTest, SwipeGlidesOnThenStopsInsideBounds) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);  // top
  Swipe({540, 800}, 400, 4);
  float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  Frame(5);
  EXPECT_GT(content->anchoredPosition().y, released);  // inertia carries it on
  int frames = Settle();
  // A count below the bound shows that the content came to rest by itself and the loop didn't just
  // run out.
  EXPECT_LT(frames, 1200);
  float n = scroll->verticalNormalizedPosition();
  EXPECT_GE(n, 0);
  EXPECT_LE(n, 1);
  // The column must still cover the view: its top at or above the view's top, its bottom at or
  // below the view's bottom.
  EXPECT_GE(ContentTop(), ViewTop() - 1e-3);
  EXPECT_LE(ContentBottom(), ViewBottom() + 1e-3);
}

TEST_F(ScrollRectTest, OverscrollSpringsBackToTheEdge) {
  // Pull the top of the content down into the view: it follows with resistance, then springs back.
  Swipe({540, 1000}, -300, 3);
  Settle();
  EXPECT_NEAR(ContentTop(), ViewTop(), 0.01);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);

  // A hard fling past the bottom ends exactly at the bottom edge.
  Swipe({540, 600}, 700, 2);
  Swipe({540, 600}, 700, 2);
  Swipe({540, 600}, 700, 2);
  Swipe({540, 600}, 700, 2);
  Settle();
  EXPECT_NEAR(ContentBottom(), ViewBottom(), 0.01);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, NormalizedPositionIsClamped) {
  int changes = 0;
  scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
  scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
  EXPECT_NEAR(ContentBottom(), ViewBottom(), 1e-3);
  scroll->SetNormalizedPosition({0, 7});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
  EXPECT_NEAR(ContentTop(), ViewTop(), 1e-3);
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Halfway is half of the scroll range, 1100, not half of the content height.
  EXPECT_NEAR(content->anchoredPosition().y, (3000 - 800) / 2.0f, 1e-2);
  Frame();
  EXPECT_GE(changes, 1);
  // Over-stretched by hand: the reading stays within 0..1.
  content->SetAnchoredPosition({0, -500});
  // Compared exactly, since a clamped reading is 1 or 0 and not merely close to it.
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
  content->SetAnchoredPosition({0, 5000});
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->StopMovement();
  EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollRectTest, DragStartedOnAButtonScrollsWithoutClicking) {
  int clicks = 0;
  engine::Image* img = Panel("Row", content, {0, -200}, {500, 150});
  // Anchoring to the column's top makes the -200 count from there. From the column's centre the
  // row would lie far below the view and couldn't be pressed.
  img->rectTransform()->SetAnchorMin({0.5f, 1});
  img->rectTransform()->SetAnchorMax({0.5f, 1});
  img->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  Frame();
  Vector2 row = engine::RectTransformUtility::ScreenPointOf(*img->rectTransform());
  Swipe(row, 200, 4);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(content->anchoredPosition().y, 100);
  Settle();
  // A tap without movement still clicks.
  scroll->SetVerticalNormalizedPosition(1);
  Frame();
  // The row has moved with the content since the first reading, so its screen point is taken
  // again.
  row = engine::RectTransformUtility::ScreenPointOf(*img->rectTransform());
  Swipe(row, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, WheelOverAButtonScrollsByStepsAndStopsAtTheEnd) {
  engine::Image* img = Panel("Row", content, {0, -200}, {500, 150});
  img->rectTransform()->SetAnchorMin({0.5f, 1});
  img->rectTransform()->SetAnchorMax({0.5f, 1});
  img->gameObject().AddComponent<engine::Button>();
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Frame();
  const Vector2 at = engine::RectTransformUtility::ScreenPointOf(*img->rectTransform());
  auto wheel = [&](float steps) {
    // The fixture's Push fills in only type and position, so the event carrying a wheel amount is
    // built here.
    InputEvent e{InputEvent::Type::Scroll, at};
    e.scroll = steps;
    engine.input().Push(e);
    Frame();
  };
  Push(InputEvent::Type::PointerMove, at);
  wheel(-1);  // towards the player: the column moves up
  EXPECT_NEAR(content->anchoredPosition().y, scroll->scrollSensitivity, 1e-3f);
  wheel(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  wheel(1);  // already at the top
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  wheel(-100);
  EXPECT_NEAR(ContentBottom(), ViewBottom(), 1e-2f);
}

TEST_F(ScrollRectTest, ClampedMovementNeverLeavesBounds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Push(InputEvent::Type::PointerMove, {540, 900});
  Push(InputEvent::Type::PointerDown, {540, 900});
  Frame();
  Push(InputEvent::Type::PointerMove, {540, 600});  // pulls the top edge down
  Frame();
  // Checked while the pointer is still down: clamping holds during the drag itself, not only after
  // the release.
  EXPECT_NEAR(ContentTop(), ViewTop(), 1e-3);
  Push(InputEvent::Type::PointerUp, {540, 600});
  Frame();
  Settle();
  EXPECT_NEAR(ContentTop(), ViewTop(), 1e-3);
}

}  // namespace
