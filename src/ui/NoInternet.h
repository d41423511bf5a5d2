#pragma once
// The general message popup for a missing connection or missing adverts: a header, a text and a
// Continue button that closes it.
#include <functional>
#include <string>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class NoInternet : public Popup {
 public:
  static constexpr const char* ClassName = "NoInternet";

  engine::Ref<engine::Button> ContinueBtn;
  engine::Ref<engine::Text> HeaderTxt, InfoTxt, ContinueTxt;

  void SetData(const std::string& header, const std::string& info);

  // Switches input off and opens the popup with the texts; input comes back on once it has
  // opened, and `onClosed` runs when it has closed. False (input back on) without a template.
  static bool Open(const std::string& header, const std::string& info, std::function<void()> onClosed = {});
  // "No Ads" when the device has a connection, else "No Internet", each with its text.
  static bool OpenNoAds(std::function<void()> onClosed = {});

  void Init() override;
  void OnEnable() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
