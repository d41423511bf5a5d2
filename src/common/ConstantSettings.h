#pragma once
// The game's outside links and two popup colours. Read-only while the game runs; the start-up
// data holder keeps one (GameConstantData). The links are build settings: a build passes its own
// through the FENNICK_APP_URL, FENNICK_PRIVACY_URL, FENNICK_TERMS_URL and FENNICK_SUPPORT_EMAIL
// definitions; without them they stay empty and opening one does nothing.
#include <string>

#include "engine/core/Math.h"

struct ConstantSettings {
#ifdef FENNICK_APP_URL
  std::string AppURL = FENNICK_APP_URL;
#else
  std::string AppURL;
#endif
#ifdef FENNICK_PRIVACY_URL
  std::string PrivacyURL = FENNICK_PRIVACY_URL;
#else
  std::string PrivacyURL;
#endif
#ifdef FENNICK_TERMS_URL
  std::string TermsURL = FENNICK_TERMS_URL;
#else
  std::string TermsURL;
#endif
#ifdef FENNICK_SUPPORT_EMAIL
  std::string SupportEmail = FENNICK_SUPPORT_EMAIL;
#else
  std::string SupportEmail;
#endif
  engine::Color PopupBG = engine::Color::black();
  engine::Color PopupClose = engine::Color::black();
};
