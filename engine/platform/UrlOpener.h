#pragma once
// Opens a link outside the game: the desktop's opener started with an argument vector, never a shell.
// Only well-formed http, https and mailto links are opened, and file links to files inside the local
// root.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  // False when the link is refused or the opener could not be started.
  static bool Open(std::string_view url);
  static constexpr std::size_t kMaxLength = 2048;
  // A well-formed http or https URL with a host, or a mailto URL: printable ASCII only (other
  // characters percent-encoded), no quotes, backticks or '$', at most kMaxLength bytes.
  static bool IsAllowed(std::string_view url);
  // Replaces the launcher (tests, headless runs). Null restores xdg-open.
  static void SetLauncher(std::function<bool(const std::string&)> launcher);
  // Allows "file://" links to existing files inside `root` (after resolving links and ".."); an
  // empty root allows none.
  static void SetLocalRoot(const std::string& root);
  // The "file://" link of `path` (absolute), each byte outside A-Z a-z 0-9 - . _ ~ / percent-encoded.
  static std::string FileUrl(std::string_view path);
};

}  // namespace engine
