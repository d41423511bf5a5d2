#pragma once
// A line at the top of the screen, kept for the whole session, saying that settings cannot be
// kept on this device (the settings store could not be opened). It takes no input.
namespace Tobrel::Scripts::CommonUI {

class StorageNotice {
 public:
  static constexpr const char* kObjectName = "StorageNotice";
  static constexpr const char* kText =
      "Settings cannot be saved on this device: your progress is kept, settings last until you quit.";
  // Shows the notice once; later calls do nothing.
  static void Show();
};

}  // namespace Tobrel::Scripts::CommonUI
