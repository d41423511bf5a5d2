// The back key in every situation, the input gate and the common helpers' edge cases.
#include <functional>

#include "UiGameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/InterfaceData.h"
#include "src/common/SingletonBehaviour.h"

namespace uitest {
namespace {

using Tobrel::ProcessConfig;
using ui::Popups::Loading;

// TestNoBack shows the same popup as Test, but with its back-key handling switched off.
enum class Open { None, Test, TestNoBack, Loading };
enum class Expect { Nothing, TopCloses, SettingOpens, ExitOpens };

// One row of the matrix: the scene, what is open in it, what is going on, and the single outcome
// the back key may have.
struct BackCase {
  const char* name;
  const char* scene;
  Open open;
  // Run right before the key press to set a blocking flag. It is called without a check, so a row
  // with nothing to set passes a function that does nothing; an empty one would throw.
  std::function<void()> busy;
  std::function<bool()> gameHook;  // may be empty
  Expect expect;
};

class BackKeyTest : public SessionTest {};

// The rows share one session, so each must leave no popup and no flag behind for the next.
TEST_F(BackKeyTest, Matrix) {
  auto yes = [] { return true; };
  auto no = [] { return false; };
  auto idle = [] {};
  // On the map the key offers to exit. In the game the hook decides: true opens the settings,
  // while false or no hook at all does nothing. The main scene ignores the key even when the hook
  // says true. An open popup takes the key before any of this, and the busy flags block it in each
  // case.
  const BackCase cases[] = {
      {"map, nothing open", "map", Open::None, idle, {}, Expect::ExitOpens},
      {"map, signing in", "map", Open::None, [] { ProcessConfig::IsSigning = true; }, {}, Expect::Nothing},
      {"map, input off", "map", Open::None, [] { InputController::CanInput = false; }, {}, Expect::Nothing},
      {"game, between shots", "game", Open::None, idle, yes, Expect::SettingOpens},
      {"game, tutorial step or mid-shot", "game", Open::None, idle, no, Expect::Nothing},
      {"game, no level game", "game", Open::None, idle, {}, Expect::Nothing},
      {"game, advert showing", "game", Open::None, [] { ProcessConfig::IsAdDisplaying = true; }, yes, Expect::Nothing},
      {"main scene", "main", Open::None, idle, yes, Expect::Nothing},
      {"popup open", "map", Open::Test, idle, {}, Expect::TopCloses},
      {"popup open, animation playing",
       "map",
       Open::Test,
       [] { ProcessConfig::IsAnimationPlaying = true; },
       {},
       Expect::Nothing},
      {"popup ignores the key", "map", Open::TestNoBack, idle, {}, Expect::Nothing},
      {"loading popup", "game", Open::Loading, idle, yes, Expect::Nothing},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine().scenes().LoadScene(c.scene);
    host->RunFrames(1);
    // Assigned for every row, also when empty, so that a hook from the row before can't answer for
    // this one.
    PopupHooks::CanOpenSettingsFromGame = c.gameHook;
    Popup* top = nullptr;
    if (c.open == Open::Test || c.open == Open::TestNoBack) {
      top = menu().ShowPopup<TestPopup>();
      top->IsBackBtnEnabled = c.open == Open::Test;
    } else if (c.open == Open::Loading) {
      top = menu().ShowPopup<Loading>();
    }
    FinishOpening();
    // Set only after the popup has had its opening, so the flags bear on the key press alone.
    c.busy();
    PressBack();
    // These flags are static and would otherwise block the key in the following rows. CanInput
    // belongs to InputController and is put back separately.
    ProcessConfig::ResetFlags();
    InputController::CanInput = true;

    // All three outcomes are compared in every row, so a row that expects nothing demands that
    // none of them happened, and one that expects the settings also rules out the exit popup.
    EXPECT_EQ(top && top->IsClosing(), c.expect == Expect::TopCloses);
    EXPECT_EQ(menu().GetPopupOpened<Setting>() != nullptr, c.expect == Expect::SettingOpens);
    EXPECT_EQ(menu().GetPopupOpened<ExitGame>() != nullptr, c.expect == Expect::ExitOpens);

    // Clean up for the next case.
    FinishOpening();
    // Loops over a copy, since closing a popup may change the stack. The references go empty when
    // their popup is destroyed, hence the check.
    for (auto& p : std::vector<engine::Ref<Popup>>(menu().popupStack.begin(), menu().popupStack.end()))
      if (p) p->Close();
    RunSeconds(1.3f);
    // Ends the whole matrix if a popup is left, because later rows rely on an empty stack.
    ASSERT_EQ(MenuManager::Count(), 0);
  }
}

// Puts one button with a click counter on screen, so a test can tell whether the gate let a tap
// through.
class InputGateTest : public SessionTest {
 protected:
  int clicks = 0;
  void SetUp() override {
    SessionTest::SetUp();
    engine::Canvas* hud = engine::CreateCanvas("Hud");
    engine::GameObject* btn = engine::CreateUiObject("Btn", &hud->transform());
    engine::AsRect(btn->transform())->SetSizeDelta({300, 200});
    btn->AddComponent<engine::Image>();
    btn->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
    host->RunFrames(1);
  }
  void Tap() {
    // Click is expected to succeed even while input is off, so only the counter shows whether the
    // tap arrived. A failure here leaves this helper, not the calling test.
    ASSERT_TRUE(engine::Click("Hud/Btn"));
    host->RunFrames(2);
  }
};

TEST_F(InputGateTest, InputGateSwitchesTheEventSystemAndLogsEvenWithLoggingOff) {
  InputController* gate = InputController::Instance();
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->UIEventSystem);
  Tap();
  EXPECT_EQ(clicks, 1);

  LogCapture log;
  gate->DisableInput();
  EXPECT_TRUE(log.Has("Input Disabled."));
  EXPECT_FALSE(InputController::IsInputEnable());
  EXPECT_FALSE(gate->UIEventSystem->enabled());
  // Closed input counts as a process under way, which holds back code that asks before acting.
  EXPECT_TRUE(ProcessConfig::InProcess(true));
  Tap();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(InputController::IsPointerOverInterface());

  gate->EnableInput();
  EXPECT_TRUE(log.Has("Input Enabled."));
  EXPECT_TRUE(gate->UIEventSystem->enabled());
  Tap();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputGateTest, SecondControllerDestroysItselfAndTheFirstKeepsTheGate) {
  InputController* first = InputController::Instance();
  engine::GameObject* go = engine::GameObject::Create("InputController2");
  // The reference turns false once the component is destroyed, which is how the test sees the
  // duplicate go.
  engine::Ref<engine::EventSystem> secondEs = go->AddComponent<engine::EventSystem>();
  go->AddComponent<InputController>();
  host->RunFrames(1);
  EXPECT_FALSE(secondEs);
  EXPECT_EQ(InputController::Instance(), first);
  first->DisableInput();
  // Had the second event system survived, it could still deliver this tap.
  Tap();
  EXPECT_EQ(clicks, 0);
  first->EnableInput();
}

TEST_F(InputGateTest, SecondMenuManagerDestroysItself) {
  MenuManager* first = MenuManager::Instance();
  EXPECT_EQ(MenuManager::Create(), first);
  engine::Ref<engine::GameObject> dup = engine::GameObject::Create("Popups2");
  dup->AddComponent<MenuManager>();
  host->RunFrames(1);
  EXPECT_FALSE(dup);
  EXPECT_EQ(MenuManager::Instance(), first);
  // A popup still opens under the first one.
  EXPECT_NE(menu().ShowPopup<TestPopup>(), nullptr);
}

// A type used only here, so clearing its instance doesn't disturb the singletons of the session.
struct Lookup : SingletonBehaviour<Lookup> {};

TEST_F(InputGateTest, SingletonIsFoundBeforeItRegistersAndADuplicateGoes) {
  engine::GameObject* a = engine::GameObject::Create("A");
  Lookup* la = a->AddComponent<Lookup>();
  // Forgets the registered instance, so the next call has to find the component by searching for
  // it.
  Lookup::SetInstance(nullptr);
  EXPECT_EQ(Lookup::Instance(), la);
  engine::Ref<engine::GameObject> b = engine::GameObject::Create("B");
  b->AddComponent<Lookup>();
  host->RunFrames(1);
  EXPECT_FALSE(b);
  EXPECT_EQ(Lookup::Instance(), la);
}

TEST_F(InputGateTest, SetEventsThriceLeavesOnlyTheLastListener) {
  auto* button = engine::FindByPath("Hud/Btn")->GetComponent<engine::Button>();
  std::vector<int> calls;
  for (int i = 1; i <= 3; ++i) InterfaceData::SetEvents(button, [&calls, i] { calls.push_back(i); });
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  Tap();
  EXPECT_EQ(calls, std::vector<int>{3});
  // SetEvents replaces what was there, including the fixture's own counter, so the tap no longer
  // reaches it.
  EXPECT_EQ(clicks, 0);

  auto* text = engine::CreateUiObject("Label")->AddComponent<engine::Text>();
  InterfaceData::SetTexts(text, -12);
  EXPECT_EQ(text->text, "-12");
  InterfaceData::SetTexts(text, std::string("<color=yellow>Hi</color>"));
  EXPECT_EQ(text->text, "<color=yellow>Hi</color>");
}

}  // namespace
}  // namespace uitest
