#pragma once
// Shared set-up of the fuzz harnesses: quiet logs, a private data folder, the source assets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Silences the log, makes a fresh data folder under the temp folder and opens the settings
// store there. Call once from LLVMFuzzerInitialize.
void QuietWorld();

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder made for this process, removed at exit.
const std::filesystem::path& ScratchFolder();

}  // namespace fuzz
