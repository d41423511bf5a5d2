#pragma once
// SHA-256 digests and HMAC-SHA-256 signatures, as lowercase hex text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// 64 hex digits; empty when the digest fails (logged).
std::string Sha256Hex(std::string_view data);
// 64 hex digits of HMAC-SHA-256(key, data); empty for an empty key or a failure (logged).
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Lowercase hex text of `bytes`, two digits a byte.
std::string HexText(std::span<const std::uint8_t> bytes);
// Equal texts, compared in time independent of where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine
