#pragma once
// Cryptographically strong random bytes and identifiers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `count` random bytes from the system generator; empty when the generator fails (logged).
std::vector<std::uint8_t> RandomBytes(std::size_t count);
// A random (version 4) GUID as 36 lowercase characters: 8-4-4-4-12 hex digits.
std::string NewGuid();

}  // namespace engine
