// The floating notice: it rises from its place and hides; a new notice replaces the running one.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "turn_world.h"

namespace {

TEST(FloatingText, ANewNoticeReplacesTheRunningOneAndRisesFromTheStart) {
  levelflow_test::World world;
  FloatingTextController* notice = FloatingTextController::Build(nullptr);
  world.host().RunFrames(1);
  engine::RectTransform& panel = *notice->panel;
  const float startY = panel.anchoredPosition().y;
  EXPECT_FALSE(panel.gameObject().activeSelf());

  notice->SpawnFloatingText("Undo used");
  world.host().RunFrames(30);  // half a second of the one-second rise
  EXPECT_GT(panel.anchoredPosition().y, startY + 10);
  notice->SpawnFloatingText("Lightning strike");
  EXPECT_EQ(panel.anchoredPosition().y, startY);  // back at the start at once
  EXPECT_EQ(notice->floatingText->text, "Lightning strike");
  EXPECT_TRUE(panel.gameObject().activeSelf());

  world.host().RunFrames(70);  // the second rise ends: hidden at the top
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel.anchoredPosition().y, startY + FloatingTextController::kRise);
}

}  // namespace
