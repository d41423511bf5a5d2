#pragma once
// The game's outside links and two popup colours. Read-only while the game runs; the start-up
// data holder keeps one (GameConstantData). The links come from assets/config/links.json: a link
// without a scheme names a document inside the assets folder and is opened as a local file; a
// build may still pass its own through the FENNICK_APP_URL, FENNICK_PRIVACY_URL,
// FENNICK_TERMS_URL and FENNICK_SUPPORT_EMAIL definitions, which win over the file. An empty link
// hides the button that would open it.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct ConstantSettings {
  std::string AppURL;
  std::string PrivacyURL;
  std::string TermsURL;
  std::string SupportEmail;
  // The game's store title, the subject of the support mail.
  std::string StoreTitle = "Fennick";
  engine::Color PopupBG = engine::Color::black();
  engine::Color PopupClose = engine::Color::black();

  // The settings of `config/links.json` in the assets folder (built-in defaults when it is missing
  // or unreadable), then the build's definitions. Also allows local links to the assets folder.
  static ConstantSettings Load();
  // Reads the JSON text over the built-in defaults; nothing changes for text that is not an object.
  static ConstantSettings FromJson(std::string_view text);
  // A link of the file: "https:", "mailto:" kept; a relative path becomes the file link of that
  // document in the assets folder (empty when it does not exist there).
  static std::string ResolveLink(const std::string& link);
};
