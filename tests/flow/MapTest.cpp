// The level map: open and locked pins, the avatar's hop, the marker, pin taps (never a second
// level start popup, never a level past the last), the scroll jump and the decorations.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/map/CloudAnimation.h"
#include "src/ui/map/LevelPin.h"
#include "src/ui/map/MapManager.h"
#include "src/ui/map/MapObjectAppearance.h"
#include "src/ui/map/PatrollingParticle.h"
#include "src/ui/map/ScrollMap.h"

namespace {

using flowtest::FlowWorld;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::MenuOver;
using Tobrel::Scripts::CommonUI::Popups::MenuPlay;
using Tobrel::Scripts::Map::LevelPin;
using Tobrel::Scripts::Map::MapManager;

// Loads the map scene with a chosen saved level and checks what the map makes of it: which pins
// are open, where the avatar stands, what a tap opens and what is in view. OpenMapAt saves the
// level, loads the scene and runs one frame, so the map has started when a test looks at it; later
// movement is stepped with RunSeconds. Pins are numbered from 1, and a saved level one past the
// last means that all levels are done. The screen ratio, cloud and fireflies tests need no map and
// call the code directly with values that can be checked by hand.
class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigning the new world directly would build it while the old one still exists, and the old
    // one's teardown would follow. Resetting first keeps two worlds from overlapping, and the hook
    // is set once the new world stands.
    world.reset();
    world = std::make_unique<FlowWorld>();
    // No start-up sequence: these tests open the popups themselves.
    TournamentHooks::StartsDashboardSequence = [] { return true; };
  }
  void OpenMapAt(int level) {
    world->StartGameAt(level);
    world->Load("map");
    world->host().RunFrames(1);
  }
  // Returns null when there is no such pin, which a test uses to show that the pins end at the
  // last level.
  LevelPin* Pin(int number) {
    auto* t = engine::FindByPath("MapCanvas/Map/Content/Levels/Level_" + std::to_string(number));
    return t ? t->GetComponent<LevelPin>() : nullptr;
  }
  static int Levels() { return static_cast<int>(LevelLibrary::Shared().Levels().size()); }
  engine::Vector3 AvatarLocal() { return MapManager::Instance()->avatar->localPosition(); }
  // The avatar's position is local to its parent, so the pin's pivot is brought from world space
  // into that same space before the two are compared.
  engine::Vector3 PivotLocal(int number) {
    auto* avatar = MapManager::Instance()->avatar.get();
    return avatar->parent()->InverseTransformPoint(Pin(number)->avatarPivot->position());
  }
  // Counts the windows of one name in the popup stack, since being open does not tell one window
  // from two stacked ones. Empty entries are skipped.
  int OpenCount(const char* name) {
    int n = 0;
    for (auto& p : MenuManager::Instance()->popupStack)
      if (p && p->gameObject().name() == name) ++n;
    return n;
  }
  // Compares x and y and leaves depth out; half a unit of difference is accepted.
  void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
  }
  std::unique_ptr<FlowWorld> world;
};

TEST_F(MapFixture, APinForEveryShippedLevel) {
  OpenMapAt(1);
  const int levels = Levels();
  ASSERT_GE(levels, 1);
  for (int n = 1; n <= levels; ++n) {
    ASSERT_NE(Pin(n), nullptr) << n;
    EXPECT_EQ(Pin(n)->number, n);
    EXPECT_EQ(Pin(n)->numberLabel->text, std::to_string(n));
  }
  // One number past the last must have no pin, so together with the loop the count is exact.
  EXPECT_EQ(Pin(levels + 1), nullptr);
}

TEST_F(MapFixture, LevelOneAvatarStandsStill) {
  OpenMapAt(1);
  auto* map = MapManager::Instance();
  ASSERT_EQ(map->openedLevels.size(), 1u);
  // Level 1 has no pin before it to hop from, so the avatar has arrived as soon as the map is up.
  EXPECT_TRUE(map->AvatarArrived());
  ExpectNear(AvatarLocal(), PivotLocal(1));
  EXPECT_FALSE(Pin(1)->isLocked);
  EXPECT_TRUE(Pin(2)->isLocked);
  ASSERT_NE(map->Marker(), nullptr);
  EXPECT_NEAR(map->Marker()->transform().position().y, Pin(1)->transform().position().y, 0.5f);
}

TEST_F(MapFixture, AvatarHopsFromThePreviousPinInOneSecond) {
  OpenMapAt(5);
  auto* map = MapManager::Instance();
  int arrivedAt = 0;
  map->OnAvatarComplete = [&](int n) { arrivedAt = n; };
  ASSERT_EQ(map->openedLevels.size(), 5u);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Pin(n)->isLocked) << n;
  // Entry 0 of the star, colour and base lists is the locked look, and the pins just past the
  // current level must all use it.
  for (int n = 6; n <= 8; ++n) {
    EXPECT_TRUE(Pin(n)->isLocked) << n;
    EXPECT_EQ(Pin(n)->Stars[0]->sprite, map->StarSprite[0]);
    EXPECT_EQ(Pin(n)->LevelBase->color, map->LevelBaseColor[0]);
    EXPECT_EQ(Pin(n)->LevelBase->sprite, map->LevelBaseSprite[0]);  // the locked pin shows its lock
  }
  EXPECT_FALSE(map->AvatarArrived());
  // Half a second in, the hop is still going; after another 0.6 s, 1.1 s in all, it must be over.
  // The two checks enclose the one-second duration without depending on a single frame.
  world->RunSeconds(0.5f);
  EXPECT_FALSE(map->AvatarArrived());
  world->RunSeconds(0.6f);
  EXPECT_TRUE(map->AvatarArrived());
  ExpectNear(AvatarLocal(), PivotLocal(5));
}

TEST_F(MapFixture, AvatarStartsOnThePreviousPin) {
  world->StartGameAt(5);
  world->Load("map");
  // First frame of the map: the avatar is put on pin 4, then moves.
  world->host().RunFrames(1);
  auto* map = MapManager::Instance();
  const engine::Vector3 start = map->avatar->localPosition();
  const engine::Vector3 pin4 = PivotLocal(4);
  const engine::Vector3 pin5 = PivotLocal(5);
  // The avatar has already moved a little in its first frame, so an exact match with pin 4 would
  // fail. Being nearer to pin 4 than to pin 5 is enough to show where it started.
  EXPECT_LT((start - pin4).magnitude(), (start - pin5).magnitude());
}

TEST_F(MapFixture, ALockedPinOpensTheCurrentLevelOnce) {
  OpenMapAt(5);
  // Pin 9 is locked while level 5 is current, so the popup must offer level 5 and not the number
  // tapped.
  Pin(9)->MouseDown();
  world->FinishOpening();
  ASSERT_TRUE(world->IsOpen("MenuPlay"));
  auto* popup = MenuManager::Instance()->GetPopupOpened<MenuPlay>();
  EXPECT_EQ(popup->HeaderTxt->text, "Level 5");
  // A second tap, on any pin, stacks nothing.
  Pin(2)->MouseDown();
  Pin(9)->MouseDown();
  world->FinishOpening();
  EXPECT_EQ(OpenCount("MenuPlay"), 1);
}

TEST_F(MapFixture, APinTapAfterTheLastLevelOpensMenuOver) {
  const int levels = Levels();
  OpenMapAt(levels + 1);
  // The saved index is one more than there are levels, but the opened list stops at the last pin
  // that exists.
  EXPECT_EQ(MapManager::Instance()->openedLevels.size(), static_cast<size_t>(levels));
  // Pin 1 is an open level, and still its tap leads to MenuOver: the saved progress decides, not
  // the pin.
  Pin(1)->MouseDown();
  world->FinishOpening();
  EXPECT_TRUE(world->IsOpen("MenuOver"));
  EXPECT_FALSE(world->IsOpen("MenuPlay"));
}

TEST_F(MapFixture, AnIndexOutOfRangeIsClamped) {
  const int levels = Levels();
  for (int stored : {0, -3, levels + 9}) {
    SCOPED_TRACE(stored);
    world.reset();
    world = std::make_unique<FlowWorld>();
    TournamentHooks::StartsDashboardSequence = [] { return true; };
    OpenMapAt(stored);
    // With 40 levels, 0 and -3 would both become 1, and 49 would become 41, the index that stands
    // for all levels done.
    const int expected = stored < 1 ? 1 : levels + 1;
    EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), expected);
    EXPECT_FALSE(MapManager::Instance()->openedLevels.empty());
  }
}

TEST(ScrollMapMath, ScreenRatioInWholeNumbers) {
  struct Case {
    int w, h, k;
  } cases[] = {{1080, 2400, 2}, {1080, 1920, 1}, {540, 960, 1}, {1000, 900, 0}, {0, 1920, 0}};
  // Height over width with the fraction cut off: 2400 / 1080 is 2.2 and gives 2, 1920 / 1080 is
  // 1.8 and gives 1, not 2. A width of zero gives 0 and must not divide.
  for (const Case& c : cases)
    EXPECT_EQ(Tobrel::Scripts::Map::ScrollMap::ScreenRatio(c.w, c.h), c.k) << c.w << "x" << c.h;
}

TEST_F(MapFixture, ScrollJumpsToTheCurrentPin) {
  OpenMapAt(12);
  auto* scroll = engine::FindByPath("MapCanvas/Map")->GetComponent<Tobrel::Scripts::Map::ScrollMap>();
  auto* content = scroll->scrollRect->content.get();
  // Starting from zero makes the expected position below a plain sum, with no earlier scroll
  // offset in it.
  content->SetAnchoredPosition({0, 0});
  engine::Transform& view = scroll->scrollRect->transform();
  // Both heights are taken in the view's space and before the jump, because JumpTo moves the
  // content and the pin along with it.
  const float a = view.InverseTransformPoint(content->position()).y;
  const engine::Vector3 pin = Pin(12)->transform().position();
  const float b = view.InverseTransformPoint({pin.x, pin.y, 0}).y;
  scroll->JumpTo({pin.x, pin.y});
  const int k = Tobrel::Scripts::Map::ScrollMap::ScreenRatio(engine::Screen::width(), engine::Screen::height());
  // With the content at 1200, the pin at 4000 and a ratio of 1, the content must land at 1200 -
  // 4000 + 1000 = -1800. Taller screens have a larger ratio and so a larger offset.
  EXPECT_NEAR(content->anchoredPosition().y, a - b + static_cast<float>(k) * 1000.0f, 0.5f);
}

// The map's own start brings the current pin into view.
TEST_F(MapFixture, TheMapOpensWithTheCurrentPinInView) {
  for (int level : {2, 12, Levels()}) {
    SCOPED_TRACE(level);
    // SetUp drops the old world itself, so it can be called again for each level within one test.
    SetUp();
    OpenMapAt(level);
    world->RunSeconds(0.5f);
    auto* canvas = engine::FindByPath("MapCanvas")->GetComponent<engine::Canvas>();
    // Converted to screen coordinates, so the pin can be compared directly with the screen's width
    // and height.
    const engine::Vector2 at = canvas->rootCanvas()->WorldToScreen(Pin(level)->transform().position());
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x, engine::Screen::width());
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.y, engine::Screen::height());
  }
}

// Decorations grow in the first time they come on screen, and never again.
TEST_F(MapFixture, DecorationsAppearOnceWhenTheyComeIntoView) {
  OpenMapAt(1);
  world->RunSeconds(1);
  std::vector<Tobrel::Scripts::Map::MapObjectAppearance*> shown, hidden;
  for (auto* d : engine::FindObjectsOfType<Tobrel::Scripts::Map::MapObjectAppearance>())
    (d->isVisible ? shown : hidden).push_back(d);
  // Both groups must have members, or the loops over them would pass without checking anything.
  ASSERT_FALSE(shown.empty());
  ASSERT_FALSE(hidden.empty());
  for (auto* d : shown) EXPECT_NEAR(d->transform().localScale().x, 1.0f, 1e-3f);
  for (auto* d : hidden) EXPECT_NEAR(d->transform().localScale().x, 0.0f, 1e-3f);
  // Scrolled to the far end, the hidden ones there appear; the first ones keep their size.
  auto* scroll = engine::FindByPath("MapCanvas/Map")->GetComponent<Tobrel::Scripts::Map::ScrollMap>();
  scroll->JumpTo({Pin(Levels())->transform().position().x, Pin(Levels())->transform().position().y});
  world->RunSeconds(1);
  int appeared = 0;
  for (auto* d : hidden) appeared += d->isVisible ? 1 : 0;
  // Decorations away from the last pin may stay out of view after the jump, so one that appears is
  // enough.
  EXPECT_GT(appeared, 0);
  for (auto* d : shown) EXPECT_NEAR(d->transform().localScale().x, 1.0f, 1e-3f);
}

TEST(Cloud, TurnsAtEachThreshold) {
  testsupport::TestHost host;
  auto* cloud = engine::GameObject::Create("Cloud")->AddComponent<Tobrel::Scripts::Map::CloudAnimation>();
  cloud->transform().SetLocalPosition({4.9f, 1, 2});
  cloud->Step(0.1f);  // 2 x 0.1 would pass 5
  EXPECT_FLOAT_EQ(cloud->transform().localPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(cloud->transform().localPosition().y, 1.0f);
  EXPECT_FALSE(cloud->moveRight);
  // Now heading left at 2 units a second: half a second takes it from 5 to 4.
  cloud->Step(0.5f);
  EXPECT_FLOAT_EQ(cloud->transform().localPosition().x, 4.0f);
  cloud->transform().SetLocalPosition({-4.5f, 1, 2});
  // Still heading left, a full second would carry it from -4.5 to -6.5; it is held at -5 and
  // turned to the right.
  cloud->Step(1.0f);
  EXPECT_FLOAT_EQ(cloud->transform().localPosition().x, -5.0f);
  EXPECT_TRUE(cloud->moveRight);
}

TEST(Fireflies, PulledHarderInsideTheBoundary) {
  testsupport::TestHost host;
  auto* go = engine::GameObject::Create("Fireflies");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  // No start on its own and no emission, so the system holds exactly the three particles set
  // below. Their lifetime of 10 keeps them from expiring during the test.
  system->playOnAwake = false;
  system->rateOverTime = 0;
  auto* patrol = go->AddComponent<Tobrel::Scripts::Map::PatrollingParticle>();
  patrol->fireflySystem = system;
  std::vector<engine::Particle> ps(3);
  ps[0].position = {10, 0, 0};  // outside: 0.2 towards the origin
  ps[1].position = {0, 2, 0};   // inside: 1.0 towards the origin
  ps[2].position = {0, 0, 0};   // at the origin: no pull
  for (auto& p : ps) p.remainingLifetime = p.startLifetime = 10;
  system->SetParticles(ps);
  // The particles start at rest, so after one call the velocity is the pull itself.
  patrol->Patrol();
  std::vector<engine::Particle> out;
  ASSERT_EQ(system->GetParticles(out), 3);
  EXPECT_NEAR(out[0].velocity.x, -0.2f, 1e-5f);
  EXPECT_NEAR(out[1].velocity.y, -1.0f, 1e-5f);
  // A particle at the origin has no direction to be pulled in. Dividing by its zero distance would
  // give NaN, and this check would fail.
  EXPECT_NEAR(out[2].velocity.magnitude(), 0.0f, 1e-6f);
}

}  // namespace
