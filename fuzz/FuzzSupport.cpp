/*
 * Gives a fuzz process its own scratch folder and points the engine's data folder and settings
 * store into it, while assets are read from the source tree.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/AssetPath.h"
#include "src/common/LogData.h"

namespace fuzz {

const std::filesystem::path& ScratchFolder() {
  // A function-local static, so the folder is made on the first call and later calls return the
  // same path.
  static const std::filesystem::path folder = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    auto p = std::filesystem::temp_directory_path() / ("fennick-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return p;
  }();
  return folder;
}

void QuietWorld() {
  // Above Error: refused inputs are the common case and would flood the output.
  engine::Log::SetStderrLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  LogData::IsLogEnable = false;
  SetAssetRoot(std::filesystem::path(FENNICK_SOURCE_DIR) / "assets");
  engine::DataFolder::Set(ScratchFolder() / "data");
  engine::SettingsStore::Open(ScratchFolder() / "data");
}

}  // namespace fuzz
