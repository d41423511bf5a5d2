// The saved-record reader, with a write/read round trip: whatever reads must write a text that
// reads back to the same text, and the fast writer must agree with the document writer.
#include "FuzzSupport.h"
#include "src/playerdata/ServerDataJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  RecordJson::ReadUserProfile(text);
  auto record = RecordJson::ReadServerData(text);
  if (!record) return 0;
  const std::string written = RecordJson::Write(*record);
  if (written != RecordJson::WriteWithDocument(*record)) __builtin_trap();
  auto again = RecordJson::ReadServerData(written);
  if (!again || RecordJson::Write(*again) != written) __builtin_trap();
  return 0;
}
