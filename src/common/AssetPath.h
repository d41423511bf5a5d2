#pragma once
// Where the game's data assets (assets/levels, assets/tables, assets/config) are found at run time.
#include <filesystem>
#include <string_view>

// The full path of `relative` (a path below the assets folder, such as "levels/level_01.json").
// Looked up in order: the root set by SetAssetRoot; $FENNICK_ASSETS; $FENNICK_SOURCE_DIR/assets;
// an "assets" folder beside the running program or in one of its parent folders (the build tree
// sits inside the source tree). Without any of them, "assets/<relative>" from the working folder.
std::filesystem::path AssetPath(std::string_view relative);

// The assets folder in use (see AssetPath); empty when none was found.
std::filesystem::path AssetRoot();

// Overrides the lookup (tests); an empty path restores it.
void SetAssetRoot(const std::filesystem::path& root);
