// The text and number parsers: numbers, versions, packed times, Base64 and the cipher.
#include "FuzzSupport.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CipherSettings.h"
#include "src/common/BinaryData.h"
#include "src/common/TextFormat.h"
#include "src/common/TimeHelper.h"
#include "src/common/VersionCompare.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietWorld();
  return 0;
}

// Most calls only have to return, and their results are dropped. The Base64 and cipher steps also
// check a round trip and trap when it differs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  BinaryData::FloatConversion(text);
  BinaryData::IntConversion(text);
  for (char separator : {'.', ','}) {
    BinaryData::TryParseFloat(text, separator);
    BinaryData::TryParseDouble(text, separator);
    BinaryData::TryParseInt32(text, separator);
    BinaryData::TryParseInt64(text, separator);
  }
  TextFormat::LongConversion(text, 0);
  TextFormat::RemoveCharacters(text);
  // Splitting in the middle gets two versions from one input: "1.21.3" is compared as "1.2"
  // against "1.3".
  const auto middle = text.size() / 2;
  VersionCompare::CompareVersions(text.substr(0, middle), text.substr(middle));
  TimeHelper::ToText(TimeHelper::ReadTime(text));
  if (auto bytes = engine::Base64Decode(text)) {
    // Compares decoded bytes, not texts, because different Base64 texts can stand for the same
    // bytes.
    if (engine::Base64Decode(engine::Base64Encode(*bytes)) != bytes) __builtin_trap();
  }
  const auto cipher = engine::CipherSettings::Shipped().FileCipher();
  if (auto plain = cipher.Decrypt(text)) {
    // Starts from a text that decrypts, so random input that is refused skips this check.
    if (cipher.Decrypt(cipher.Encrypt(*plain)) != plain) __builtin_trap();
  }
  return 0;
}
