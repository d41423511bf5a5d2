#pragma once
// A headless session with the popup manager, the input gate and the busy flags, and test popups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/startup/ProcessConfig.h"
#include "src/startup/SceneChangeHooks.h"
#include "src/startup/SessionObjects.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/PopupTemplate.h"
#include "support/TestHost.h"

namespace uitest {

namespace ui = Tobrel::Scripts::CommonUI;
using ui::MenuManager;
using ui::Popups::EPopupResult;
using ui::Popups::Popup;

struct TestPopup : Popup {
  static constexpr const char* ClassName = "TestPopup";
};
struct OverlapPopup : Popup {
  static constexpr const char* ClassName = "OverlapPopup";
};
// A template without an animator.
struct BarePopup : Popup {
  static constexpr const char* ClassName = "BarePopup";
};
struct DerivedTestPopup : TestPopup {
  static constexpr const char* ClassName = "DerivedTestPopup";
};
// Replaces its close button's handlers when enabled, as some game popups do.
struct OwnClosePopup : Popup {
  static constexpr const char* ClassName = "OwnClosePopup";
  int ownCloses = 0;
  void OnEnable() override;
};
// Stand-ins for popups of other parts, opened by name.
struct LifeShop : Popup {
  static constexpr const char* ClassName = "LifeShop";
};
struct Setting : Popup {
  static constexpr const char* ClassName = "Setting";
};
struct ExitGame : Popup {
  static constexpr const char* ClassName = "ExitGame";
};

void RegisterTestPopups();

// Log lines seen while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool Has(const std::string& line) const;
  int Count(const std::string& line) const;
  std::vector<std::string> lines;

 private:
  int id_;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Engine& engine() { return host->engine(); }
  MenuManager& menu() { return *MenuManager::Instance(); }
  const std::string& scene() { return engine().scenes().activeScene().name; }
  // Frames until no popup is opening (at most 2 s).
  void FinishOpening();
  void RunSeconds(float s) { host->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  void PressBack();

  std::unique_ptr<testsupport::TestHost> host;
};

}  // namespace uitest
