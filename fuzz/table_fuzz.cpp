// The table loader: one table file.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/JsonText.h"
#include "src/levelgame/table/TableTemplate.h"

namespace {
// One path, overwritten by each input.
std::filesystem::path file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  file = fuzz::ScratchFolder() / "table.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::string error;
  auto loaded = TableTemplate::Load(file.string(), error);
  auto j = engine::ParseJson(text);
  if (!j.is_discarded()) {
    std::string again;
    auto direct = TableTemplate::FromJson(j, again);
    // Both ways in must agree on accepting or refusing a table; the contents and error texts are
    // not compared.
    if (direct.has_value() != loaded.has_value()) __builtin_trap();
  }
  return 0;
}
