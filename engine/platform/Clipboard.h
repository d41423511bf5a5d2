#pragma once
// The system clipboard. Until the window build installs the desktop's clipboard, text is kept in
// memory (headless runs, tests). Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Clipboard {
 public:
  // False when the clipboard refused the text.
  static bool SetText(std::string_view text);
  static std::string GetText();
  // Replaces the backend (the window build, tests); null setter and getter restore the memory one.
  static void SetBackend(std::function<bool(const std::string&)> setter, std::function<std::string()> getter);
};

}  // namespace engine
