#pragma once
// Number, time and text formatting helpers; the same output whatever the machine's language.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TextFormat {
  // Thousands separated by ',' with no decimals: 1234567 -> "1,234,567", -1234 -> "-1,234".
  static std::string ToMoney(int value);

  // fixed: the largest unit only, "2h" (3600 s or more), "2m" (60 s or more), else "59s".
  // Otherwise "HH:MM:SS" with total hours (more than two digits past 99 hours).
  // Fractions of a second are dropped; negative or NaN seconds read as 0.
  static std::string FormatTime(double seconds, bool fixed);
  static std::string FormatTime(std::int64_t seconds, bool fixed);
  static std::string FormatTime(int seconds, bool fixed) { return FormatTime(std::int64_t{seconds}, fixed); }

  // A packed date-time stored as text. "None" gives nowPacked. Otherwise the text is read as a whole
  // 64-bit number ("12.0" and exponents pass, exactly, never through a double); failing that with ','
  // as decimal separator after "." was replaced by "," (logged as "Converted Strings : <text>"). Group
  // separators are never accepted. When both fail: an error line and 0.
  static std::int64_t LongConversion(std::string_view text, std::int64_t nowPacked);

  // Trims '"' from both ends; "{}" (empty JSON object) gives nothing.
  static std::optional<std::string> RemoveCharacters(std::string_view text);

  // The integer as a double, by way of its text.
  static double DoubleConversion(int value);

  static const char* FormatBool(bool value) { return value ? "True" : "False"; }
  static const char* FormatBoolLower(bool value) { return value ? "true" : "false"; }

  // Shortest text that reads back to the same double ("0.1", "1e+20", "-0").
  static std::string DoubleToShortest(double value);
};
