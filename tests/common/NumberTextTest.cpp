// Number parsing, formatting and version comparison of the common helpers.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <locale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "src/common/BinaryData.h"
#include "src/common/DateTime.h"
#include "src/common/TextFormat.h"
#include "src/common/VersionCompare.h"

namespace {

// Records every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    id = engine::Log::AddSink([this](engine::LogLevel level, std::string_view msg) {
      // The message arrives as a view, so it is copied into a string that can still be compared
      // after the log call has returned.
      lines.emplace_back(level, std::string(msg));
    });
  }
  // Unregistering here ends delivery before the lines vector goes away, which lets a table loop
  // build a new capture for each row without seeing lines from the row before.
  ~LogCapture() { engine::Log::RemoveSink(id); }
  // Gives the messages of one level in the order they were logged; the result is empty when that
  // level was not used.
  std::vector<std::string> At(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, m] : lines) {
      if (l == level) out.push_back(m);
    }
    return out;
  }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;

 private:
  int id = 0;
};

// The error text ends with the input exactly as given, so the expected line for a row is this
// prefix plus the untrimmed text.
const std::string kParseError = "string is not able to convert with these values : ";

struct IntCase {
  const char* text;
  std::optional<int> expected;  // nothing: parse fails
};

// Accepts decimal and exponent forms as long as the value is a whole number in int range. "1.5e1"
// is 15 and "10e-1" is 1, while "2.5" and "1e-1" leave a fraction and "1e10" is too large. A zero
// mantissa gives 0 whatever the exponent, which is why "0e999999999999999999" passes and
// "1e999999999999999999" fails.
TEST(BinaryData, IntConversionTable) {
  const IntCase cases[] = {
      {"3", 3},
      {" 7 ", 7},
      {"-7", -7},
      {"+7", 7},
      {"\t42\r\n", 42},
      {"00012", 12},
      {"2.0", 2},
      {"12.000", 12},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"1.5e1", 15},
      {"10e-1", 1},
      {"-0", 0},
      {"0e999999999999999999", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2.5", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1,5", std::nullopt},
      {"1 000", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"1e10", std::nullopt},
      {"1e999999999999999999", std::nullopt},
      {"1e-1", std::nullopt},
      {"1e", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"- 1", std::nullopt},
      {"0x10", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
    LogCapture log;
    // A failed parse returns 0, the same as a parsed "0" or "-0", so the value cannot tell them
    // apart; the log checks below do.
    EXPECT_EQ(BinaryData::IntConversion(c.text), c.expected.value_or(0));
    if (c.expected) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      // A failure must log its error once and nothing at another level, hence both the exact
      // message and the total line count.
      EXPECT_EQ(log.At(engine::LogLevel::Error), std::vector<std::string>{kParseError + c.text});
      EXPECT_EQ(log.lines.size(), 1u);
    }
  }
}

// An empty expected value means the text is rejected: the conversion returns 0 and logs one error.
struct FloatCase {
  const char* text;
  std::optional<float> expected;
};

// The limits differ by direction: "1e39" is beyond FLT_MAX and fails, while "1e-50" is too small
// for a float and quietly becomes 0. 16777217 is 2^24 + 1, halfway between two floats, and goes to
// the even one, 16777216. Words for NaN and infinity are refused, as is a trailing "f".
TEST(BinaryData, FloatConversionTable) {
  const FloatCase cases[] = {
      {"1.5", 1.5f},
      {" -2.25 ", -2.25f},
      {"0.1", 0.1f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {"16777217", 16777216.0f},  // rounds to the nearest float
      {"3.4028235e38", FLT_MAX},
      {"1e-50", 0.0f},
      {"1,5", std::nullopt},
      {"", std::nullopt},
      {"1e39", std::nullopt},
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"1.5f", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
    LogCapture log;
    EXPECT_EQ(BinaryData::FloatConversion(c.text), c.expected.value_or(0.0f));
    // Counting errors separates "1e-50", which gives 0 without an error, from a refused text,
    // which gives 0 with one.
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), c.expected ? 0u : 1u);
  }
}

// A decimal-comma numeric facet, so the test does not depend on installed locales.
struct CommaNumpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 means groups of three digits, so a stream using this facet would
  // print 1000 as "1.000".
  std::string do_grouping() const override { return "\3"; }
};

// Changes both the C++ global locale and the C locale, because number code may read either one.
// Results are gathered under the changed locales and compared after both are restored, so a
// failure message is printed under the normal ones.
TEST(BinaryData, IgnoresTheMachineLanguage) {
  // The new locale takes ownership of the facet, so there is no delete here.
  const std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  // Passing null only queries the setting. The returned buffer may be overwritten by the next
  // setlocale call, hence the copy into a string.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  // If this locale is missing, setlocale returns null and changes nothing; the test then still
  // runs against the comma facet set above.
  std::setlocale(LC_ALL, "fr_FR.UTF-8");  // when installed
  const float parsed = BinaryData::FloatConversion("1.5");
  const float comma = BinaryData::FloatConversion("1,5");
  const std::string money = TextFormat::ToMoney(1000);
  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(savedGlobal);
  EXPECT_EQ(parsed, 1.5f);
  EXPECT_EQ(comma, 0.0f);
  EXPECT_EQ(money, "1,000");
}

// Values next to the 64-bit limits show that digits do not pass through a double, which would
// round 9223372036854775806 up to 2^63. A fraction of zeros is accepted, and one step beyond
// either limit gives no value.
TEST(BinaryData, LongIntegersAreExact) {
  EXPECT_EQ(BinaryData::TryParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(BinaryData::TryParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(BinaryData::TryParseInt64("9223372036854775806.000"), INT64_MAX - 1);
  EXPECT_EQ(BinaryData::TryParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(BinaryData::TryParseInt64("-9223372036854775809"), std::nullopt);
  // The second argument sets the decimal mark: with a comma, "12,5e1" reads as 12.5 times 10,
  // which is the whole number 125.
  EXPECT_EQ(BinaryData::TryParseInt64("12,5e1", ','), 125);
  EXPECT_EQ(BinaryData::TryParseDouble("-1.25e-2"), -0.0125);
}

// The negative rows check that the sign is not counted as a digit: -999 gets no comma and -1234
// becomes "-1,234". INT_MIN is listed because its magnitude does not fit in an int, so plain
// negation cannot produce its digits.
TEST(TextFormat, ToMoney) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},          {999, "999"},         {1000, "1,000"},         {100000, "100,000"},
      {1234567, "1,234,567"}, {-999, "-999"}, {-1234, "-1,234"},      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TextFormat::ToMoney(value), text) << value;
}

// With the flag set, the result is the largest nonzero unit, cut off and not rounded: 3599 s is 59
// minutes and 59 seconds and gives "59m". Without it, the result is hours, minutes and seconds;
// hours do not wrap at a day, so 360000 s gives "100:00:00". Negative times count as zero in both
// forms.
TEST(TextFormat, FormatTimeTable) {
  struct Case {
    long long seconds;
    bool fixed;
    const char* text;
  };
  const Case cases[] = {
      {3600, true, "1h"},        {3599, true, "59m"},         {0, true, "0s"},
      {7322, true, "2h"},        {125, true, "2m"},           {59, true, "59s"},
      {60, true, "1m"},          {90000, true, "25h"},        {-5, true, "0s"},
      {0, false, "00:00:00"},    {7322, false, "02:02:02"},   {86399, false, "23:59:59"},
      {360000, false, "100:00:00"}, {-5, false, "00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The same row goes through the 64-bit, double and int arguments, which have to agree on the
    // text.
    EXPECT_EQ(TextFormat::FormatTime(static_cast<std::int64_t>(c.seconds), c.fixed), c.text);
    EXPECT_EQ(TextFormat::FormatTime(static_cast<double>(c.seconds), c.fixed), c.text);
    EXPECT_EQ(TextFormat::FormatTime(static_cast<int>(c.seconds), c.fixed), c.text);
  }
  EXPECT_EQ(TextFormat::FormatTime(59.9, true), "59s");
  // Part seconds are dropped, not rounded, or 3599.99 would show as "01:00:00".
  EXPECT_EQ(TextFormat::FormatTime(3599.99, false), "00:59:59");
  EXPECT_EQ(TextFormat::FormatTime(std::nan(""), false), "00:00:00");
  // 1e300 seconds fits no integer type, so the test asks just for an hour result and leaves the
  // digits open.
  EXPECT_EQ(TextFormat::FormatTime(1e300, true).back(), 'h');
}

// Covers the two-stage parse: the text is first read with a decimal point, and if that fails, its
// points are turned into commas and it is read again with a decimal comma. The text "None" returns
// the caller's second argument instead of being parsed.
TEST(TextFormat, LongConversion) {
  const std::int64_t now = DateTime::Now(std::chrono::hours{1}).ToBinary();
  const std::int64_t local = DateTime::FromParts(2024, 1, 1, 1, 0, 0, DateTimeKind::Local, std::chrono::hours{1})
                                 ->ToBinary();
  // A date of local kind has a negative binary form here. The two assertions make sure the
  // localText row really sends a sign and 19 digits through the conversion.
  ASSERT_LT(local, 0);
  const std::string localText = std::to_string(local);
  ASSERT_EQ(localText.size(), 20u);  // sign and 19 digits

  struct Case {
    std::string text;
    std::int64_t expected;
    bool converted;  // needed the decimal-comma retry
    bool failed;
  };
  // "12,0" fails the first read and gives 12 on the second, so it counts as converted. "1.5" is
  // not whole, and its retry as "1,5" is not either, so it is both converted and failed and
  // returns 0.
  const Case cases[] = {
      {"None", now, false, false},
      {"638396640000000000", 638396640000000000, false, false},
      {" 638396640000000000 ", 638396640000000000, false, false},
      {"6.3839664e17", 638396640000000000, false, false},
      {localText, local, false, false},
      {"9223372036854775807", INT64_MAX, false, false},
      {"12.0", 12, false, false},
      {"12,0", 12, true, false},
      {"", 0, true, true},
      {"1.5", 0, true, true},
      {"1 234", 0, true, true},
      {"9223372036854775808", 0, true, true},
      {"garbage", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    LogCapture log;
    EXPECT_EQ(TextFormat::LongConversion(c.text, now), c.expected);
    // Builds the text the retry works on, because the info line quotes the replaced form while the
    // error line quotes the original. For "1.5" these are "1,5" and "1.5".
    std::string replaced = c.text;
    for (char& ch : replaced) {
      if (ch == '.') ch = ',';
    }
    const auto info = log.At(engine::LogLevel::Info);
    const auto errors = log.At(engine::LogLevel::Error);
    EXPECT_EQ(info, c.converted ? std::vector<std::string>{"Converted Strings : " + replaced}
                                : std::vector<std::string>{});
    EXPECT_EQ(errors, c.failed ? std::vector<std::string>{"Converted String Not Able To Convert To int > " + c.text}
                               : std::vector<std::string>{});
  }
}

// Quotes are stripped from both ends, however many there are, and kept inside: "a\"b" stays as it
// is. A text that is "{}" once stripped gives no value, which differs from the empty string that a
// lone quote gives.
TEST(TextFormat, RemoveCharacters) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"\"abc\"", "abc"}, {"abc", "abc"},         {"\"\"x\"\"", "x"},     {"a\"b", "a\"b"},
      {"{}", std::nullopt}, {"\"{}\"", std::nullopt}, {"\"", ""},          {"", ""},
      {"\"{\"a\":1}\"", "{\"a\":1}"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TextFormat::RemoveCharacters(text), expected) << text;
}

// The bool helpers return C strings, so they are compared by content and not by pointer.
TEST(TextFormat, SmallConversions) {
  EXPECT_EQ(TextFormat::DoubleConversion(0), 0.0);
  EXPECT_EQ(TextFormat::DoubleConversion(-12), -12.0);
  EXPECT_EQ(TextFormat::DoubleConversion(INT_MAX), 2147483647.0);
  EXPECT_STREQ(TextFormat::FormatBool(true), "True");
  EXPECT_STREQ(TextFormat::FormatBool(false), "False");
  EXPECT_STREQ(TextFormat::FormatBoolLower(true), "true");
  EXPECT_STREQ(TextFormat::FormatBoolLower(false), "false");

  // DoubleToShortest writes the fewest digits that still read back as the same double: 0.1 stays
  // "0.1", a third needs sixteen digits, and negative zero keeps its sign.
  const std::pair<double, const char*> shortest[] = {
      {0.1, "0.1"}, {1.0, "1"}, {1e20, "1e+20"}, {-0.0, "-0"}, {123.456, "123.456"}, {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const auto& [value, text] : shortest) EXPECT_EQ(TextFormat::DoubleToShortest(value), text);
  // Exact equality is intended: the text must parse back to the same value, including 0.1 + 0.2,
  // which is not 0.3, and 5e-324, the smallest positive double.
  for (double v : {0.1 + 0.2, 6.02214076e23, -1e-300, 5e-324}) {
    EXPECT_EQ(BinaryData::TryParseDouble(TextFormat::DoubleToShortest(v)), v);
  }
}

// Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as 0, so "1.2" equals
// "1.2.0". A part that is not a plain number also counts as 0 but logs a warning: "1.2b" becomes
// 1.0 and sorts below 1.2. A wholly empty text gives no warning, while the empty middle part of
// "1..2" does.
TEST(VersionCompare, Table) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"1.10", "1.9", 1, 0},   {"1.9", "1.10", -1, 0},  {"1.2", "1.2.0", 0, 0}, {"1.2.3", "1.2.3", 0, 0},
      {"2", "1.99.99", 1, 0},  {"1.0.1", "1", 1, 0},    {"", "0", 0, 0},        {" 1 . 2 ", "1.2", 0, 0},
      {"1.x", "1.0", 0, 1},    {"1.2b", "1.2", -1, 1},  {"1..2", "1.0.2", 0, 1}, {"-1", "0", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    LogCapture log;
    EXPECT_EQ(VersionCompare::CompareVersions(c.a, c.b), c.expected);
    // Swapping the arguments must flip the sign, so sorting with this function gives the same
    // order whichever side a version is on.
    EXPECT_EQ(VersionCompare::CompareVersions(c.b, c.a), -c.expected);
    // Both calls above parse the bad text once each, so a row's warning count is doubled.
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 2 * c.warnings);
  }
  EXPECT_EQ(VersionCompare::ParseVersion("1.2.3"), (std::vector<long long>{1, 2, 3}));
}

}  // namespace
