#pragma once
// Percent-encoding for URLs and form bodies.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX (upper-case hex); a space is %20.
std::string UrlEncode(std::string_view text);
// "name=value&name=value" in the given order, names and values URL-encoded.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine
