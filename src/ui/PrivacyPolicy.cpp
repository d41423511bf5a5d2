/*
 * Shows the consent window with two link buttons and an accept button. RegisterTemplate builds the
 * buttons, Init finds them by the same names, and OnEnable attaches the link handlers, which both
 * end in OpenLink. Accept goes through the normal Close(), so the stored close callback runs as it
 * does for the cross.
 */
#include "src/ui/PrivacyPolicy.h"

#include "engine/ui/Button.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {
// The press handling runs before the address is checked, so an empty address still counts as a
// press. A std::exception is logged here and does not reach the button's click code.
void OpenLink(engine::Button* pressed, const std::string& url, const char* what) {
  try {
    Veskato::Extends::OnClick(pressed, -0.02f);
    if (url.empty()) {
      LogData::LogWarning(std::string(what) + " link is empty.");
      return;
    }
    Veskato::Extends::OpenURL(url);
    LogData::Log(std::string(what) + " link opened.");
  } catch (const std::exception& e) {
    LogData::LogError(std::string(what) + " link failed: " + e.what());
  }
}
}  // namespace

void PrivacyPolicy::Init() {
  Popup::Init();
  if (!PrivacyPolicyBtn) PrivacyPolicyBtn = UiBuild::Find<engine::Button>(transform(), "Panel/PrivacyPolicyBtn");
  if (!TermsBtn) TermsBtn = UiBuild::Find<engine::Button>(transform(), "Panel/TermsBtn");
  // Accepting is closing the consent; the button says so where the cross alone would not.
  if (auto* accept = UiBuild::Find<engine::Button>(transform(), "Panel/AcceptBtn"))
    accept->onClick.AddListener(this, [this] { Close(); });
}

void PrivacyPolicy::OnEnable() {
  InterfaceData::SetEvents(PrivacyPolicyBtn.get(), [this] {
    // The address is read at the moment of the press, not when the popup is enabled.
    OpenLink(PrivacyPolicyBtn.get(), GameDataHandle::ConstantData().PrivacyURL, "Privacy policy");
  });
  InterfaceData::SetEvents(TermsBtn.get(),
                           [this] { OpenLink(TermsBtn.get(), GameDataHandle::ConstantData().TermsURL, "Terms"); });
}

void PrivacyPolicy::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1000};
  layout.header = "Privacy Policy";
  // The button names must match the paths used in Init. The buttons step down by 160, which leaves
  // 40 between the first two at 120 high.
  MenuPopupTemplate::Register<PrivacyPolicy>(layout, [](engine::Transform& panel) {
    UiBuild::Label(panel, "Info", "Please read and accept our privacy policy and terms to continue.", 44, {0, 160},
                   {780, 260}, engine::Color::black());
    UiBuild::TextButton(panel, "PrivacyPolicyBtn", "Privacy Policy", {0, -60}, {560, 120},
                        engine::Color::FromBytes(52, 101, 164));
    UiBuild::TextButton(panel, "TermsBtn", "Terms", {0, -220}, {560, 120}, engine::Color::FromBytes(52, 101, 164));
    UiBuild::TextButton(panel, "AcceptBtn", "Accept", {0, -380}, {560, 130}, engine::Color::FromBytes(46, 139, 87));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
