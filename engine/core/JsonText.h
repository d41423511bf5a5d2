#pragma once
// Parsing of JSON text that comes from outside the program (files, network answers).
//
// Input nested deeper than kMaxJsonDepth arrays and objects is refused as malformed: the
// serializer and the record readers recurse per level, so unbounded nesting would overflow the
// stack.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

// Whether no array or object in `text` is nested deeper than `maxDepth` (text inside strings is
// skipped). Says nothing else about whether the text is valid JSON.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// `J::parse` without exceptions: a discarded value for malformed or too deeply nested text.
template <class J = nlohmann::json>
J ParseJson(std::string_view text) {
  if (!JsonDepthWithin(text)) return J(J::value_t::discarded);
  return J::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace engine
