#pragma once
// Version texts compared as dot-separated whole numbers: "1.10" > "1.9", "1.2" == "1.2.0".
#include <string_view>
#include <vector>

struct VersionCompare {
  // Components in order. A component that is not a whole number (blanks around it allowed) reads as 0
  // and logs a warning; an empty text has no components.
  static std::vector<long long> ParseVersion(std::string_view version);
  // -1 when a < b, 0 when equal, 1 when a > b; missing components count as 0.
  static int CompareVersions(std::string_view a, std::string_view b);
};
