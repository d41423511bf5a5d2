/*
 * Builds the outside links in layers: built-in defaults, then the JSON file, then the build's
 * definitions. Load applies them in that order and passes the page links through ResolveLink last,
 * so a definition may also name a document in the assets.
 */
#include "src/common/ConstantSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "src/common/AssetPath.h"

namespace {

// A missing key, or a value that is not text, leaves out as it was, which keeps the default.
void ReadText(const nlohmann::json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it != j.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

ConstantSettings ConstantSettings::FromJson(std::string_view text) {
  ConstantSettings settings;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return settings;
  ReadText(j, "AppURL", settings.AppURL);
  ReadText(j, "PrivacyURL", settings.PrivacyURL);
  ReadText(j, "TermsURL", settings.TermsURL);
  ReadText(j, "SupportEmail", settings.SupportEmail);
  ReadText(j, "StoreTitle", settings.StoreTitle);
  return settings;
}

std::string ConstantSettings::ResolveLink(const std::string& link) {
  if (link.empty() || link.find("://") != std::string::npos || link.rfind("mailto:", 0) == 0) return link;
  std::error_code ec;
  // An existing file comes out absolute with symbolic links resolved; Load resolves the assets
  // root the same way, so both paths are in the same form.
  auto file = std::filesystem::weakly_canonical(AssetPath(link), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    engine::Log::Warning("[ConstantSettings] document not found in the assets: " + link);
    return {};
  }
  return engine::UrlOpener::FileUrl(file.string());
}

ConstantSettings ConstantSettings::Load() {
  ConstantSettings settings;
  std::ifstream in(AssetPath("config/links.json"));
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    settings = FromJson(text.str());
  }
#ifdef FENNICK_APP_URL
  settings.AppURL = FENNICK_APP_URL;
#endif
#ifdef FENNICK_PRIVACY_URL
  settings.PrivacyURL = FENNICK_PRIVACY_URL;
#endif
#ifdef FENNICK_TERMS_URL
  settings.TermsURL = FENNICK_TERMS_URL;
#endif
#ifdef FENNICK_SUPPORT_EMAIL
  settings.SupportEmail = FENNICK_SUPPORT_EMAIL;
#endif
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(AssetRoot(), ec);
  if (!ec && !root.empty()) engine::UrlOpener::SetLocalRoot(root.string());
  // SupportEmail is left out: a bare address has no scheme, so ResolveLink would look for a file
  // of that name and normally return an empty text.
  settings.PrivacyURL = ResolveLink(settings.PrivacyURL);
  settings.TermsURL = ResolveLink(settings.TermsURL);
  settings.AppURL = ResolveLink(settings.AppURL);
  return settings;
}
