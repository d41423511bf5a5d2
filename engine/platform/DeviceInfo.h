#pragma once
// Device and application facts, and the few device actions the game uses. Main thread only.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DeviceInfo {
 public:
  static constexpr const char* kIdentityFileName = "fennick-device-id";
  static constexpr const char* kPlatformName = "Linux";
  static constexpr const char* kDefaultAppVersion = "1.0";

  // A random GUID made once per data folder and kept in kIdentityFileName inside it (the data
  // folder reset keeps it). An identity that older builds kept beside the folder is moved in by
  // the first folder that finds none of its own. When the file cannot be written the id lives
  // for this run only (logged). Never empty.
  static std::string UniqueDeviceIdentifier();
  // Where the identity is kept; empty restores the default. Forgets the cached id.
  static void SetIdentityFile(const std::filesystem::path& path);
  static std::filesystem::path IdentityFile();

  static std::string PlatformName();  // "Linux"
  static std::string AppVersion();    // "1.0" unless overridden
  static void SetAppVersion(std::optional<std::string> version);
  static std::string DeviceModel();  // machine name and architecture, e.g. "Linux x86_64"
  static void SetDeviceModel(std::optional<std::string> model);
  // Screen size in pixels (the window's, 1080x1920 headless).
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  static void SetKeepScreenAwake(bool on);
  static bool KeepScreenAwake();

  // Opens an http, https or mailto link outside the game (UrlOpener: argument vector, no shell).
  static bool OpenURL(const std::string& url);

  // Asks the engine to quit at the end of the frame.
  static void Quit();
};

}  // namespace engine
