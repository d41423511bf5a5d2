#pragma once
// Culture-independent number parsing for texts that come from configuration, saves and the backend.
//
// Accepted form (the same whatever the machine's language):
//   [white space] [+|-] digits [. digits] [e|E [+|-] digits] [white space]
// with at least one digit before the exponent. White space is blank, tab, CR, LF, VT and FF.
// No group separators, no currency signs, no hexadecimal, no "NaN" or "Infinity".
#include <cstdint>
#include <optional>
#include <string_view>

struct BinaryData {
  // Parse failures write "string is not able to convert with these values : <text>" at error level and
  // give 0. A value too large for a float fails; one too small rounds to 0.
  static float FloatConversion(std::string_view text);
  // As FloatConversion for a 32-bit integer. The value must be whole ("12.0" and "1.5e1" pass, "12.5"
  // fails) and inside the int range.
  static int IntConversion(std::string_view text);

  // The same grammar without logging. decimalSeparator is '.' (invariant) or ',' (decimal-comma cultures).
  static std::optional<float> TryParseFloat(std::string_view text, char decimalSeparator = '.');
  static std::optional<double> TryParseDouble(std::string_view text, char decimalSeparator = '.');
  // Integers are parsed exactly (never through a double): 19-digit texts keep every digit.
  static std::optional<std::int32_t> TryParseInt32(std::string_view text, char decimalSeparator = '.');
  static std::optional<std::int64_t> TryParseInt64(std::string_view text, char decimalSeparator = '.');
};
