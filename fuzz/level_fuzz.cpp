// The level loader and validator: one level file among the shipped tables.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/JsonText.h"
#include "src/common/AssetPath.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/LevelJson.h"
#include "src/levelgame/flow/LevelLibrary.h"

namespace {
std::filesystem::path root;
LevelLibrary* shipped = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  root = fuzz::ScratchFolder() / "assets";
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directory_symlink(AssetRoot() / "tables", root / "tables");
  shipped = new LevelLibrary();
  shipped->LoadFrom(AssetRoot());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  // The validator on its own, as the level editor and the level check use it.
  auto j = engine::ParseJson(text);
  if (!j.is_discarded()) {
    LevelHandle::LevelData level;
    std::string error;
    if (LevelJson::ReadLevel(j, level, error)) LevelLibrary::Validate(level, shipped->Tables(), shipped->Textures());
  }
  // The whole loader on a folder that holds this one level.
  std::ofstream(root / "levels" / "level_01.json", std::ios::binary | std::ios::trunc) << text;
  LevelLibrary library;
  library.LoadFrom(root);
  return 0;
}
