// The popup stack: opening over other popups, closing while busy, callbacks, double closes,
// popups without animation or template, and the lifetime of what a popup starts.
#include <functional>

#include "UiGameFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/ui/Fader.h"

namespace uitest {
namespace {

using Tobrel::ProcessConfig;
using ui::Popups::Loading;

// Both the alpha and the interactable flag must agree. A popup halfway through a fade, say at
// alpha 0.5, is neither Hidden nor Visible, so a test that checks both also notices an unfinished
// fade.
bool Hidden(Popup* p) { return p->canvasGroup->alpha < 0.01f && !p->canvasGroup->interactable; }
bool Visible(Popup* p) { return p->canvasGroup->alpha > 0.99f && p->canvasGroup->interactable; }

class PopupStackTest : public SessionTest {};

// RegisterTestPopups has no entry for this class, so opening it has no template to work from.
struct Unknown : Popup {
  static constexpr const char* ClassName = "UnknownPopup";
};
// Shares its ClassName with TestPopup, so a lookup by name succeeds and the mismatch lies in the
// type alone.
struct WrongClass : TestPopup {
  static constexpr const char* ClassName = "TestPopup";
};

// The popup type is a template argument of ShowPopup, so a table row carries it inside a function
// that returns the base pointer. lowerHidden is the state expected of the popup underneath once
// the upper one is open.
struct StackCase {
  const char* name;
  std::function<Popup*(MenuManager&)> openUpper;
  bool lowerHidden;
};

TEST_F(PopupStackTest, UpperPopupHidesOrKeepsTheLowerOneAndClosingShowsItAgain) {
  const StackCase cases[] = {
      {"normal", [](MenuManager& m) -> Popup* { return m.ShowPopup<Setting>(); }, true},
      {"overlap", [](MenuManager& m) -> Popup* { return m.ShowPopup<OverlapPopup>(); }, false},
      {"loading", [](MenuManager& m) -> Popup* { return m.ShowPopup<Loading>(); }, true},
  };
  // The cases share one session, so a pass has to leave the stack empty or the count of 1 checked
  // in the next pass would be off.
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestPopup* lower = menu().ShowPopup<TestPopup>();
    ASSERT_NE(lower, nullptr);
    FinishOpening();
    ASSERT_TRUE(Visible(lower));

    Popup* upper = c.openUpper(menu());
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(menu().TopPopup(), upper);
    // RunSeconds counts 60 frames to the second, so this is 9 frames, three more than the fade
    // needs.
    RunSeconds(0.15f);  // the hide fade takes 0.1 s
    EXPECT_EQ(Hidden(lower), c.lowerHidden);
    EXPECT_EQ(Visible(lower), !c.lowerHidden);
    // The upper popup may still be opening here, and a Close made during the opening would be
    // dropped.
    FinishOpening();

    upper->Close();
    RunSeconds(0.35f);  // hide animation, then the 0.05 s show fade of the lower one
    EXPECT_TRUE(Visible(lower));
    EXPECT_EQ(menu().TopPopup(), lower);
    EXPECT_EQ(MenuManager::Count(), 1);

    lower->Close();
    RunSeconds(1.3f);
    EXPECT_EQ(MenuManager::Count(), 0);
  }
}

// makeBusy sets the state under test, and closes tells whether the first Close must be accepted in
// that state.
struct BusyCase {
  const char* name;
  bool loadingOnTop;
  std::function<void()> makeBusy;
  bool closes;
};

TEST_F(PopupStackTest, CloseWhileBusyIsDroppedUnlessLoadingIsOnTop) {
  const BusyCase cases[] = {
      {"idle", false, [] {}, true},
      {"advert showing", false, [] { ProcessConfig::IsAdDisplaying = true; }, false},
      {"input off", false, [] { InputController::CanInput = false; }, false},
      {"signing in", false, [] { ProcessConfig::IsSigning = true; }, false},
      {"animation playing", false, [] { ProcessConfig::IsAnimationPlaying = true; }, false},
      {"purchase only", false, [] { ProcessConfig::IsPurchasing = true; }, true},
      {"advert showing, loading on top", true, [] { ProcessConfig::IsAdDisplaying = true; }, true},
  };
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestPopup* popup = menu().ShowPopup<TestPopup>();
    FinishOpening();
    Loading* loading = c.loadingOnTop ? menu().ShowPopup<Loading>() : nullptr;
    FinishOpening();
    // Set after both popups have opened, so that the opening itself is not what decides whether
    // Close is dropped.
    c.makeBusy();
    LogCapture log;
    // With loading on top this closes the popup beneath it, not the loading popup.
    popup->Close();
    EXPECT_EQ(popup->IsClosing(), c.closes);
    if (!c.closes) {
      // A dropped Close logs the advert flag: "Print : True" while an advert shows, "Print :
      // False" for input off, signing in or an animation. The flag is read again here, so this
      // check has to come before ResetFlags.
      EXPECT_TRUE(log.Has(std::string("Print : ") + (ProcessConfig::IsAdDisplaying ? "True" : "False")));
    }
    ProcessConfig::ResetFlags();
    InputController::CanInput = true;
    // Clean up for the next case.
    if (loading) loading->Close();
    // Where the first Close was dropped, this one empties the stack. Where it was accepted, this
    // is a second Close and must do no harm.
    popup->Close();
    RunSeconds(1.3f);
    // Stops the test at a leftover popup, which would otherwise upset the following cases.
    ASSERT_EQ(MenuManager::Count(), 0);
  }
}

TEST_F(PopupStackTest, TapOnCloseWhileThePopupIsStillOpeningIsDropped) {
  TestPopup* popup = menu().ShowPopup<TestPopup>();
  // One frame puts the popup in the middle of its opening, which the next assertion confirms.
  host->RunFrames(1);
  ASSERT_TRUE(ProcessConfig::IsPopupProcessing);
  LogCapture log;
  ASSERT_TRUE(engine::Click("Popups/TestPopup/Panel/CloseBtn"));
  host->RunFrames(1);
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_TRUE(log.Has("Print : False"));

  // The same button is tapped again after the opening, so timing is the one thing that differs
  // between the dropped tap and the accepted one.
  FinishOpening();
  ASSERT_TRUE(engine::Click("Popups/TestPopup/Panel/CloseBtn"));
  host->RunFrames(1);
  EXPECT_TRUE(popup->IsClosing());
}

TEST_F(PopupStackTest, PopupThatReplacesItsCloseHandlersOnEnableKeepsOnlyItsOwn) {
  OwnClosePopup* popup = menu().ShowPopup<OwnClosePopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->closeButton);
  FinishOpening();
  ASSERT_TRUE(engine::Click("Popups/OwnClosePopup/Panel/CloseBtn"));
  host->RunFrames(1);
  EXPECT_EQ(popup->ownCloses, 1);
  // The popup's own handler just counts, so staying open shows that the standard close handler is
  // gone.
  EXPECT_FALSE(popup->IsClosing());
  PressBack();  // the back key taps the same handlers
  EXPECT_EQ(popup->ownCloses, 2);
}

TEST_F(PopupStackTest, ResultDefaultsToYesAndCloseActionReplacesTheCallback) {
  int shown = 0;
  std::vector<EPopupResult> results;
  TestPopup* a = menu().ShowPopup<TestPopup>([&] { ++shown; }, [&](EPopupResult r) { results.push_back(r); });
  EXPECT_EQ(shown, 0);  // not before the show animation ends
  FinishOpening();
  EXPECT_EQ(shown, 1);
  a->Close();
  RunSeconds(0.3f);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], EPopupResult::Yes);

  int actions = 0;
  TestPopup* b = menu().ShowPopup<TestPopup>({}, [&](EPopupResult r) { results.push_back(r); });
  FinishOpening();
  // If the opening callback still ran, Cancel would turn up as a second entry in results.
  b->result = EPopupResult::Cancel;
  b->Close([&] { ++actions; });
  RunSeconds(0.3f);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(results.size(), 1u) << "the close callback given at opening must not run";
}

TEST_F(PopupStackTest, ClosingTwiceRunsTheCallbackOnceAndDestroysOnce) {
  int closed = 0, raised = 0;
  auto sub = Popup::OnClosePopup.Subscribe([&](Popup*) { ++raised; });
  // Held through a Ref because the popup is destroyed during the test: the Ref then tests false,
  // where a raw pointer would dangle.
  engine::Ref<TestPopup> popup = menu().ShowPopup<TestPopup>({}, [&](EPopupResult) { ++closed; });
  FinishOpening();
  popup->Close();
  popup->Close();
  RunSeconds(0.3f);
  // After 0.3 s the popup is closed but not yet destroyed, which the replayed calls below depend
  // on.
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->canvasGroup->blocksRaycasts);
  // The hide animation's end event replayed.
  popup->AfterHideAnimation();
  popup->AfterHideStaticAnimation();
  RunSeconds(1.2f);
  // The second Close and the two replayed calls each had a chance to raise these counts to 2.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(popup);
  EXPECT_EQ(MenuManager::Count(), 0);
  // The event is static and its handler writes to a local of this test, so it must not stay
  // subscribed after the test returns.
  Popup::OnClosePopup.Unsubscribe(sub);
}

TEST_F(PopupStackTest, TweensAndDelayedCallsOfAPopupDieWithIt) {
  engine::Ref<TestPopup> popup = menu().ShowPopup<TestPopup>();
  FinishOpening();
  auto* panel = popup->transform().Find("Panel")->gameObject().GetComponent<engine::Image>();
  int updates = 0;
  bool lateCall = false;
  // A count-up on a child and a delayed close, both longer than the popup lives.
  engine::Tweens::Float(panel, 0, 100, 5.0f, [&](float) { ++updates; }).SetUpdate(true);
  popup->InvokeRealtime("LateClose", 3.0f, [&] { lateCall = true; });
  RunSeconds(0.2f);
  // A tween that had not run at all would pass the later comparison too, so this first proves that
  // it was counting.
  ASSERT_GT(updates, 0);
  popup->Close();
  RunSeconds(1.5f);
  ASSERT_FALSE(popup);
  int atDestroy = updates;
  // By the end 0.2 + 1.5 + 4.0 = 5.7 s have passed since both were started, beyond the 3 s call
  // and the 5 s tween, so either would have shown itself had it survived.
  RunSeconds(4.0f);
  EXPECT_EQ(updates, atDestroy);
  EXPECT_FALSE(lateCall);
  EXPECT_EQ(engine::Tweens::TotalPlaying(), 0);
}

TEST_F(PopupStackTest, TemplateWithoutAnimatorShowsAndHidesAtOnce) {
  int shown = 0, closed = 0;
  engine::Ref<BarePopup> popup = menu().ShowPopup<BarePopup>([&] { ++shown; }, [&](EPopupResult) { ++closed; });
  ASSERT_TRUE(popup);
  // No frame has run since ShowPopup, so the show callback ran inside that call. The close
  // callback is checked the same way right after Close.
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(ProcessConfig::IsPopupProcessing);
  EXPECT_FALSE(ProcessConfig::InProcess());
  popup->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(MenuManager::Count(), 0);
  RunSeconds(0.2f);
  EXPECT_FALSE(popup);
  EXPECT_EQ(ui::PopupTemplate::Validate({"BarePopup", "TestPopup", "NoSuchPopup"}).size(), 2u);
}

TEST_F(PopupStackTest, MissingOrMismatchedTemplateGivesNullAndAnError) {
  LogCapture log;
  EXPECT_EQ(menu().ShowPopup<Unknown>(), nullptr);
  // The "TestPopup" template holds a TestPopup, not the derived class.
  EXPECT_EQ(menu().ShowPopup<WrongClass>(), nullptr);
  EXPECT_EQ(MenuManager::Count(), 0);
  // A failed open must not leave this flag set, because later taps on close would then be dropped
  // as if a popup were still opening.
  EXPECT_FALSE(ProcessConfig::IsPopupProcessing);
  EXPECT_GE(log.lines.size(), 2u);
  host->RunFrames(1);
  EXPECT_EQ(engine::FindByPath("Popups/TestPopup"), nullptr);
}

TEST_F(PopupStackTest, StackQueriesAndImmediateDestruction) {
  menu().ShowPopup<TestPopup>();
  menu().ShowPopup<DerivedTestPopup>();
  menu().ShowPopup<Setting>();
  FinishOpening();
  EXPECT_NE(menu().GetPopupOpened<TestPopup>(), nullptr);
  // DerivedTestPopup is a TestPopup as well and lies higher in the stack, so the name is needed to
  // tell which of the two was found.
  EXPECT_EQ(menu().GetPopupOpened<TestPopup>()->gameObject().name(), "TestPopup");
  EXPECT_TRUE(menu().IsContainPopup<DerivedTestPopup>());
  EXPECT_FALSE(menu().IsContainPopup<LifeShop>());

  menu().DestroySecondToLastPopup();  // the derived one, under the top
  EXPECT_FALSE(menu().IsContainPopup<DerivedTestPopup>());
  EXPECT_EQ(MenuManager::Count(), 2);
  // The stack was TestPopup, DerivedTestPopup, Setting. With the middle one gone, this leaves just
  // Setting.
  menu().DestroyIfPopupExists<TestPopup>();
  EXPECT_EQ(MenuManager::Count(), 1);
  EXPECT_EQ(menu().GetPopupOpened<TestPopup>(), nullptr);
  // SetUp turns this logging off, and the two messages checked below are expected with it on.
  LogData::IsLogEnable = true;
  LogCapture log;
  menu().DestroySecondToLastPopup();
  menu().DestroyIfPopupExists<LifeShop>();
  EXPECT_TRUE(log.Has("Not enough popups to destroy the second-to-last one."));
  EXPECT_TRUE(log.Has("Not Found: LifeShop"));
}

TEST_F(PopupStackTest, BannerFollowsTheTopPopupAndStaysOnTheMap) {
  bool showing = false;
  // The hooks stand on the local flag, so showing and hiding a banner can be read back from it.
  // They capture that local by reference, and TearDown resets them.
  PopupHooks::IsBannerAllowed = [] { return true; };
  PopupHooks::IsBannerShowing = [&] { return showing; };
  PopupHooks::ShowBanner = [&] { showing = true; };
  PopupHooks::HideBanner = [&] { showing = false; };
  for (const char* sceneName : {"map", "game"}) {
    SCOPED_TRACE(sceneName);
    engine().scenes().LoadScene(sceneName);
    host->RunFrames(1);
    TestPopup* p = menu().ShowPopup<TestPopup>();
    EXPECT_FALSE(showing);
    FinishOpening();
    showing = true;  // a banner put up by the scene
    p->Close();
    RunSeconds(0.3f);
    // Once the last popup closes, the banner must still be up on the map and must have been taken
    // down in the game scene.
    EXPECT_EQ(showing, std::string(sceneName) == "map");
  }
  engine().scenes().LoadScene("game");
  host->RunFrames(1);
  OverlapPopup* o = menu().ShowPopup<OverlapPopup>([] {}, {}, {});
  // Set after the popup has opened, so CheckBannerAd is called by hand to apply it. The game case
  // above left showing false.
  o->IsBannerAdEnable = true;
  o->CheckBannerAd();
  EXPECT_TRUE(showing);
}

TEST_F(PopupStackTest, PopupsStayOpenAcrossSceneLoads) {
  engine::Ref<TestPopup> popup = menu().ShowPopup<TestPopup>();
  FinishOpening();
  engine().scenes().LoadScene("game");
  host->RunFrames(2);
  EXPECT_EQ(scene(), "game");
  // The Ref tests false if the scene load destroyed the object, which the stack count alone might
  // not reveal.
  EXPECT_TRUE(popup);
  EXPECT_EQ(MenuManager::Count(), 1);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class PopupFrameworkTest : public SessionTest {};

// The dimmer swings from clear to 0.8 in 0.4 s of real time and catches taps only while it shows.
TEST_F(PopupFrameworkTest, DimmerSwingsInPointFourSecondsAndBlocksTapsWhileItShows) {
  auto* fader = menu().fader.get();
  ASSERT_NE(fader, nullptr);
  // SetUp has already run 30 frames, 0.5 s, so the initial dimming has cleared.
  ASSERT_NEAR(fader->currentAlpha, 0.0f, 1e-4f);
  EXPECT_FALSE(fader->fader->raycastTarget);
  fader->FadeIn();
  host->RunFrames(12);  // 0.2 s
  // Half of the 0.4 s swing gives half of 0.8, which is 0.4. A frame moves the alpha by about
  // 0.033, so the tolerance is less than one frame.
  EXPECT_NEAR(fader->currentAlpha, 0.4f, 0.03f);
  EXPECT_TRUE(fader->fader->raycastTarget);
  // 12 + 13 = 25 frames, one more than the 24 that 0.4 s takes.
  host->RunFrames(13);
  EXPECT_TRUE(fader->IsFaded());
  EXPECT_NEAR(fader->currentAlpha, 0.8f, 1e-4f);
  fader->FadeOut();
  host->RunFrames(25);
  EXPECT_NEAR(fader->currentAlpha, 0.0f, 1e-4f);
  EXPECT_FALSE(fader->fader->raycastTarget);
}

TEST_F(PopupFrameworkTest, OpenEventAfterCloseActionAndCloseAll) {
  std::vector<std::string> opened;
  const uint64_t id = Popup::OnOpenPopup.Subscribe([&](Popup* p) { opened.push_back(p->gameObject().name()); });
  auto* first = menu().ShowPopup<TestPopup>();
  FinishOpening();
  auto* second = menu().ShowPopup<DerivedTestPopup>();
  FinishOpening();
  Popup::OnOpenPopup.Unsubscribe(id);
  EXPECT_EQ(opened, (std::vector<std::string>{"TestPopup", "DerivedTestPopup"}));

  int afterClose = 0;
  first->OnAfterCloseAction = [&] { ++afterClose; };
  second->OnAfterCloseAction = [&] { ++afterClose; };
  menu().CloseAllPopups();
  // The stack is empty as soon as CloseAllPopups returns, while the after-close actions are
  // checked only after 90 frames, 1.5 s.
  EXPECT_EQ(MenuManager::Count(), 0);
  host->RunFrames(90);  // hidden, then destroyed
  EXPECT_EQ(afterClose, 2);
}

}  // namespace
}  // namespace uitest
