/*
 * Checks the arithmetic from anchors, pivot, anchored position and size delta to world rectangles,
 * and back. One table-driven test covers the basic placements; the others change a parent, a size
 * or the screen and read the result. Frame runs first so that the canvas has its screen size, and
 * later changes to a rectangle are read back without another Frame.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  // Expected world rectangle in screen pixels (canvas 1080x1920, scale 1, parent = whole canvas).
  float x, y, w, h;
};

class RectTransformTest : public uitest::UiFixture {};

// TEST_P needs a fixture that carries a parameter, so the table has its own class beside the plain
// one for TEST_F.
class RectLayout : public uitest::UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectLayout, PlacesRectangleInParent) {
  const AnchorCase& c = GetParam();
  Frame();  // the canvas takes the screen size
  RectTransform* rt = Box("r", nullptr, {}, {});
  rt->SetAnchorMin(c.anchorMin);
  rt->SetAnchorMax(c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetAnchoredPosition(c.anchored);
  rt->SetSizeDelta(c.sizeDelta);
  // Corner 0 is the bottom-left and corner 2 the top-right, with y running up, so their difference
  // is the size.
  auto corners = rt->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, c.x, 1e-3) << c.name;
  EXPECT_NEAR(corners[0].y, c.y, 1e-3) << c.name;
  EXPECT_NEAR(corners[2].x - corners[0].x, c.w, 1e-3) << c.name;
  EXPECT_NEAR(corners[2].y - corners[0].y, c.h, 1e-3) << c.name;
  EXPECT_NEAR(rt->rect().width, c.w, 1e-3) << c.name;
}

// Size is the anchor span times the parent's size plus sizeDelta, and the pivot sits at the anchor
// point plus the anchored position. "stretch inset": 1080 - 100 = 980 wide, centred on 540, so x =
// 50. "top bar": the top edge is at 1920 - 10 = 1910 and the height 150, so y = 1760. "pivot off
// centre": x = 540 - 0.25 * 400 = 440.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        AnchorCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 490, 935, 100, 50},
        AnchorCase{"centre offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, 500, 915, 100, 50},
        AnchorCase{"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50}, 30, 40, 100, 50},
        AnchorCase{"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, 880, 1820, 200, 100},
        AnchorCase{"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, 1080, 1920},
        AnchorCase{"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, 50, 100, 980, 1720},
        AnchorCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 150}, 0, 1760, 1080, 150},
        AnchorCase{"pivot off centre", {0.5f, 0}, {0.5f, 0}, {0.25f, 0}, {0, 0}, {400, 80}, 440, 0, 400, 80}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may hold only letters, digits and underscores, so "centre offset" becomes
      // "centre_offset". The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(RectTransformTest, OffsetsAndSizeWithAnchorsAgree) {
  Frame();
  RectTransform* rt = Box("r", nullptr, {}, {});
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // Each offset is measured from its own anchor corner, so the inset is positive at the bottom
  // left and negative at the top right. Together they take 20 + 40 = 60 from the width and 30 + 50
  // = 80 from the height.
  rt->SetOffsetMin({20, 30});
  rt->SetOffsetMax({-40, -50});
  EXPECT_NEAR(rt->rect().width, 1080 - 60, 1e-3);
  EXPECT_NEAR(rt->rect().height, 1920 - 80, 1e-3);
  EXPECT_NEAR(rt->GetWorldCorners()[0].x, 20, 1e-3);
  EXPECT_NEAR(rt->GetWorldCorners()[2].y, 1920 - 50, 1e-3);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(rt->rect().width, 500, 1e-3);
  // The anchors still span the full 1080, so a width of 500 has to be stored as a delta of -580.
  EXPECT_NEAR(rt->sizeDelta().x, 500 - 1080, 1e-3);
}

TEST_F(RectTransformTest, ChildFollowsParentResizeAndPositionWritesMoveAnchoredPosition) {
  Frame();
  RectTransform* parent = Box("p", nullptr, {}, {400, 400});
  RectTransform* child = Box("c", parent, {}, {0, 0});
  child->SetAnchorMin({1, 1});
  child->SetAnchorMax({1, 1});
  // The child hangs on the parent's top-right corner: the parent's centre at 540 plus half its
  // width of 400.
  EXPECT_NEAR(child->position().x, 540 + 200, 1e-3);
  parent->SetSizeDelta({600, 400});
  EXPECT_NEAR(child->position().x, 540 + 300, 1e-3);  // the top-right anchor moved with the edge

  child->SetPosition({100, 100, 0});
  Vector2 ap = child->anchoredPosition();
  // The anchor corner is now at (840, 1160), so the world point (100, 100) reads as (-740, -1060)
  // from there.
  EXPECT_NEAR(ap.x, 100 - 840, 1e-3);
  EXPECT_NEAR(ap.y, 100 - (960 + 200), 1e-3);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredLayoutUnlessWorldPositionStays) {
  Frame();
  RectTransform* a = Box("a", nullptr, {-300, 0}, {200, 200});
  RectTransform* b = Box("b", nullptr, {300, 0}, {200, 200});
  RectTransform* c = Box("c", a, {10, 0}, {50, 50});
  // With false the anchored position is kept and the world position follows the new parent.
  c->SetParent(b, false);
  EXPECT_EQ(c->anchoredPosition(), (Vector2{10, 0}));
  EXPECT_NEAR(c->position().x, 540 + 300 + 10, 1e-3);
  c->SetParent(a, true);
  EXPECT_NEAR(c->position().x, 540 + 300 + 10, 1e-3);
  // With true the world x stays at 850; the centre of a is at 540 - 300 = 240, which leaves 610.
  EXPECT_NEAR(c->anchoredPosition().x, 610, 1e-3);
}

TEST_F(RectTransformTest, CanvasScalesWithScreenAndConvertsPoints) {
  ui.SetScreenSize({540, 960});
  Frame();
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5);
  RectTransform* rt = Box("r", nullptr, {100, 0}, {200, 100});
  // Half-size screen: the element's centre is half as far from the screen centre.
  Vector2 s = engine::RectTransformUtility::ScreenPointOf(*rt);
  // The 100 canvas units become 50 pixels at scale 0.5, so the centre is at x = 320.
  EXPECT_NEAR(s.x, 270 + 50, 1e-3);
  EXPECT_NEAR(s.y, 480, 1e-3);
  Vector2 local;
  // Going back divides by the scale: 25 and 10 pixels from the centre are 50 and 20 local units.
  ASSERT_TRUE(
      engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {320 + 25, 480 + 10}, nullptr, local));
  EXPECT_NEAR(local.x, 50, 1e-3);
  EXPECT_NEAR(local.y, 20, 1e-3);
  // Half the width is 100 units or 50 pixels, so 49 lies just inside the right edge and 51 just
  // outside.
  EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, {320 + 49, 480}, nullptr));
  EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, {320 + 51, 480}, nullptr));

  // Match width (0) on a wide screen follows the width only.
  canvas->matchWidthOrHeight = 0;
  ui.SetScreenSize({2160, 1920});
  Frame();
  // The width gives 2160 / 1080 = 2, while the height alone would give 1920 / 1920 = 1.
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5);
  EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080, 1e-3);
}

}  // namespace
