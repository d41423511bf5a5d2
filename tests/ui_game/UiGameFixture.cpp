/*
 * Sets up a fresh headless session for each UI test and registers the popup templates and scenes
 * the tests open. Flags and hooks are static, so SetUp resets them before the host exists, and
 * TearDown resets them again after the host is gone, which also clears whatever its destruction
 * changed. Templates are registered before the session objects are created. LogCapture collects
 * log lines through a sink that its destructor removes.
 */
#include "UiGameFixture.h"

#include <algorithm>

#include "src/common/InterfaceData.h"

namespace uitest {

void OwnClosePopup::OnEnable() {
  InterfaceData::SetEvents(closeButton.get(), [this] { ++ownCloses; });
}

void RegisterTestPopups() {
  ui::PopupLayout plain;
  ui::PopupTemplate::Register<TestPopup>(plain);
  ui::PopupTemplate::Register<DerivedTestPopup>(plain);
  ui::PopupTemplate::Register<LifeShop>(plain);
  ui::PopupTemplate::Register<Setting>(plain);
  ui::PopupTemplate::Register<ExitGame>(plain);
  ui::PopupTemplate::Register<OwnClosePopup>(plain);
  ui::PopupLayout overlap;
  overlap.blocksScene = false;
  overlap.panelSize = {400, 300};
  ui::PopupTemplate::Register<OverlapPopup>(overlap, [](OverlapPopup& p) { p.IsOverlapPopup = true; });
  ui::PopupLayout bare;
  bare.animated = false;
  ui::PopupTemplate::Register<BarePopup>(bare);
}

LogCapture::LogCapture() {
  id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
}
LogCapture::~LogCapture() { engine::Log::RemoveSink(id_); }
bool LogCapture::Has(const std::string& line) const { return Count(line) > 0; }
int LogCapture::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

void SessionTest::SetUp() {
  Tobrel::ProcessConfig::ResetFlags();
  InputController::CanInput = true;
  LogData::IsLogEnable = false;
  PopupHooks::Reset();
  SceneChangeHooks::Reset();
  host = std::make_unique<testsupport::TestHost>();
  auto& scenes = engine().scenes();
  for (const char* name : {"main", "map", "game", "PvsP"}) {
    // The scene builder runs later, so it keeps its own copy of the name.
    std::string n = name;
    scenes.Register(n, [n] { engine::GameObject::Create(n + "Root"); });
  }
  ui::PopupTemplate::RegisterFrameworkPopups();
  RegisterTestPopups();
  EnsureSessionObjects();
  // The dimmer starts dark and takes 0.4 s to clear; it keeps taps off the scene till then.
  host->RunFrames(30);
}

void SessionTest::TearDown() {
  host.reset();
  Tobrel::ProcessConfig::ResetFlags();
  InputController::CanInput = true;
  LogData::IsLogEnable = false;
  PopupHooks::Reset();
  SceneChangeHooks::Reset();
}

void SessionTest::FinishOpening() {
  // The result is not checked: an opening that outlasts 120 frames shows up in the caller's next
  // assertion.
  host->RunUntil([] { return !Tobrel::ProcessConfig::IsPopupProcessing; }, 120);
  host->RunFrames(1);
}

void SessionTest::PressBack() {
  host->Key(engine::Key::Escape, true);
  // A frame between press and release lets the session see the key down.
  host->RunFrames(1);
  host->Key(engine::Key::Escape, false);
  host->RunFrames(1);
}

}  // namespace uitest
