// Scene loads, persistence, async activation and named templates.
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

struct Marker : Component {};

TEST(Scenes, LoadReplacesObjectsButKeepsPersistentOnes) {
  Engine e;
  // Counts how often the builder of "map" runs, so the reload by index at the end can be told from
  // a load that built nothing.
  int built = 0;
  e.scenes().Register("map", [&] {
    ++built;
    GameObject::Create("MapRoot")->AddComponent<Marker>();
  });
  e.scenes().Register("game", [&] { GameObject::Create("GameRoot"); });
  std::vector<std::string> loaded;
  e.scenes().sceneLoaded.Subscribe([&](const SceneInfo& s) { loaded.push_back(s.name); });

  ASSERT_TRUE(e.scenes().LoadScene("map"));
  e.Frame(0.02f);
  EXPECT_EQ(e.scenes().activeScene().name, "map");
  // The index follows the order of registration: "map" was registered first and gets 0, which is
  // also the number used to load it again below.
  EXPECT_EQ(e.scenes().activeScene().buildIndex, 0);
  GameObject* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  // The objects are watched through Ref, which tests false once its object is destroyed. A raw
  // pointer to MapRoot could not be checked after the second load.
  Ref<GameObject> keepRef(keep);
  Ref<GameObject> mapRoot(e.Find("MapRoot"));

  e.scenes().LoadScene("game");
  e.Frame(0.02f);
  EXPECT_FALSE(mapRoot);
  EXPECT_TRUE(keepRef);
  EXPECT_NE(e.Find("GameRoot"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"map", "game"}));
  // An unknown name is reported by the return value, and the index load after it still works.
  EXPECT_FALSE(e.scenes().LoadScene("nope"));
  EXPECT_TRUE(e.scenes().LoadScene(0));
  e.Frame(0.02f);
  EXPECT_EQ(built, 2);
}

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  Engine e;
  e.scenes().Register("map", [] { GameObject::Create("MapRoot"); });
  auto op = e.scenes().LoadSceneAsync("map");
  ASSERT_TRUE(op);
  // Set before the first frame, so the load has no chance to activate.
  op->allowSceneActivation = false;
  for (int i = 0; i < 20; ++i) e.Frame(0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // The builder has not run while the load is held, so none of the new scene's objects exist yet.
  EXPECT_EQ(e.Find("MapRoot"), nullptr);
  op->allowSceneActivation = true;
  e.Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(e.Find("MapRoot"), nullptr);
}

// A load asked while another is held before activation replaces it instead of waiting behind it.
TEST(Scenes, ALaterLoadReplacesOneHeldBeforeActivation) {
  Engine e;
  e.scenes().Register("map", [] { GameObject::Create("MapRoot"); });
  e.scenes().Register("game", [] { GameObject::Create("GameRoot"); });
  auto held = e.scenes().LoadSceneAsync("map");
  held->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) e.Frame(0.02f);
  auto next = e.scenes().LoadSceneAsync("game");
  // No frame has run since the second request, so that call itself ended the held load. A replaced
  // load counts as done, and only cancelled() tells it from a finished one.
  EXPECT_TRUE(held->isDone());
  EXPECT_TRUE(held->cancelled());
  // Stops as soon as the load is done and gives up after five frames, so a stuck load fails the
  // test instead of hanging it.
  for (int i = 0; i < 5 && !next->isDone(); ++i) e.Frame(0.02f);
  EXPECT_TRUE(next->isDone());
  EXPECT_FALSE(next->cancelled());
  EXPECT_NE(e.Find("GameRoot"), nullptr);
  EXPECT_EQ(e.Find("MapRoot"), nullptr);
}

TEST(Resources, NamedTemplatesInstantiateUnderAParent) {
  Engine e;
  // The builder has to pass the parent on to Create, since that is what places the new object
  // under Root.
  Resources::Register("Popups/Test", [](Transform* parent) {
    GameObject* g = GameObject::Create("Test", parent);
    g->AddComponent<Marker>();
    return g;
  });
  GameObject* root = GameObject::Create("Root");
  GameObject* p = Resources::Instantiate("Popups/Test", &root->transform());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->transform().parent(), &root->transform());
  EXPECT_EQ(Resources::Instantiate("Popups/Missing"), nullptr);
  // The templates are registered through static calls and not through the engine object, so they
  // are cleared here to keep them out of later tests.
  Resources::Clear();
}

}  // namespace
