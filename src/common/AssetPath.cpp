/*
 * Locates the assets folder by trying candidates in turn and joins relative paths onto the one
 * that fits. AssetRoot gathers the inputs and FindAssetRoot decides between them; an override,
 * held in a function-local static, goes ahead of both.
 */
#include "src/common/AssetPath.h"

#include <cstdlib>
#include <system_error>

// Set by the build: the source tree's assets folder, and the assets folder of an installed
// layout relative to the program's folder.
#ifndef FENNICK_BUILT_ASSETS
#define FENNICK_BUILT_ASSETS ""
#endif
#ifndef FENNICK_INSTALLED_ASSETS
#define FENNICK_INSTALLED_ASSETS "../share/fennick"
#endif

namespace fs = std::filesystem;

namespace {

fs::path& Override() {
  static fs::path root;
  return root;
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

fs::path RunningProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe;
}

}  // namespace

fs::path FindAssetRoot(const fs::path& environment, const fs::path& program, const fs::path& built) {
  if (IsFolder(environment)) return environment;
  if (!program.empty()) {
    // With the default definition, /usr/bin/fennick gives /usr/bin/../share/fennick, which
    // normalises to /usr/share/fennick.
    fs::path installed = (program.parent_path() / FENNICK_INSTALLED_ASSETS).lexically_normal();
    if (IsFolder(installed / "levels") || IsFolder(installed / "tables")) return installed;
  }
  if (IsFolder(built)) return built;
  return {};
}

fs::path AssetRoot() {
  if (!Override().empty()) return Override();
  const char* env = std::getenv("FENNICK_ASSETS");
  // The program path is read once per run, while the override and the environment variable are not
  // cached, so a new override applies from the next call.
  static const fs::path program = RunningProgram();
  return FindAssetRoot(env ? fs::path(env) : fs::path{}, program, FENNICK_BUILT_ASSETS);
}

fs::path AssetPath(std::string_view relative) {
  fs::path root = AssetRoot();
  if (root.empty()) root = "assets";
  return root / fs::path(relative);
}

void SetAssetRoot(const fs::path& root) { Override() = root; }
