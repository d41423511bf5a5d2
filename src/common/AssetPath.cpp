#include "src/common/AssetPath.h"

#include <cstdlib>
#include <system_error>

namespace {

std::filesystem::path& Override() {
  static std::filesystem::path root;
  return root;
}

bool IsAssetFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path FromEnvironment(const char* name, const char* sub) {
  const char* v = std::getenv(name);
  if (!v || !*v) return {};
  std::filesystem::path p = sub ? std::filesystem::path(v) / sub : std::filesystem::path(v);
  return IsAssetFolder(p) ? p : std::filesystem::path{};
}

std::filesystem::path BesideProgram() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  // The program lives in build/app or build/tests; the assets in the source tree above them.
  std::filesystem::path dir = exe.parent_path();
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    std::filesystem::path candidate = dir / "assets";
    if (IsAssetFolder(candidate / "levels") || IsAssetFolder(candidate / "tables")) return candidate;
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
  return {};
}

}  // namespace

std::filesystem::path AssetRoot() {
  if (!Override().empty()) return Override();
  if (auto p = FromEnvironment("FENNICK_ASSETS", nullptr); !p.empty()) return p;
  if (auto p = FromEnvironment("FENNICK_SOURCE_DIR", "assets"); !p.empty()) return p;
  static const std::filesystem::path found = BesideProgram();
  return found;
}

std::filesystem::path AssetPath(std::string_view relative) {
  std::filesystem::path root = AssetRoot();
  if (root.empty()) root = "assets";
  return root / std::filesystem::path(relative);
}

void SetAssetRoot(const std::filesystem::path& root) { Override() = root; }
