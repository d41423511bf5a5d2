/*
 * Passes clipboard text to the installed functions or, without them, to a string in memory. Setter
 * and getter are checked separately, so install or clear both, or reads and writes part ways.
 */
#include "engine/platform/Clipboard.h"

namespace engine {

namespace {
std::string gMemory;
std::function<bool(const std::string&)> gSetter;
std::function<std::string()> gGetter;
}  // namespace

bool Clipboard::SetText(std::string_view text) {
  std::string value(text);
  if (gSetter) return gSetter(value);
  gMemory = std::move(value);
  return true;
}

std::string Clipboard::GetText() { return gGetter ? gGetter() : gMemory; }

void Clipboard::SetBackend(std::function<bool(const std::string&)> setter, std::function<std::string()> getter) {
  gSetter = std::move(setter);
  gGetter = std::move(getter);
}

}  // namespace engine
