/*
 * Checks the order in which renderers, callbacks and masks are drawn, using the draw record of the
 * render system and the draw list of a NullRenderer instead of pixels. A test sets up sprites by
 * layer, order and depth, calls Drawn() to run one frame, and compares the recorded names with the
 * expected list. The record and the draw list answer different questions: a renderer can take its
 * place in the order and still issue no draw. Later tests use recorded bounds and trail point
 * counts to check geometry as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class SortingTest : public rendertest::EngineFixture {
 protected:
  // Recording is switched on before a test runs any frame, since Drawn() returns what was
  // recorded.
  void SetUp() override {
    EngineFixture::SetUp();
    rs().SetRecordDrawOrder(true);
  }
  // The name doubles as the label found in the draw record. The returned pointer lets a test
  // change the renderer before the next frame.
  SpriteRenderer* Sprite(const std::string& name, const std::string& layer, int order, float z = 0) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite("Circle");
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  // Each call advances the engine by a whole frame, so calling it twice checks two frames, not the
  // same one again.
  std::vector<std::string> Drawn() {
    eng().Frame(1.0f / 60);
    return rs().lastDrawOrder();
  }
};

TEST_F(SortingTest, LayerThenOrderThenDepthThenCreation) {
  MakeCamera();
  // Creation order is deliberately unlike the expected order. Popup at order -5 still comes last,
  // because the layer is compared before the order, and Default at 100 still comes before
  // tableLayer at -1.
  Sprite("popup", "Popup", -5);
  Sprite("table-high", "tableLayer", 3);
  Sprite("default", "Default", 100);
  Sprite("table-low", "tableLayer", -1);
  Sprite("table-far", "tableLayer", 3, 5);  // same layer and order, farther: drawn first
  Sprite("table-high-2", "tableLayer", 3);
  Sprite("unknown-layer", "NoSuchLayer", 0);  // sorts as Default
  std::vector<std::string> want{"unknown-layer", "default", "table-low", "table-far", "table-high", "table-high-2", "popup"};
  EXPECT_EQ(Drawn(), want);
  auto* nr = dynamic_cast<NullRenderer*>(&rs().renderer());
  ASSERT_NE(nr, nullptr);
  // Each of the seven sprites must also issue exactly one draw.
  EXPECT_EQ(nr->lastFrameDraws().size(), want.size());
}

// Many renderers on one layer and order: farther first, ties (0 and -0 among them) in creation
// order, and one at a NaN depth placed as if at 0.
TEST_F(SortingTest, ManyDepthsKeepCreationOrderAmongTies) {
  MakeCamera();
  const float depths[] = {2, 0, -0.0f, 1, std::nanf(""), -1, 0.5f, 2, 0};
  std::vector<std::pair<float, std::string>> made;
  for (int i = 0; i < 45; ++i) {
    // 7 and 9 share no factor, so nine consecutive values of i visit each depth once, in mixed
    // order: i = 0, 1, 2 pick indexes 0, 7, 5, that is depths 2, 2, -1. The 45 sprites give five
    // rounds, so each depth has ties created far apart.
    const float z = depths[(i * 7) % 9];
    const std::string name = "s" + std::to_string(i);
    Sprite(name, "tableLayer", 1, z);
    // NaN is replaced by 0 in the expectation, as a NaN key would break the strict ordering that
    // std::stable_sort requires.
    made.push_back({std::isnan(z) ? 0.0f : z, name});
  }
  // A stable sort keeps equal depths in creation order, and 0 and -0 compare equal, so the result
  // is the reference the engine must match.
  std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> want;
  for (const auto& m : made) want.push_back(m.second);
  EXPECT_EQ(Drawn(), want);
}

TEST_F(SortingTest, ConfigurableLayersAndHiddenRenderers) {
  MakeCamera();
  // Popup now comes first, the reverse of its place in the other tests, so the result must follow
  // the configured list.
  rs().SetSortingLayers({"Popup", "Default", "tableLayer"});
  Sprite("table", "tableLayer", 0);
  Sprite("popup", "Popup", 0);
  auto* off = Sprite("disabled", "Default", 0);
  off->SetEnabled(false);
  auto* hidden = Sprite("inactive", "Default", 0);
  hidden->gameObject().SetActive(false);
  Sprite("clear", "Default", 0)->color.a = 0;  // counted in order, draws nothing
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"popup", "clear", "table"}));
  auto* nr = dynamic_cast<NullRenderer*>(&rs().renderer());
  // Three names are recorded but two are drawn, since the fully transparent sprite issues no
  // geometry.
  EXPECT_EQ(nr->lastFrameDraws().size(), 2u);
}

TEST_F(SortingTest, OverlaysDrawAfterTheWorldAndWorldCallbacksSortWithRenderers) {
  MakeCamera();
  Sprite("table", "tableLayer", 0);
  Sprite("popup", "Popup", 0);
  std::vector<int> calls;
  // The handle is kept to remove this callback later. It is added before the one at -3, so order,
  // not time of adding, has to decide.
  int a = rs().AddDrawCallback(DrawPass::Overlay, "", 10, [&](Renderer&) { calls.push_back(10); });
  rs().AddDrawCallback(DrawPass::Overlay, "", -3, [&](Renderer&) { calls.push_back(-3); });
  rs().AddDrawCallback(DrawPass::World, "tableLayer", 5, [&](Renderer&) { calls.push_back(5); });
  // The world callback at order 5 falls between table at order 0 on the same layer and popup on
  // the next. Callbacks are recorded as their pass and order.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "#world:5", "popup", "#overlay:-3", "#overlay:10"}));
  EXPECT_EQ(calls, (std::vector<int>{5, -3, 10}));
  rs().RemoveDrawCallback(a);
  calls.clear();
  Drawn();
  EXPECT_EQ(calls, (std::vector<int>{5, -3}));
}

TEST_F(SortingTest, CallbacksChangedWhileDrawingTakeEffectFromTheNextFrame) {
  MakeCamera();
  Sprite("table", "tableLayer", 0);
  auto* popup = Sprite("popup", "Popup", 0);
  std::vector<int> calls;
  int moved = rs().AddDrawCallback(DrawPass::World, "Default", 1, [&](Renderer&) { calls.push_back(1); });
  // Declared before the callback is added, because the lambda captures it by reference and needs
  // the handle that AddDrawCallback has yet to return.
  int self = 0;
  self = rs().AddDrawCallback(DrawPass::Overlay, "", 2, [&](Renderer&) {
    calls.push_back(2);
    // Mid-draw: goes away, adds a callback and re-sorts another; this frame draws as it began.
    rs().RemoveDrawCallback(self);
    rs().AddDrawCallback(DrawPass::Overlay, "", 3, [&](Renderer&) { calls.push_back(3); });
    rs().SetDrawCallbackOrder(moved, "Popup", 9);
  });
  // The removed callback is still listed, the added one is not, and the moved one keeps its old
  // place on Default.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"#world:1", "table", "popup", "#overlay:2"}));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  calls.clear();
  // Now the changes show: callback 2 is gone, callback 3 runs, and the moved one sits after popup
  // because 9 is above 0 on the same layer.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "popup", "#world:9", "#overlay:3"}));
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  // The record follows a shorter frame, then a longer one.
  popup->gameObject().SetActive(false);
  // Four entries shrink to three here, then grow to five below, so names left over from a longer
  // frame would show up.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"table", "#world:9", "#overlay:3"}));
  popup->gameObject().SetActive(true);
  Sprite("later", "Default", 0);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"later", "table", "popup", "#world:9", "#overlay:3"}));
}

TEST_F(SortingTest, NoCameraDrawsOnlyOverlays) {
  Sprite("ball", "Default", 0);
  rs().AddDrawCallback(DrawPass::Overlay, "", 0, [](Renderer&) {});
  // World renderers need a camera to be placed on the screen, whereas overlays work in screen
  // space and still run.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"#overlay:0"}));
}

TEST_F(SortingTest, MaskClipsOnlyRenderersInsideItsRange) {
  MakeCamera();
  auto* maskGo = GameObject::Create("mask");
  auto* mask = maskGo->AddComponent<SpriteMask>();
  // With a custom range the mask covers Default from order 0 to 10, so 5 falls inside and 20
  // outside.
  mask->isCustomRangeActive = true;
  mask->backSortingLayerName = mask->frontSortingLayerName = "Default";
  mask->backSortingOrder = 0;
  mask->frontSortingOrder = 10;
  auto* inside = Sprite("inside", "Default", 5);
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* outOfRange = Sprite("out-of-range", "Default", 20);
  outOfRange->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  Sprite("plain", "Default", 7);
  // The sprite at order 20 wants to be seen inside a mask, but no mask covers it, so it is left
  // out altogether.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"inside", "plain"}));
  auto* nr = dynamic_cast<NullRenderer*>(&rs().renderer());
  ASSERT_EQ(nr->lastFrameDraws().size(), 2u);
  EXPECT_TRUE(nr->lastFrameDraws()[0].clipped);
  // plain is within the range as well, but it did not ask for masking, so it stays unclipped.
  EXPECT_FALSE(nr->lastFrameDraws()[1].clipped);
}

TEST_F(SortingTest, DestroyedRenderersLeaveTheList) {
  MakeCamera();
  auto* a = Sprite("a", "Default", 0);
  Sprite("b", "Default", 1);
  Destroy(&a->gameObject());
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"b"}));
  // A second frame shows that the removal lasts.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"b"}));
}

TEST_F(SortingTest, BallAndLineGeometryLandsWhereTheCameraPutsIt) {
  Camera* cam = MakeCamera(540, 960, 5);
  auto* ballGo = GameObject::Create("ball");
  ballGo->transform().SetPosition({1, 2, 0});
  // The rotation turns the ball's texture; the outline must remain a full circle.
  ballGo->transform().SetRotation(Quaternion::Euler(30, 60, 10));
  auto* ball = ballGo->AddComponent<BallRenderer>();
  ball->mainTexture = rs().sprites().Ball(9);
  ball->radius = 0.5f;
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-2, -2, 0});
  line->SetPosition(1, {2, -2, 0});
  line->startWidth = line->endWidth = 0.2f;
  // Puts the line after the ball, which fixes their indexes in the draw list read below.
  line->sortingOrder = 1;
  auto* nr = dynamic_cast<NullRenderer*>(&rs().renderer());
  ASSERT_NE(nr, nullptr);
  // Has to be on before the frame is drawn, as the bounds are gathered during drawing.
  nr->SetRecordBounds(true);
  Drawn();
  ASSERT_EQ(nr->lastFrameDraws().size(), 2u);
  float ppu = cam->pixelsPerUnit();
  const NullRenderer::Draw& b = nr->lastFrameDraws()[0];
  // World y points up and screen y down, hence the minus. With 960 / (2 * 5) = 96 pixels per unit,
  // (1, 2) lands at (366, 288).
  Vector2 centre{270 + 1 * ppu, 480 - 2 * ppu};
  EXPECT_NEAR(b.bounds.center().x, centre.x, 2);
  EXPECT_NEAR(b.bounds.center().y, centre.y, 2);
  EXPECT_NEAR(b.bounds.width, ppu, 3);  // the whole disc shows whatever the rotation
  EXPECT_NEAR(b.bounds.height, ppu, 3);
  const NullRenderer::Draw& l = nr->lastFrameDraws()[1];
  // The line runs from -2 to 2, so 4 * 96 = 384 pixels wide and 0.2 * 96 = 19.2 high.
  EXPECT_NEAR(l.bounds.width, 4 * ppu, 1);
  EXPECT_NEAR(l.bounds.height, 0.2f * ppu, 1);
  EXPECT_NEAR(l.bounds.center().y, 480 + 2 * ppu, 1);
}

TEST_F(SortingTest, TrailKeepsTheLastSecondsOfPositions) {
  MakeCamera();
  auto* go = GameObject::Create("trail");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.01f;
  // Each step after the first moves 0.1, well over the minimum vertex distance, so distance
  // doesn't thin out the points. The 30 frames span 1.5 seconds, far longer than the trail's 0.25,
  // so old points must have expired.
  for (int i = 0; i < 30; ++i) {
    go->transform().SetPosition({i * 0.1f, 0, 0});
    eng().Frame(0.05f);
  }
  // 0.25 s at 20 frames per second: about five points, all recent.
  EXPECT_GE(trail->positionCount(), 5);
  EXPECT_LE(trail->positionCount(), 6);
  auto* nr = dynamic_cast<NullRenderer*>(&rs().renderer());
  // However many points it holds, the trail goes out as one draw.
  EXPECT_EQ(nr->lastFrameDraws().size(), 1u);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
