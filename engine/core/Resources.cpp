/*
 * Keeps a process-wide table from path to factory, which Instantiate looks up and calls.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Log.h"

namespace engine::Resources {
namespace {
std::map<std::string, Factory, std::less<>>& Table() {
  // Built on first use, so registration during static initialization works. The transparent
  // comparator lets lookups take a string_view without allocating a string.
  static std::map<std::string, Factory, std::less<>> t;
  return t;
}
}  // namespace

// Registering a path again replaces its factory.
void Register(std::string path, Factory factory) { Table()[std::move(path)] = std::move(factory); }
bool Exists(std::string_view path) { return Table().find(path) != Table().end(); }

GameObject* Instantiate(std::string_view path, Transform* parent) {
  auto it = Table().find(path);
  if (it == Table().end() || !it->second) {
    Log::Error("Resources: no template at '" + std::string(path) + "'");
    return nullptr;
  }
  return it->second(parent);
}

void Unregister(std::string_view path) {
  if (auto it = Table().find(path); it != Table().end()) Table().erase(it);
}
void Clear() { Table().clear(); }
}  // namespace engine::Resources
