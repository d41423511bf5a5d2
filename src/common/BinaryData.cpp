/*
 * Parses decimal text in two stages. Scan checks the whole text against the grammar and reduces it
 * to a sign, significant digits and a power of ten; ToInteger or ToFloating then turns that into
 * the wanted type and refuses what does not fit. The TryParse methods chain the two stages and
 * return nothing on failure, while FloatConversion and IntConversion wrap them, log the failing
 * text and give 0.
 */
#include "src/common/BinaryData.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace {

// A parsed decimal: value = (negative ? -1 : 1) * digits * 10^exponent.
// digits has no leading or trailing zeros; empty digits means zero.
struct DecimalText {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
};

// Keeps absurd exponents from overflowing while still marking the value as out of range.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<DecimalText> Scan(std::string_view text, char decimalSeparator) {
  DecimalText out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsWhite(text[i])) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    out.negative = text[i] == '-';
    ++i;
  }
  std::string all;
  std::size_t mantissaDigits = 0;
  std::int64_t fractionDigits = 0;
  while (i < n && IsDigit(text[i])) {
    all.push_back(text[i++]);
    ++mantissaDigits;
  }
  if (i < n && text[i] == decimalSeparator) {
    ++i;
    while (i < n && IsDigit(text[i])) {
      all.push_back(text[i++]);
      ++mantissaDigits;
      ++fractionDigits;
    }
  }
  // "5." and ".5" pass because digits on either side of the separator count together; ".", "+" and
  // an empty text fail here.
  if (mantissaDigits == 0) return std::nullopt;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    if (j >= n || !IsDigit(text[j])) return std::nullopt;
    while (j < n && IsDigit(text[j])) {
      // Past the cap further digits are read but ignored, so the exponent stays below 10^10 and
      // cannot overflow.
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
      ++j;
    }
    if (expNegative) exponent = -exponent;
    i = j;
  }
  while (i < n && IsWhite(text[i])) ++i;
  if (i != n) return std::nullopt;

  std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) {
    out.digits.clear();
    out.exponent = 0;
    return out;
  }
  std::size_t last = all.find_last_not_of('0');
  out.digits = all.substr(first, last - first + 1);
  // Places the decimal point behind the last kept digit: "12.50e1" collects "1250", keeps "125"
  // and gets 1 - 2 + 1 = 0, so the value is 125.
  out.exponent = exponent - fractionDigits + static_cast<std::int64_t>(all.size() - 1 - last);
  return out;
}

// Exact integer conversion; magnitudeLimit is the largest magnitude allowed for the sign.
std::optional<std::uint64_t> ToMagnitude(const DecimalText& d, std::uint64_t magnitudeLimit) {
  if (d.digits.empty()) return 0;
  // Scan has stripped trailing zeros, so "12.0" arrives with exponent 0 and passes, while "12.5"
  // arrives as 125 with exponent -1.
  if (d.exponent < 0) return std::nullopt;  // a non-zero fractional part
  // More than 20 digits cannot fit in 64 bits. Testing this first also keeps the loop of zeros
  // below short for a text like "1e999999999".
  if (static_cast<std::int64_t>(d.digits.size()) + d.exponent > 20) return std::nullopt;
  std::uint64_t value = 0;
  auto push = [&](unsigned digit) {
    // Tests before multiplying, so value cannot wrap. With limit 2147483647 and value 214748364, a
    // 7 passes, but an 8 gives 2147483639 / 10 = 214748363 and fails.
    if (value > (magnitudeLimit - digit) / 10) return false;
    value = value * 10 + digit;
    return true;
  };
  for (char c : d.digits) {
    if (!push(static_cast<unsigned>(c - '0'))) return std::nullopt;
  }
  for (std::int64_t k = 0; k < d.exponent; ++k) {
    if (!push(0)) return std::nullopt;
  }
  return value;
}

template <typename Int>
std::optional<Int> ToInteger(const DecimalText& d) {
  using Limits = std::numeric_limits<Int>;
  // The negative side reaches one further: for 32 bits, 2147483648 is allowed after a minus sign.
  const std::uint64_t limit = d.negative ? static_cast<std::uint64_t>(Limits::max()) + 1u
                                         : static_cast<std::uint64_t>(Limits::max());
  auto magnitude = ToMagnitude(d, limit);
  if (!magnitude) return std::nullopt;
  if (!d.negative) return static_cast<Int>(*magnitude);
  // Zero must leave here, as the subtraction below would wrap.
  if (*magnitude == 0) return Int{0};
  // -(m - 1) - 1 stays inside the range for m == |min|.
  return static_cast<Int>(-static_cast<Int>(*magnitude - 1u) - 1);
}

template <typename Float>
std::optional<Float> ToFloating(const DecimalText& d) {
  if (d.digits.empty()) return d.negative ? -Float{0} : Float{0};
  // The magnitude is at least 10^(order-1) and below 10^order: digits "125" with exponent 0 give
  // order 3. Beyond 400 either way the value is outside the range of float and double, so the
  // answer is known without parsing.
  const std::int64_t order = static_cast<std::int64_t>(d.digits.size()) + d.exponent;
  if (order > 400) return std::nullopt;
  if (order < -400) return d.negative ? -Float{0} : Float{0};
  std::string text;
  text.reserve(d.digits.size() + 16);
  if (d.negative) text.push_back('-');
  text += d.digits;
  text.push_back('e');
  text += std::to_string(d.exponent);
  Float value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars reports too large and too small with the same code, and order tells them apart. For
  // a float, "1e39" has order 40 and fails; "1e-60" has order -59 and becomes 0.
  if (ec == std::errc::result_out_of_range) {
    if (order > 0) return std::nullopt;
    return d.negative ? -Float{0} : Float{0};
  }
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void LogFailure(std::string_view text) {
  std::string line = "string is not able to convert with these values : ";
  line += text;
  engine::Log::Error(line);
}

}  // namespace

std::optional<float> BinaryData::TryParseFloat(std::string_view text, char decimalSeparator) {
  auto d = Scan(text, decimalSeparator);
  if (!d) return std::nullopt;
  return ToFloating<float>(*d);
}

std::optional<double> BinaryData::TryParseDouble(std::string_view text, char decimalSeparator) {
  auto d = Scan(text, decimalSeparator);
  if (!d) return std::nullopt;
  return ToFloating<double>(*d);
}

std::optional<std::int32_t> BinaryData::TryParseInt32(std::string_view text, char decimalSeparator) {
  auto d = Scan(text, decimalSeparator);
  if (!d) return std::nullopt;
  return ToInteger<std::int32_t>(*d);
}

std::optional<std::int64_t> BinaryData::TryParseInt64(std::string_view text, char decimalSeparator) {
  auto d = Scan(text, decimalSeparator);
  if (!d) return std::nullopt;
  return ToInteger<std::int64_t>(*d);
}

float BinaryData::FloatConversion(std::string_view text) {
  if (auto value = TryParseFloat(text)) return *value;
  LogFailure(text);
  return 0.0f;
}

int BinaryData::IntConversion(std::string_view text) {
  if (auto value = TryParseInt32(text)) return *value;
  LogFailure(text);
  return 0;
}
