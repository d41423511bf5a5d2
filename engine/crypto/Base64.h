#pragma once
// Standard Base64 (RFC 4648 alphabet, with '=' padding).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
// Strict decoding: ASCII whitespace is ignored, anything else outside the alphabet,
// a length that is not a multiple of 4 or misplaced padding gives nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
