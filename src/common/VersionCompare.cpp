/*
 * Splits version texts at the dots, turns each piece into a number and compares the two lists from
 * the left. Bad pieces become 0 with a warning, so a comparison always has a result.
 */
#include "src/common/VersionCompare.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Blanks are trimmed before parsing, but the warning quotes the part as it was given. A number too
// large for long long fails in from_chars and also ends in the warning and 0.
long long ParseComponent(std::string_view part, std::string_view version) {
  const std::string_view digits = TrimBlanks(part);
  long long value = 0;
  const char* begin = digits.data();
  const char* end = digits.data() + digits.size();
  // from_chars would accept a leading minus; this check rejects "-1" and mixed parts such as "2b".
  const bool allDigits =
      !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (allDigits) {
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc() && ptr == end) return value;
  }
  engine::Log::Warning("[VersionCompare] Version part \"" + std::string(part) + "\" of \"" + std::string(version) +
                       "\" is not a number; read as 0.");
  return 0;
}

}  // namespace

std::vector<long long> VersionCompare::ParseVersion(std::string_view version) {
  std::vector<long long> parts;
  if (TrimBlanks(version).empty()) return parts;
  std::size_t start = 0;
  // Empty pieces count as parts: "1..2" gives 1, 0, 2 and "1." gives 1, 0, each with a warning.
  while (true) {
    const std::size_t dot = version.find('.', start);
    const std::string_view part =
        version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    parts.push_back(ParseComponent(part, version));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

int VersionCompare::CompareVersions(std::string_view a, std::string_view b) {
  const auto pa = ParseVersion(a);
  const auto pb = ParseVersion(b);
  const std::size_t n = std::max(pa.size(), pb.size());
  for (std::size_t i = 0; i < n; ++i) {
    const long long x = i < pa.size() ? pa[i] : 0;
    const long long y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
