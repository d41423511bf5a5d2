/*
 * Checks where the vertical and grid layout groups place their children and how a size fitter
 * follows its content. Tests build a group under the fixture's canvas, run Frame or force a
 * rebuild, and compare the results with sums of padding, cell or row sizes and spacing. Positions
 * are mostly read through TopLeftIn, so expected values count right and down from the group's
 * top-left corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace {

using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

class LayoutGroupTest : public uitest::UiFixture {
 protected:
  // Top-left corner of a child relative to the group's top-left corner (x right, y down).
  static Vector2 TopLeftIn(const RectTransform& group, const RectTransform& child) {
    // Corner 1 is the top-left one. World y runs up, so the y difference is taken the other way
    // round to make down positive.
    auto g = group.GetWorldCorners()[1];
    auto c = child.GetWorldCorners()[1];
    return {c.x - g.x, g.y - c.y};
  }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  RectTransform* group = Box("List", nullptr, {}, {400, 1000});
  auto* v = group->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom: 10 at each side and 20 above and below.
  v->padding = {10, 10, 20, 20};
  v->spacing = 5;
  // With height neither controlled nor expanded, the children keep their own 100, 200 and 50.
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> kids;
  for (float h : {100.0f, 200.0f, 50.0f}) kids.push_back(Box("Item", group, {}, {30, h}));
  // An inactive child takes neither a slot nor a gap; its height of 999 would upset every sum
  // below if it were counted.
  Box("Hidden", group, {}, {30, 999})->gameObject().SetActive(false);
  Frame();
  // Starts at the top padding and moves by height plus spacing: the rows begin at 20, 125 and 330.
  float y = 20;
  for (RectTransform* k : kids) {
    Vector2 tl = TopLeftIn(*group, *k);
    EXPECT_NEAR(tl.x, 10, 1e-3);
    EXPECT_NEAR(tl.y, y, 1e-3);
    // The group's 400 less the padding of 10 on both sides; the child's own 30 is overridden.
    EXPECT_NEAR(k->rect().width, 380, 1e-3);  // width controlled and expanded
    y += k->rect().height + 5;
  }
  EXPECT_NEAR(v->preferredHeight(), 20 + 100 + 5 + 200 + 5 + 50 + 20, 1e-3);

  // Lower-centre alignment with no flexible space moves the stack to the bottom.
  v->childAlignment = TextAnchor::LowerCenter;
  v->childForceExpandWidth = false;
  v->childControlWidth = false;
  for (RectTransform* k : kids) k->SetSizeDelta({30, k->sizeDelta().y});  // no longer driven: own width
  Frame();
  float total = 100 + 5 + 200 + 5 + 50;
  // The stack is 360 high and ends at the bottom padding, so it starts at 1000 - 20 - 360 = 620.
  EXPECT_NEAR(TopLeftIn(*group, *kids[0]).y, 1000 - 20 - total, 1e-3);
  EXPECT_NEAR(TopLeftIn(*group, *kids[0]).x, (400 - 30) / 2.0f, 1e-3);
}

// The start already contains the left and top padding plus the share of free space that the
// alignment puts before the grid.
struct GridCase {
  const char* name;
  TextAnchor alignment;
  engine::GridLayoutGroup::Corner corner;
  float startX, startY;  // top-left of the grid's first column and row
};

class GridLayout : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCellsInRowsOfTheColumnCount) {
  const GridCase& c = GetParam();
  RectTransform* group = Box("Grid", nullptr, {}, {1000, 800});
  auto* g = group->gameObject().AddComponent<engine::GridLayoutGroup>();
  g->cellSize = {200, 100};
  g->spacing = {10, 20};
  g->padding = {15, 0, 25, 0};
  g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  g->childAlignment = c.alignment;
  g->startCorner = c.corner;
  std::vector<RectTransform*> cells;
  // Five cells in three columns make two rows, the second one not full. Their own size of 1 x 1
  // must give way to cellSize.
  for (int i = 0; i < 5; ++i) cells.push_back(Box("Cell", group, {}, {1, 1}));
  Frame();
  for (int i = 0; i < 5; ++i) {
    int col = i % 3, row = i / 3;
    // Filling from the right mirrors the columns: cell 0 goes to column 2, and cell 3 to column 2
    // of the next row.
    if (c.corner == engine::GridLayoutGroup::Corner::UpperRight) col = 2 - col;
    Vector2 tl = TopLeftIn(*group, *cells[static_cast<size_t>(i)]);
    // One step is cell plus spacing: 200 + 10 = 210 across and 100 + 20 = 120 down.
    EXPECT_NEAR(tl.x, c.startX + col * 210, 1e-3) << c.name << " cell " << i;
    EXPECT_NEAR(tl.y, c.startY + row * 120, 1e-3) << c.name << " cell " << i;
    EXPECT_NEAR(cells[static_cast<size_t>(i)]->rect().width, 200, 1e-3);
  }
}

// The grid with padding needs 15 + 3 * 200 + 2 * 10 = 635 by 25 + 2 * 100 + 20 = 245, which leaves
// 365 and 555 free. Centring puts half of that before the grid, lower right all of it. In the last
// case cell 0 starts at 380 + 2 * 210 = 800 and so ends at the group's right edge of 1000.
INSTANTIATE_TEST_SUITE_P(
    Alignments, GridLayout,
    ::testing::Values(GridCase{"upper_left", TextAnchor::UpperLeft, engine::GridLayoutGroup::Corner::UpperLeft, 15, 25},
                      GridCase{"middle_center", TextAnchor::MiddleCenter, engine::GridLayoutGroup::Corner::UpperLeft,
                               15 + (1000 - 635) / 2.0f, 25 + (800 - 245) / 2.0f},
                      GridCase{"lower_right_from_right", TextAnchor::LowerRight,
                               engine::GridLayoutGroup::Corner::UpperRight, 15 + 365, 25 + 555}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the passes after the grid has placed its cells (the post-layout hook of a subclass).
class HookedGrid : public engine::GridLayoutGroup {
 public:
  int passes = 0;
  Vector2 firstAfterVertical{};
  void SetLayoutHorizontal() override {
    GridLayoutGroup::SetLayoutHorizontal();
    ++passes;
  }
  void SetLayoutVertical() override {
    GridLayoutGroup::SetLayoutVertical();
    ++passes;
    // Read after the base call, when the cells have been placed; the check for an empty list keeps
    // index 0 valid.
    if (!rectChildren().empty()) firstAfterVertical = rectChildren()[0]->anchoredPosition();
  }
};

TEST_F(LayoutGroupTest, SubclassRunsAfterEachPassAndMovedChildStaysUntilGroupChanges) {
  RectTransform* group = Box("Grid", nullptr, {}, {600, 600});
  auto* g = group->gameObject().AddComponent<HookedGrid>();
  RectTransform* a = Box("A", group, {}, {1, 1});
  Box("B", group, {}, {1, 1});
  Frame();
  EXPECT_GT(g->passes, 0);
  EXPECT_EQ(g->firstAfterVertical, a->anchoredPosition());

  // Something (a tween) moves a cell: the next layouts leave it there while nothing else changes.
  Vector2 placed = a->anchoredPosition();
  // Moving a child must not mark the group as changed, or the next frame would undo the tween.
  a->SetAnchoredPosition(placed + Vector2{0, 40});
  Frame(3);
  EXPECT_EQ(a->anchoredPosition(), (placed + Vector2{0, 40}));
  // A new cell changes the group: every cell is placed again.
  Box("C", group, {}, {1, 1});
  Frame();
  EXPECT_EQ(a->anchoredPosition(), placed);
  // A forced rebuild places it again at once.
  a->SetAnchoredPosition(placed + Vector2{7, 7});
  // Works without a Frame and even though nothing in the group has changed.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  EXPECT_EQ(a->anchoredPosition(), placed);
}

TEST_F(LayoutGroupTest, FitterSizesContentToTextRows) {
  // The height of 10 is only a start value; the fitter replaces it.
  RectTransform* content = Box("Content", nullptr, {}, {500, 10});
  auto* v = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->spacing = 10;
  content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<engine::Text*> rows;
  for (const char* t : {"one", "two\nlines", "three"}) {
    auto* text = Box("Row", content, {}, {500, 10})->gameObject().AddComponent<engine::Text>();
    text->text = t;
    rows.push_back(text);
  }
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  // Measured from a one-line row, so the test depends on no particular font height.
  float line = rows[0]->preferredHeight();
  EXPECT_GT(line, 0);
  EXPECT_NEAR(rows[1]->preferredHeight(), 2 * line, 1e-3);
  EXPECT_NEAR(rows[1]->rectTransform()->rect().height, 2 * line, 1e-3);
  // The rows have 1 + 2 + 1 = 4 lines, and the two gaps between them add 20.
  EXPECT_NEAR(content->rect().height, 4 * line + 20, 1e-3);
}

}  // namespace
