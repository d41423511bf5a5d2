/*
 * Turns numbers into display texts and stored texts back into numbers, without keeping state.
 * Parsing is left to BinaryData; a text that fails to parse yields 0 and a log line instead of an
 * exception.
 */
#include "src/common/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "src/common/BinaryData.h"

std::string TextFormat::ToMoney(int value) {
  // Widen first so that INT_MIN negates safely.
  const std::int64_t wide = value;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (wide < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string TextFormat::FormatTime(std::int64_t seconds, bool fixed) {
  seconds = std::max<std::int64_t>(seconds, 0);
  const long long hours = seconds / 3600;
  const long long minutes = seconds % 3600 / 60;
  const long long secs = seconds % 60;
  // The fixed form shows only the largest unit, cut down: 3725 gives "1h" and 125 gives "2m". The
  // other form gives 01:02:05 for 3725, and hours beyond 99 simply take more digits.
  if (fixed) {
    if (seconds >= 3600) return std::to_string(hours) + "h";
    if (seconds >= 60) return std::to_string(seconds / 60) + "m";
    return std::to_string(seconds) + "s";
  }
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, secs);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string TextFormat::FormatTime(double seconds, bool fixed) {
  // 2^62 s is far beyond any timer; clamp so the cast is defined.
  constexpr double kMax = 4.6e18;
  // Written as a negation so that NaN also becomes 0.
  if (!(seconds > 0)) return FormatTime(std::int64_t{0}, fixed);
  return FormatTime(static_cast<std::int64_t>(std::min(std::floor(seconds), kMax)), fixed);
}

std::int64_t TextFormat::LongConversion(std::string_view text, std::int64_t nowPacked) {
  if (text == "None") return nowPacked;
  if (auto value = BinaryData::TryParseInt64(text, '.')) return *value;
  std::string converted(text);
  // Second attempt with commas in place of dots, and the comma passed as the separator.
  std::replace(converted.begin(), converted.end(), '.', ',');
  engine::Log::Info("Converted Strings : " + converted);
  if (auto value = BinaryData::TryParseInt64(converted, ',')) return *value;
  engine::Log::Error("Converted String Not Able To Convert To int > " + std::string(text));
  return 0;
}

std::optional<std::string> TextFormat::RemoveCharacters(std::string_view text) {
  const std::size_t first = text.find_first_not_of('"');
  // An empty text or one made only of quotes gives an empty string, not nothing.
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of('"');
  std::string trimmed(text.substr(first, last - first + 1));
  // Tested after trimming, so "{}" in quotes gives nothing as well.
  if (trimmed == "{}") return std::nullopt;
  return trimmed;
}

double TextFormat::DoubleConversion(int value) {
  const std::string text = std::to_string(value);
  if (auto parsed = BinaryData::TryParseDouble(text)) return *parsed;
  engine::Log::Info("String Not Able To Convert To Float > " + text);
  return 0.0;
}

std::string TextFormat::DoubleToShortest(double value) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double. It
  // adds no terminator, so the string is built from the end pointer.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}
