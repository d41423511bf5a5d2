#pragma once
// Where the game's data assets (assets/levels, assets/tables, assets/config) are found at run time.
#include <filesystem>
#include <string_view>

// The full path of `relative` (a path below the assets folder, such as "levels/level_01.json").
// Looked up in order: the root set by SetAssetRoot; $FENNICK_ASSETS; the installed layout beside
// the running program (<prefix>/bin/fennick reads <prefix>/share/fennick); the source tree's
// assets folder the build was configured from. Without any of them, "assets/<relative>" from the
// working folder.
std::filesystem::path AssetPath(std::string_view relative);

// The assets folder in use (see AssetPath); empty when none was found.
std::filesystem::path AssetRoot();

// Overrides the lookup (tests); an empty path restores it.
void SetAssetRoot(const std::filesystem::path& root);

// The lookup behind AssetRoot with its inputs given: `environment` (the value of $FENNICK_ASSETS,
// may be empty), `program` (the running program's path) and `built` (the build's own assets
// folder). The first existing folder wins; the installed layout counts only when it holds levels
// or tables. Empty when none does.
std::filesystem::path FindAssetRoot(const std::filesystem::path& environment, const std::filesystem::path& program,
                                    const std::filesystem::path& built);
