/*
 * Sends pointer input through the UI event system and checks which element reacts. A test builds
 * elements under the fixture's canvas, sends input with Click, ClickAt or Push, and runs Frame
 * before it reads a counter or a log. Counters are not reset between steps, so an expected value
 * includes the clicks of earlier steps. Several cases put two elements in the same place, and the
 * counts show which one got the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiQuery.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::InputEvent;
using engine::Vector2;

// Records the pointer events one element receives.
class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
 public:
  // Grows across frames until a test clears it, so a comparison checks both which events came and
  // their order.
  std::vector<std::string> log;
  void OnPointerDown(engine::PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { log.push_back("click"); }
  void OnPointerEnter(engine::PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { log.push_back("exit"); }
  void OnBeginDrag(engine::PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(engine::PointerEventData&) override { log.push_back("end"); }
};

class EventSystemTest : public uitest::UiFixture {
 protected:
  // A button with an image at an anchored position, counting its clicks.
  Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 pos, int* clicks) {
    engine::Image* img = Panel(name, parent, pos, {200, 100});
    Button* b = img->gameObject().AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter must outlive the button; the tests pass
    // the address of a local that lives to the end of the test.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(EventSystemTest, ClickByPathReachesButtonInTheFrameOfTheRelease) {
  auto* popups = Box("Popups", nullptr, {}, {1080, 1920});
  auto* menu = Box("MenuPlay", popups, {0, 200}, {600, 600});
  int clicks = 0;
  MakeButton("PlayBtn", menu, {0, -100}, &clicks);
  // The result only tells that the path was found. The click itself is checked through the counter
  // after Frame.
  ASSERT_TRUE(engine::Click("Popups/MenuPlay/PlayBtn"));
  Frame();
  EXPECT_EQ(clicks, 1);
  // The path starts at a non-root object too, and a missing one is reported.
  ASSERT_TRUE(engine::Click("MenuPlay/PlayBtn"));
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(engine::Click("Popups/MenuPlay/Nope"));
  // Switching off the parent is enough: the lookup then no longer finds the button below it,
  // although the button itself was not touched.
  menu->gameObject().SetActive(false);
  EXPECT_EQ(engine::FindByPath("Popups/MenuPlay/PlayBtn"), nullptr);
}

TEST_F(EventSystemTest, BlockingGroupHidesButtonWhileSiblingAboveIsClicked) {
  int under = 0, over = 0, beside = 0;
  MakeButton("Under", nullptr, {0, 0}, &under);  // earlier sibling: behind the group, same place
  auto* blocked = Box("Blocked", nullptr, {}, {1080, 1920});
  blocked->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // Blocked is centred on the canvas, so {0, 0} inside it is the same screen place as Under.
  Button* hidden = MakeButton("Hidden", blocked, {0, 0}, &over);
  MakeButton("Beside", blocked, {0, 400}, &beside);

  // The group passes the pointer through: the button behind it gets the click.
  engine::Click("Canvas/Blocked/Hidden");
  Frame();
  // Click aims at the place of the named element and not at the element itself, which is why a
  // click naming Hidden can be counted by Under.
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 1);
  // Beside spans 350 to 450 above the centre and Under only -50 to 50, so with the group letting
  // the pointer through no button is hit.
  engine::Click("Canvas/Blocked/Beside");
  Frame();
  EXPECT_EQ(beside, 0);

  // Blocking again: the button on top is hit and the one behind is not.
  blocked->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
  engine::Click("Canvas/Blocked/Hidden");
  Frame();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);

  // A non-interactable group still catches the pointer but its buttons do not react.
  blocked->gameObject().GetComponent<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(hidden->IsInteractable());
  engine::Click("Canvas/Blocked/Hidden");
  Frame();
  // Both counts keep their values from the step before: Hidden did not react, and the click did
  // not fall through to Under either.
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, FullScreenBlockerSwallowsTapsExceptForTheSiblingAboveIt) {
  int below = 0, above = 0;
  MakeButton("Below", nullptr, {0, 0}, &below);
  // Sibling order sets the layers: Below, then the dimmer over the whole canvas, then Above, which
  // is created last and so stays reachable.
  auto* dimmer = Panel("Dimmer", nullptr, {}, {1080, 1920});
  dimmer->gameObject().AddComponent<CanvasGroup>();  // blocks raycasts
  MakeButton("Above", nullptr, {0, 300}, &above);
  engine::Click("Canvas/Below");
  Frame();
  engine::Click("Canvas/Above");
  Frame();
  // The first click was aimed at Below but landed on the dimmer, which has no button to count it.
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);
  // The dimmer stops blocking: taps reach the button behind it.
  dimmer->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = false;
  engine::Click("Canvas/Below");
  Frame();
  EXPECT_EQ(below, 1);
}

TEST_F(EventSystemTest, DisabledEventSystemClicksNothing) {
  int clicks = 0;
  MakeButton("Btn", nullptr, {}, &clicks);
  events->SetEnabled(false);
  // No Frame is needed: current() is null as soon as the fixture's event system is switched off.
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  engine::Click("Canvas/Btn");
  Frame();
  EXPECT_EQ(clicks, 0);
  events->SetEnabled(true);
  engine::Click("Canvas/Btn");
  Frame();
  // Exactly 1 and not 2: the click sent while the system was off is dropped, not replayed once it
  // is on again.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverInterfaceAndWithoutEventSystem) {
  Panel("P", nullptr, {0, 0}, {200, 200});
  auto* ghost = Panel("Ghost", nullptr, {0, 600}, {200, 200});
  ghost->raycastTarget = false;
  // Pointer positions are screen pixels with y running up: the canvas centre is (540, 960), so an
  // element anchored at {0, 600} has its centre at (540, 1560).
  Push(InputEvent::Type::PointerMove, {540, 960});
  Frame();
  EXPECT_TRUE(engine::IsPointerOverGameObject());
  Push(InputEvent::Type::PointerMove, {540, 1560});  // over a graphic that is not a raycast target
  Frame();
  EXPECT_FALSE(engine::IsPointerOverGameObject());
  // Back over P first, so that the false result below comes from the disabled event system and not
  // from where the pointer is.
  Push(InputEvent::Type::PointerMove, {540, 960});
  Frame();
  events->SetEnabled(false);
  EXPECT_FALSE(engine::IsPointerOverGameObject());
  engine::Destroy(&events->gameObject());
  // The object is gone after this frame, so the checks below use only the free and static
  // functions and no longer touch events.
  Frame();
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  EXPECT_FALSE(engine::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TopmostByCanvasOrderSiblingOrderAndRaycaster) {
  int back = 0, front = 0, sib1 = 0, sib2 = 0;
  // A second root canvas with a higher order covers the first one.
  engine::Canvas* top = engine::CreateCanvas("Top", 10);
  MakeButton("Back", nullptr, {0, 0}, &back);
  // Same place as Back, but in the canvas of order 10, so canvas order decides between the two.
  MakeButton("Front", &top->transform(), {0, 0}, &front);
  // Later siblings are drawn over earlier ones.
  MakeButton("Sib1", nullptr, {0, 500}, &sib1);
  // Shifted by 50, so it spans -50 to 150 around the centre while Sib1 spans -100 to 100. The
  // click at +20 lies in both, and sibling order has to decide.
  MakeButton("Sib2", nullptr, {50, 500}, &sib2);
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  engine::ClickAt({540 + 20, 960 + 500});
  Frame();
  EXPECT_EQ(sib2, 1);
  EXPECT_EQ(sib1, 0);

  // Without a raycaster the top canvas lets the pointer through.
  top->gameObject().GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);
}

TEST_F(EventSystemTest, OverrideCanvasAddedAndRemovedAtRunTimeChangesWhatIsOnTop) {
  int low = 0, high = 0;
  Button* lowBtn = MakeButton("Low", nullptr, {0, 0}, &low);
  MakeButton("High", nullptr, {0, 0}, &high);  // later sibling: on top
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_EQ(high, 1);
  // Order 5 lifts Low over High although Low is the earlier sibling.
  engine::Canvas* c = engine::AddOverrideCanvas(lowBtn->gameObject(), "Popup", 5);
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_EQ(low, 1);
  // Only the canvas component is destroyed. The button stays, and the Frame that follows lets the
  // removal take effect before the next click.
  engine::Destroy(c);
  Frame();
  engine::ClickAt({540, 960});
  Frame();
  EXPECT_EQ(high, 2);
  EXPECT_EQ(low, 1);
}

TEST_F(EventSystemTest, PointerEventSequenceWithDragOfThePressedElement) {
  auto* img = Panel("P", nullptr, {0, 0}, {400, 400});
  Probe* probe = img->gameObject().AddComponent<Probe>();
  Push(InputEvent::Type::PointerMove, {540, 960});
  // Move and press go into one frame and must be handled in the order they were pushed: enter
  // comes before down.
  Push(InputEvent::Type::PointerDown, {540, 960});
  Frame();
  Push(InputEvent::Type::PointerUp, {540, 960});
  Frame();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
  probe->log.clear();

  // The pointer never left the element, so the second log starts with down and has no enter.
  Push(InputEvent::Type::PointerDown, {540, 960});
  Frame();
  // The first move of 20 pixels yields both begin and drag; the second move adds only a drag.
  Push(InputEvent::Type::PointerMove, {560, 960});
  Frame();
  Push(InputEvent::Type::PointerMove, {600, 960});
  Frame();
  Push(InputEvent::Type::PointerUp, {600, 960});
  Frame();
  // The pressed element is also the dragged one, so the release still clicks it.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
  probe->log.clear();

  // Leaving the element.
  Push(InputEvent::Type::PointerMove, {10, 10});
  Frame();
  // The button is up by now, so moving away reports an exit and no further drag.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"exit"}));
}

TEST_F(EventSystemTest, MaskedPartsAreNotHit) {
  auto* view = Box("View", nullptr, {0, 0}, {400, 400});
  view->gameObject().AddComponent<engine::RectMask2D>();
  int inside = 0, outside = 0;
  MakeButton("In", view, {0, 0}, &inside);
  // Spans 350 to 450 above the view's centre, while the view ends at 200: the click is aimed at a
  // spot the mask cuts off.
  MakeButton("Out", view, {0, 400}, &outside);  // scrolled out of the view
  engine::Click("Canvas/View/In");
  Frame();
  engine::Click("Canvas/View/Out");
  Frame();
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
}

TEST_F(EventSystemTest, ButtonPointerDownHookAndInteractableSwitch) {
  int clicks = 0, downs = 0;
  Button* b = MakeButton("B", nullptr, {}, &clicks);
  b->onPointerDown.AddListener([&] { ++downs; });
  engine::Click("Canvas/B");
  Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  engine::Click("Canvas/B");
  Frame();
  // Switching interactable off silences the pointer-down hook as well as the click.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  // The listener list: invoke as the back key does, then replace every listener.
  b->interactable = true;
  // Calls the listeners directly, without the event system, so the count changes with no Frame.
  b->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
  // Also drops the counting listener added by MakeButton. The next click therefore gives 2 + 10 =
  // 12; had the old listener stayed, it would be 13.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] { clicks += 10; });
  engine::Click("Canvas/B");
  Frame();
  EXPECT_EQ(clicks, 12);
}

TEST_F(EventSystemTest, ClickHandlerThatDisablesInputAndDestroysItsPopupIsSafe) {
  auto* popup = Box("Popup", nullptr, {}, {600, 600});
  int clicks = 0;
  Button* b = MakeButton("Close", popup, {}, &clicks);
  // Runs after the counting listener, in the middle of the button's own click: it switches off the
  // event system and destroys the popup that holds the button being clicked.
  b->onClick.AddListener([&] {
    events->SetEnabled(false);
    // This is the fixture's member named engine; the namespace is still found before "::", because
    // lookup there skips variables.
    engine.DestroyImmediate(&popup->gameObject());
  });
  engine::Click("Canvas/Popup/Close");
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine::FindByPath("Canvas/Popup"), nullptr);
  events->SetEnabled(true);
  // Further frames with input on again give any leftover reference to the destroyed button a
  // chance to show up.
  Frame(2);
}

}  // namespace
