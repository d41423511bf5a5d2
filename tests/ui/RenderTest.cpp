/*
 * Runs the UI against a renderer that records its draws and checks what was drawn, where and in
 * which order. IndexOf finds a quad by its pixel bounds, and comparing two indices tells which one
 * is on top. Bounds count y down from the top while anchored positions count up, so on the
 * full-size screen a centred element of height h at anchored y is drawn at 960 - y - h / 2.
 * Several tests run still frames before a change, so that it has to be noticed after a time
 * without changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace {

using engine::NullRenderer;
using engine::Vector2;

class RenderTest : public uitest::UiFixture {
 protected:
  // Borrowed: the render system owns the renderer, so the pointer is good only while that renderer
  // stays installed.
  NullRenderer* null = nullptr;
  void SetUp() override {
    auto r = std::make_unique<NullRenderer>(1080, 1920);
    // Taken before the move below, which leaves r empty.
    null = r.get();
    // IndexOf compares bounds, so they must be recorded from the first frame on.
    null->SetRecordBounds(true);
    engine.GetSystem<engine::RenderSystem>().SetRenderer(std::move(r));
    ui.ClearScreenSize();  // the renderer's size
    UiFixture::SetUp();
    // Cleared again after the base SetUp, so that the size comes from the renderer; the step that
    // resizes the renderer relies on this.
    ui.ClearScreenSize();
  }
  // Draws of one solid (untextured) quad with these pixel bounds (origin top-left) in the last frame.
  int IndexOf(float x, float y, float w, float h) const {
    // The index is the place in drawing order: a higher one is drawn later and lies on top.
    // Without a match the result is -1, which is also below every real index, so presence is
    // checked separately.
    const auto& d = null->lastFrameDraws();
    for (size_t i = 0; i < d.size(); ++i)
      if (std::abs(d[i].bounds.x - x) < 0.01f && std::abs(d[i].bounds.y - y) < 0.01f &&
          std::abs(d[i].bounds.width - w) < 0.01f && std::abs(d[i].bounds.height - h) < 0.01f)
        return static_cast<int>(i);
    return -1;
  }
};

TEST_F(RenderTest, CanvasesDrawBackToFrontAndGroupsAndMasksApply) {
  EXPECT_EQ(ui.screenSize(), (Vector2{1080, 1920}));
  engine::Canvas* top = engine::CreateCanvas("Top", 5);
  Panel("OnTop", &top->transform(), {0, 0}, {100, 100});
  Panel("Below", nullptr, {0, 0}, {200, 100});
  auto* faded = Box("Faded", nullptr, {0, 300}, {10, 10});
  faded->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0;
  Panel("Invisible", faded, {0, 0}, {300, 30});
  auto* view = Box("View", nullptr, {0, -500}, {100, 100});
  view->gameObject().AddComponent<engine::RectMask2D>();
  Panel("Clipped", view, {0, 0}, {400, 40});
  Frame();
  int below = IndexOf(440, 910, 200, 100);
  int onTop = IndexOf(490, 910, 100, 100);
  ASSERT_GE(below, 0);
  ASSERT_GE(onTop, 0);
  // OnTop was created first but belongs to the canvas of order 5, so it must come later in the
  // list.
  EXPECT_LT(below, onTop);
  // The centre is 960 + 300 = 1260 up from the bottom; turned over and less half the height of 30,
  // the top edge is at 645.
  const float fadedY = 1920 - 1260 - 15;
  EXPECT_EQ(IndexOf(390, fadedY, 300, 30), -1);  // alpha 0: not drawn
  // A clipped quad is recorded with its full 400 x 40 and not cut to the 100-wide view; the
  // clipped flag is what shows the mask.
  int clipped = IndexOf(340, 960 + 500 - 20, 400, 40);
  ASSERT_GE(clipped, 0);
  EXPECT_TRUE(null->lastFrameDraws()[static_cast<size_t>(clipped)].clipped);
  EXPECT_FALSE(null->lastFrameDraws()[static_cast<size_t>(below)].clipped);

  faded->gameObject().GetComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Frame();
  EXPECT_GE(IndexOf(390, fadedY, 300, 30), 0);
}

TEST_F(RenderTest, RectangleChangesAfterStillFramesShowInTheNextFrame) {
  engine::RectTransform* frame = Box("Frame", nullptr, {0, 0}, {400, 200});
  engine::RectTransform* other = Box("Other", nullptr, {0, -500}, {100, 50});
  engine::Image* fill = Panel("Fill", frame, {0, 0}, {0, 0});
  engine::RectTransform* rt = fill->rectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});  // fills its parent
  Frame(3);
  ASSERT_GE(IndexOf(340, 860, 400, 200), 0);
  // The steps build on one another, since each starts from the state left by the one before; their
  // order cannot be changed alone.
  struct Step {
    const char* what;
    std::function<void()> change;
    engine::Rect drawn;  // pixels, origin top-left
  };
  // Some steps worked out. Parent pivot: the frame's bottom-left corner moves to the centre, so it
  // is drawn from x 540 and y 960 - 200 = 760. Own anchor: half of the 50 pixels is left, starting
  // at 270. Last step: the pivot stays at (282.5, 730), and the size becomes half of the frame's
  // 300 pixels by its full 100, so the corner is at (207.5, 680).
  const Step steps[] = {
      {"parent size", [&] { frame->SetSizeDelta({600, 200}); }, {240, 860, 600, 200}},
      {"parent pivot", [&] { frame->SetPivot({0, 0}); }, {540, 760, 600, 200}},
      {"new parent", [&] { rt->SetParent(other, false); }, {490, 1435, 100, 50}},
      {"screen size", [&] { null->Resize(540, 960); }, {245, 717.5f, 50, 25}},
      {"own anchor", [&] { rt->SetAnchorMin({0.5f, 0}); }, {270, 717.5f, 25, 25}},
      // Back under the first parent, staying where it is on screen: half its width, its height.
      {"parent keeping place", [&] { rt->SetParent(frame, true); }, {207.5f, 680, 150, 100}},
  };
  for (const Step& step : steps) {
    step.change();
    Frame();
    EXPECT_GE(IndexOf(step.drawn.x, step.drawn.y, step.drawn.width, step.drawn.height), 0) << step.what;
    // The result must also hold once nothing changes any more, not just in the frame that noticed
    // the change.
    Frame(2);  // still again
    EXPECT_GE(IndexOf(step.drawn.x, step.drawn.y, step.drawn.width, step.drawn.height), 0) << step.what;
  }
}

TEST_F(RenderTest, SortingAndGraphicsChangedAfterStillFramesShowInTheNextFrame) {
  Panel("Back", nullptr, {0, 0}, {200, 100});
  engine::RectTransform* holder = Box("Holder", nullptr, {0, 0}, {10, 10});
  Panel("Front", nullptr, {0, 0}, {100, 100});
  Frame(3);
  // Lambdas and not stored indices, because every frame makes a new draw list.
  auto front = [&] { return IndexOf(490, 910, 100, 100); };
  auto back = [&] { return IndexOf(440, 910, 200, 100); };
  ASSERT_LT(back(), front());

  // A nested canvas of its own order: drawn over the rest once it sorts by itself.
  engine::Canvas* nested = holder->gameObject().AddComponent<engine::Canvas>();
  Panel("Over", holder, {0, 0}, {300, 30});
  nested->sortingOrder = 3;
  Frame(2);
  auto over = [&] { return IndexOf(390, 945, 300, 30); };
  ASSERT_GE(over(), 0);
  // Until overrideSorting is on, the order of 3 has no effect: Over is drawn at the place of
  // Holder, which comes before Front.
  EXPECT_LT(over(), front());
  nested->overrideSorting = true;
  Frame();
  EXPECT_GT(over(), front());
  nested->overrideSorting = false;
  Frame();
  EXPECT_LT(over(), front());

  // A graphic destroyed and another made in its place, and one switched off: the list follows.
  engine::Image* front2 = nullptr;
  for (engine::Transform* t : canvas->transform().children())
    if (t->gameObject().name() == "Front") engine.Destroy(&t->gameObject());
  Frame();
  EXPECT_EQ(front(), -1);
  // Same bounds as the destroyed one, so front() finds the replacement without a change.
  front2 = Panel("Front2", nullptr, {0, 0}, {100, 100});
  Frame();
  EXPECT_GT(front(), back());
  front2->SetEnabled(false);
  Frame();
  EXPECT_EQ(front(), -1);
  EXPECT_GE(back(), 0);
}

TEST_F(RenderTest, TextDrawsOneQuadPerStyledSegment) {
  auto* t = Box("Label", nullptr, {}, {800, 100})->gameObject().AddComponent<engine::Text>();
  t->text = "<color=yellow>Level</color> <b>5</b>";
  Frame();
  EXPECT_GE(ui.lastDrawCount(), 1);
  int textured = 0;
  // Counts quads with a texture, which leaves out solid ones such as panels.
  for (const auto& d : null->lastFrameDraws())
    if (d.texture != 0) ++textured;
  EXPECT_EQ(textured, 3);  // "Level", " ", "5"
}

TEST_F(RenderTest, CameraSpaceCanvasPlacesElementsInWorldUnits) {
  engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<engine::Camera>();
  // Half the visible height, so the screen shows 10 world units from top to bottom.
  cam->orthographicSize = 5;
  camGo->transform().SetPosition({2, 1, -10});
  engine::Canvas* world = engine::CreateCanvas("WorldCanvas", 1);
  world->renderMode = engine::RenderMode::ScreenSpaceCamera;
  world->worldCamera = cam;
  // 1920 pixels show 10 world units: 192 canvas units (scale 1) per world unit.
  auto* handle = Panel("Handle", &world->transform(), {192, -384}, {50, 50});
  int clicks = 0;
  handle->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  Frame();
  engine::Vector3 p = handle->transform().position();
  // The camera looks at (2, 1), and the offset is 192 / 192 = 1 to the right and 384 / 192 = 2
  // down, which gives (3, -1).
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, -1, 1e-4);
  Vector2 s = engine::ScreenCenterOf(*handle->rectTransform());
  EXPECT_NEAR(s.x, 540 + 192, 1e-2);
  EXPECT_NEAR(s.y, 960 - 384, 1e-2);
  // The world point taken back through the camera must meet the same screen x as the element's
  // centre.
  EXPECT_NEAR(engine::RectTransformUtility::WorldToScreenPoint(cam, {3, -1, 0}).x, s.x, 1e-2);
  engine::Click("WorldCanvas/Handle");
  Frame();
  EXPECT_EQ(clicks, 1);
  // Drawn where the screen point is (renderer y runs down).
  EXPECT_GE(IndexOf(540 + 192 - 25, 960 + 384 - 25, 50, 50), 0);
}

}  // namespace
