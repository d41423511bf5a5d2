// Objects, lifecycle, transforms, handles and deferred destruction.
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Counts each lifecycle hook separately, so a test can tell a hook that ran twice from one that
// ran once.
struct Counter : Component {
  int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
  void Awake() override { ++awake; }
  void OnEnable() override { ++enable; }
  void Start() override { ++start; }
  void Update() override { ++update; }
  void OnDisable() override { ++disable; }
  void OnDestroy() override { ++destroy; }
};

// Overrides no hook; it stands for a component that the update loops have nothing to call on.
struct Other : Component {};

// A component added to an inactive object gets no hook until the object is first activated. Awake
// and OnEnable then run inside SetActive, and Start runs in the next frame, ahead of that frame's
// Update.
TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* c = go->AddComponent<Counter>();
  EXPECT_EQ(c->awake, 0);
  e.Frame(0.02f);
  EXPECT_EQ(c->start, 0);
  go->SetActive(true);
  EXPECT_EQ(c->awake, 1);
  EXPECT_EQ(c->enable, 1);
  e.Frame(0.02f);
  EXPECT_EQ(c->start, 1);
  EXPECT_EQ(c->update, 1);
  go->SetActive(false);
  e.Frame(0.02f);
  EXPECT_EQ(c->disable, 1);
  EXPECT_EQ(c->update, 1);
  go->SetActive(true);
  e.Frame(0.02f);
  EXPECT_EQ(c->start, 1);  // Start runs once
  // OnEnable runs at each activation, unlike Awake and Start, so set-up that must happen once does
  // not belong there.
  EXPECT_EQ(c->enable, 2);
}

// Turning the parent off leaves the child's own flag set and changes only its state in the
// hierarchy, but the child's components still get OnDisable.
TEST(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentsSkipUpdate) {
  Engine e;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", &parent->transform());
  auto* c = child->AddComponent<Counter>();
  e.Frame(0.02f);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(c->disable, 1);
  parent->SetActive(true);
  c->SetEnabled(false);
  // One OnDisable came from the parent and one from the component's own flag, with the parent's
  // reactivation between them.
  EXPECT_EQ(c->disable, 2);
  int before = c->update;
  e.Frame(0.02f);
  EXPECT_EQ(c->update, before);
}

// The loops skip a class's default hooks once seen; every hook a class has still runs, for
// components made or woken later too.
struct OnlyLate : Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
struct OnlyFixed : Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};
// Inherits FixedUpdate and adds Update, so finding out which hooks a class has must take in
// overrides from a base class.
struct FixedAndUpdate : OnlyFixed {
  int update = 0;
  void Update() override { ++update; }
};

TEST(Lifecycle, EveryHookAClassHasRunsWhileItsOtherHooksAreSkipped) {
  // Steps of 0.01 s in frames of 0.02 s give two fixed steps per frame, so three frames make 6
  // FixedUpdate calls and 3 Update calls.
  Engine e(EngineConfig{.fixedDeltaTime = 0.01f});
  auto* late = GameObject::Create("late")->AddComponent<OnlyLate>();
  auto* fixed = GameObject::Create("fixed")->AddComponent<OnlyFixed>();
  auto* both = GameObject::Create("both")->AddComponent<FixedAndUpdate>();
  GameObject::Create("none")->AddComponent<Other>();
  GameObject* sleeper = GameObject::Create("sleeper");
  // These components sleep while others of the same classes are already running, so what was
  // learned about a class must still hold when they wake.
  sleeper->SetActive(false);
  auto* lateLater = sleeper->AddComponent<OnlyLate>();
  auto* bothLater = sleeper->AddComponent<FixedAndUpdate>();
  for (int i = 0; i < 3; ++i) e.Frame(0.02f);
  EXPECT_EQ(late->late, 3);
  EXPECT_EQ(fixed->fixed, 6);
  EXPECT_EQ(both->fixed, 6);
  EXPECT_EQ(both->update, 3);
  sleeper->SetActive(true);
  auto* lateNew = GameObject::Create("new")->AddComponent<OnlyLate>();
  for (int i = 0; i < 2; ++i) e.Frame(0.02f);
  EXPECT_EQ(late->late, 5);
  EXPECT_EQ(lateLater->late, 2);
  EXPECT_EQ(lateNew->late, 2);
  // Two frames after waking give 4 fixed steps and 2 updates; the frames spent asleep add nothing.
  EXPECT_EQ(bothLater->fixed, 4);
  EXPECT_EQ(bothLater->update, 2);
  EXPECT_EQ(both->update, 5);
}

// An object is active in the hierarchy when its own flag and those of its ancestors are set. The
// steps change flags and parents in turn, so a stored state that is not refreshed on one of these
// paths would show up here.
TEST(Lifecycle, ActiveInHierarchyFollowsEveryFlagAndParentChange) {
  Engine e;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", &top->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  GameObject* other = GameObject::Create("other");
  EXPECT_TRUE(leaf->activeInHierarchy());
  top->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->SetActive(false);  // under an inactive parent: nothing changes below
  EXPECT_FALSE(leaf->activeInHierarchy());
  // The top is active again, but the middle object was switched off meanwhile and still blocks the
  // leaf.
  top->SetActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(top->activeInHierarchy());
  // The leaf's own flag was not touched, so moving it under an active parent makes it active at
  // once.
  leaf->transform().SetParent(&other->transform());
  EXPECT_TRUE(leaf->activeInHierarchy());
  other->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform().SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  leaf->transform().SetParent(&mid->transform());
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

// Destroy only marks the object, and the removal comes at the end of the frame. A handle therefore
// has two answers in between: it still converts to true, but IsLive is already false.
TEST(Destruction, IsDeferredToFrameEndAndHandlesReadEmptyAfter) {
  Engine e;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", &parent->transform());
  auto* pc = parent->AddComponent<Counter>();
  auto* cc = child->AddComponent<Counter>();
  Ref<Counter> ref(cc);
  Ref<GameObject> goRef(parent);
  e.Frame(0.02f);
  Destroy(parent);
  EXPECT_TRUE(ref);               // still there until the frame ends
  EXPECT_FALSE(ref.IsLive());     // but marked
  EXPECT_EQ(pc->destroy, 0);
  // From here the test reads the handles and no longer the raw pointers, because the objects are
  // removed in this frame.
  e.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(e.Find("p"), nullptr);
}

TEST(Destruction, ComponentAloneAndDelayedDestroy) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Other>();
  Ref<Counter> c(go->AddComponent<Counter>());
  // Destroying a component leaves its object and the object's other components in place.
  Destroy(c.get());
  e.Frame(0.02f);
  EXPECT_FALSE(c);
  EXPECT_NE(go->GetComponent<Other>(), nullptr);
  Ref<GameObject> g(go);
  e.Destroy(go, 0.1f);
  // Four frames make 0.08 s, short of the 0.1 s delay; two more make 0.12 s, and the object is
  // gone.
  e.RunFrames(4, 0.02f);
  EXPECT_TRUE(g);
  e.RunFrames(2, 0.02f);
  EXPECT_FALSE(g);
}

// Records the order of Update calls; on destruction it may leave a new object behind.
struct Ticker : Component {
  // Shared by the whole class. Update writes through it unchecked, so it must point at a live
  // vector before a frame runs with a Ticker in it.
  static inline std::vector<std::string>* log = nullptr;
  bool spawnOnDestroy = false;
  void Update() override { log->push_back(gameObject().name()); }
  void OnDestroy() override {
    // Creates an object in the middle of the removal pass, so the engine's lists grow while they
    // are being closed up. The new Ticker has its own flag off and leaves no further heir.
    if (spawnOnDestroy) GameObject::Create(gameObject().name() + "-heir")->AddComponent<Ticker>();
  }
};

TEST(Destruction, SurvivorsKeepCreationOrderWhateverIsFreedAndWhatIsMadeMeanwhile) {
  Engine e;
  std::vector<std::string> log;
  Ticker::log = &log;
  // Roots with a child each and a second component; some go whole, some lose a component or a child.
  std::vector<GameObject*> roots;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = GameObject::Create("r" + std::to_string(i));
    go->AddComponent<Ticker>();
    go->AddComponent<Counter>();
    GameObject::Create("c" + std::to_string(i), &go->transform())->AddComponent<Ticker>();
    roots.push_back(go);
  }
  e.Frame(0.02f);
  roots[0]->GetComponent<Ticker>()->spawnOnDestroy = true;
  // Destroyed out of creation order, taking in the first and last roots, so a removal that assumes
  // sorted requests or skips the ends would fail.
  for (int i : {7, 0, 11, 3}) Destroy(roots[static_cast<size_t>(i)]);
  Destroy(roots[5]->GetComponent<Ticker>());
  Destroy(&roots[9]->transform().GetChild(0)->gameObject());
  e.Frame(0.02f);
  // Entries from the frame that did the removal are dropped, since objects marked for destruction
  // are still present during it.
  log.clear();
  e.Frame(0.02f);
  std::vector<std::string> want;
  // r5 lost its Ticker but keeps its child, so c5 appears alone; r9 lost its child and appears
  // without c9. The heir was made during the removal, so it comes last.
  for (const char* n :
       {"r1", "c1", "r2", "c2", "r4", "c4", "c5", "r6", "c6", "r8", "c8", "r9", "r10", "c10", "r0-heir"})
    want.push_back(n);
  EXPECT_EQ(log, want);
  EXPECT_EQ(e.Find("r7"), nullptr);
  EXPECT_EQ(e.Find("c11"), nullptr);
  ASSERT_NE(e.Find("r0-heir"), nullptr);
  EXPECT_EQ(e.Find("r9/c9"), nullptr);
  ASSERT_NE(e.Find("r5"), nullptr);
  // The object outlives its Ticker: it no longer logs, but it is still found and keeps its other
  // component.
  EXPECT_EQ(e.Find("r5")->GetComponent<Ticker>(), nullptr);
  EXPECT_NE(e.Find("r5")->GetComponent<Counter>(), nullptr);
  std::vector<std::string> roots0;
  for (GameObject* go : e.RootObjects(e.scenes().activeScene().handle)) roots0.push_back(go->name());
  // r5 is listed here though missing from the update log, because this list holds objects, not
  // Tickers.
  EXPECT_EQ(roots0, (std::vector<std::string>{"r1", "r2", "r4", "r5", "r6", "r8", "r9", "r10", "r0-heir"}));
  // A second round over the closed-up lists frees the right ones again.
  Destroy(roots[1]);
  Destroy(e.Find("r0-heir"));
  e.Frame(0.02f);
  log.clear();
  e.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"r2", "c2", "r4", "c4", "c5", "r6", "c6", "r8", "c8", "r9", "r10", "c10"}));
  // The engine's list holds exactly the components of the objects left.
  size_t live = 0;
  // Counts the roots and their direct children, which covers the whole scene because this test
  // builds trees just two levels deep.
  for (GameObject* go : e.RootObjects(e.scenes().activeScene().handle)) {
    live += go->components().size();
    for (Transform* c : go->transform().children()) live += c->gameObject().components().size();
  }
  EXPECT_EQ(e.components().size(), live);
  // The vector is local to this test, so the static pointer is cleared before it would dangle.
  Ticker::log = nullptr;
}

// World position applies scale, then rotation, then the parent's position: local (1,0,0) is scaled
// to (2,0,0), turned 90 degrees to (0,2,0) and moved to (10,2,0).
TEST(Transforms, WorldAndLocalFollowTheParent) {
  Engine e;
  GameObject* p = GameObject::Create("p");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = GameObject::Create("c", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  Vector3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // The same steps undone: the offset from the parent is (0,-4,0), turning it back gives (-4,0,0),
  // and halving it gives a local position of (-2,0,0).
  c->transform().SetPosition({10, -4, 0});
  EXPECT_NEAR(c->transform().localPosition().x, -2, 1e-5);
  EXPECT_NEAR(c->transform().localPosition().y, 0, 1e-5);
  EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-3);
  // Two levels down: the world position set is the one read back.
  GameObject* m = GameObject::Create("m", &p->transform());
  m->transform().SetLocalPosition({1, 2, 0});
  m->transform().SetLocalEulerAngles({0, 0, 30});
  // An uneven scale below a rotated, scaled parent makes the order of the inverse steps matter; a
  // wrong order would not read back the same point.
  m->transform().SetLocalScale({0.5f, 3, 1});
  GameObject* g = GameObject::Create("g", &m->transform());
  g->transform().SetPosition({3, 7, 1});
  Vector3 back = g->transform().position();
  EXPECT_NEAR(back.x, 3, 1e-4);
  EXPECT_NEAR(back.y, 7, 1e-4);
  EXPECT_NEAR(back.z, 1, 1e-4);
  // Re-parenting keeps the world pose.
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().y, -4, 1e-5);
  // Without a parent, the local scale has to take over the parent's factor of 2 to keep the
  // object's size.
  EXPECT_NEAR(c->transform().localScale().x, 2, 1e-5);
}

// Angles go through a quaternion, which keeps no turn count: -90 reads back as 270 and 450 as 90.
// Hence also the loose tolerance.
TEST(Transforms, EulerAnglesAreInZeroTo360) {
  struct Case {
    Vector3 in;
    Vector3 out;
  } cases[] = {{{0, 0, -90}, {0, 0, 270}}, {{0, 0, 450}, {0, 0, 90}}, {{30, 0, 0}, {30, 0, 0}}, {{0, 45, 10}, {0, 45, 10}}};
  for (auto& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-2);
    EXPECT_NEAR(e.y, c.out.y, 1e-2);
    EXPECT_NEAR(e.z, c.out.z, 1e-2);
  }
}

// Both kinds of lookup pass over inactive objects; a type search can include them with its flag,
// while the path lookup used here finds nothing.
TEST(Lookup, FindObjectOfTypeAndPathsSkipInactive) {
  Engine e;
  GameObject* a = GameObject::Create("Root");
  GameObject* b = GameObject::Create("Child", &a->transform());
  auto* c = b->AddComponent<Counter>();
  EXPECT_EQ(FindObjectOfType<Counter>(), c);
  EXPECT_EQ(e.Find("Root/Child"), b);
  EXPECT_EQ(a->GetComponentInChildren<Counter>(), c);
  // Returns the component already there, so asking again does not add a second one.
  EXPECT_EQ(b->GetOrAddComponent<Counter>(), c);
  b->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Counter>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Counter>(true), c);
  EXPECT_EQ(e.Find("Root/Child"), nullptr);
}

// Classes whose interfaces sit at an offset from the component, as the interface's handlers do.
struct Sized {
  virtual ~Sized() = default;
  virtual int size() const { return 1; }
};
struct Named {
  virtual ~Named() = default;
  int padding[3] = {};
};
// Named comes before Component, so a pointer to the component is not the object's start address,
// and casts to Named or Sized have to shift it.
struct Both : Named, Component, Sized {
  int size() const override { return 2; }
};
struct Deeper : Both {
  int size() const override { return 3; }
};
// With a virtual base, the place of Sized depends on the complete object, so its offset cannot be
// assumed to match another class that has the same interface.
struct Virtual : virtual Sized, Component {
  int size() const override { return 4; }
};

// Holds the table-based ComponentCast to the language's own dynamic_cast, comparing addresses as
// well as null results over five target types.
TEST(Lookup, ComponentLookupsAgreeWithDynamicCastForEveryClassAndInterface) {
  Engine e;
  GameObject* go = GameObject::Create("Mixed");
  std::vector<Component*> all{&go->transform(),           go->AddComponent<Counter>(), go->AddComponent<Both>(),
                              go->AddComponent<Deeper>(), go->AddComponent<Virtual>(), go->AddComponent<Other>()};
  // Twice: the first pass fills the tables, the second reads them back.
  for (int pass = 0; pass < 2; ++pass)
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<Sized>(c), dynamic_cast<Sized*>(c));
      EXPECT_EQ(ComponentCast<Named>(c), dynamic_cast<Named*>(c));
      EXPECT_EQ(ComponentCast<Both>(c), dynamic_cast<Both*>(c));
      EXPECT_EQ(ComponentCast<Counter>(c), dynamic_cast<Counter*>(c));
      EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c));
    }
  std::vector<int> sizes;
  for (Sized* s : go->GetComponents<Sized>()) sizes.push_back(s->size());
  // Results come in the order the components were added, and each call reaches the most derived
  // override: Both 2, Deeper 3, Virtual 4.
  EXPECT_EQ(sizes, (std::vector<int>{2, 3, 4}));
  // Index 2 is the Both component, the first on this object that has the interface; Deeper has it
  // too but comes later.
  EXPECT_EQ(go->GetComponent<Named>(), dynamic_cast<Named*>(all[2]));
  EXPECT_EQ(FindObjectsOfType<Both>().size(), 2u);
  // A component made outside an object is not registered: the cast still answers.
  Deeper loose;
  // Covers both answers for an unregistered component: a shifted pointer for an interface it has,
  // and null for a class it is not.
  EXPECT_EQ(ComponentCast<Sized>(static_cast<Component*>(&loose)), static_cast<Sized*>(&loose));
  EXPECT_EQ(ComponentCast<Counter>(static_cast<Component*>(&loose)), nullptr);
}

// Layer 31 is the highest accepted; setting 32 is ignored and the old layer stays.
TEST(Layers, OutOfRangeIsRefused) {
  Engine e;
  GameObject* a = GameObject::Create("a");
  a->SetLayer(31);
  EXPECT_EQ(a->layer(), 31);
  a->SetLayer(32);
  EXPECT_EQ(a->layer(), 31);
}

}  // namespace
