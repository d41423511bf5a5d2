/*
 * Converts between calendar parts, packed 64-bit values, clock instants and text, with a tick
 * count as the common form. The ticks held are wall-clock time in the value's own frame; UtcTicks
 * takes the offset off a Local value, and frame changes, clock conversion and SecondsSince go
 * through it. Factories that take ticks, parts or packed values check the range and return nothing
 * outside it, while arithmetic and frame changes clamp, so ticks stay within 0..kMaxTicks.
 */
#include "src/common/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using Tick = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
// 2^62, one past the largest value the tick bits hold; Local values whose UTC ticks are negative
// are wrapped by adding it.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr std::int64_t kUnixEpochDays = 719'162;  // days from 0001-01-01 to 1970-01-01
constexpr int kKindShift = 62;

struct Civil {
  int year;
  int month;
  int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from 1 March, which puts the leap day last, so one formula covers the month
  // lengths. The 719468 taken off at the end is the number of days from 0000-03-01 to 1970-01-01.
  // For 2000-03-01 era is 5 and doe is 0, giving 5 * 146097 - 719468 = 11017.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<std::int64_t>(y - era * 400);
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + doe - 719'468;
}

// The inverse of DaysFromCivil: 11017 gives era 5 and day 0 within it, which is 2000-03-01.
constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const std::int64_t doe = z - era * 146'097;
  // Takes out the leap days before dividing by 365, so the last day of an era, 146096, gives
  // (146096 - 100 + 4 - 1) / 365 = 399 and not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

static_assert(DaysFromCivil(1, 1, 1) == -kUnixEpochDays);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t OffsetTicks(std::chrono::seconds offset) { return offset.count() * DateTime::kTicksPerSecond; }

std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::kMaxTicks); }

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::kTicksPerDay - kUnixEpochDays); }

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind, std::chrono::seconds utcOffset) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  // Other kinds store offset 0, so the defaulted equality does not tell two equal Utc values apart
  // by an offset they do not use.
  return DateTime(ticks, kind, kind == DateTimeKind::Local ? utcOffset : std::chrono::seconds{0});
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind, std::chrono::seconds utcOffset) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // DaysInMonth indexes a table by month, so the month has to pass its test first.
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  // 2024-01-01 is day 19723 + 719162 = 738885, which makes 638396640000000000 ticks at midnight.
  const std::int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
  const std::int64_t seconds = days * 86'400 + hour * 3600 + minute * 60 + second;
  return FromTicks(seconds * kTicksPerSecond, kind, utcOffset);
}

std::int64_t DateTime::ToBinary() const {
  if (kind == DateTimeKind::Local) {
    std::int64_t stored = ticks - OffsetTicks(utcOffset);
    // Midnight of 0001-01-01 at +01:00 is -36000000000 ticks in UTC and is stored as 2^62 -
    // 36000000000.
    if (stored < 0) stored += kTicksCeiling;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(stored) & kTicksMask) | kLocalMask);
  }
  const auto kindBits = static_cast<std::uint64_t>(kind) << kKindShift;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kindBits);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t packed) {
  const auto bits = static_cast<std::uint64_t>(packed);
  if ((bits & kLocalMask) == 0) return FromBinary(packed, std::chrono::seconds{0});
  auto utcTicks = static_cast<std::int64_t>(bits & kTicksMask);
  // Valid ticks end far below the last day of the 62-bit range, so a value up there is read as a
  // wrapped negative one.
  if (utcTicks > kTicksCeiling - kTicksPerDay) utcTicks -= kTicksCeiling;
  // The offset depends on the instant, so the UTC ticks are unpacked first to look it up; the
  // overload then unpacks the value again with that offset.
  return FromBinary(packed, LocalUtcOffsetAt(ClampTicks(utcTicks)));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t packed, std::chrono::seconds utcOffset) {
  const auto bits = static_cast<std::uint64_t>(packed);
  auto stored = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kLocalMask) == 0) {
    const auto kind = static_cast<DateTimeKind>(bits >> kKindShift);
    return FromTicks(stored, kind);
  }
  // Local: the stored ticks are UTC; ticks just below 0 were wrapped into the top of the range.
  if (stored > kTicksCeiling - kTicksPerDay) stored -= kTicksCeiling;
  return FromTicks(stored + OffsetTicks(utcOffset), DateTimeKind::Local, utcOffset);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point tp) {
  // Floor, not truncation toward zero: 150 ns before 1970 becomes -2 ticks, not -1.
  const std::int64_t sinceEpoch = std::chrono::floor<Tick>(tp.time_since_epoch()).count();
  return DateTime(ClampTicks(sinceEpoch + kUnixEpochTicks), DateTimeKind::Utc, std::chrono::seconds{0});
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using Clock = std::chrono::system_clock;
  // Both bounds are rounded inward, so the cast back to the clock's unit cannot overflow.
  const std::int64_t lo = std::chrono::ceil<Tick>(Clock::duration::min()).count();
  const std::int64_t hi = std::chrono::floor<Tick>(Clock::duration::max()).count();
  const std::int64_t sinceEpoch = std::clamp(UtcTicks() - kUnixEpochTicks, lo, hi);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Tick{sinceEpoch}));
}

DateTime DateTime::UtcNow() { return FromTimePoint(std::chrono::system_clock::now()); }

DateTime DateTime::Now(std::chrono::seconds utcOffset) { return UtcNow().ToLocalTime(utcOffset); }

DateTime DateTime::Now() {
  const DateTime utc = UtcNow();
  // One clock reading serves both the time and the offset, so the two agree around a
  // daylight-saving change.
  return utc.ToLocalTime(LocalUtcOffsetAt(utc.ticks));
}

std::chrono::seconds DateTime::LocalUtcOffset() { return LocalUtcOffsetAt(UtcNow().ticks); }

std::chrono::seconds DateTime::LocalUtcOffsetAt(std::int64_t utcTicks) {
  const std::int64_t sinceEpoch = utcTicks - kUnixEpochTicks;
  std::int64_t secs = sinceEpoch / kTicksPerSecond;
  // Division truncates toward zero, but one tick before 1970 must fall in second -1, not 0.
  if (sinceEpoch % kTicksPerSecond < 0) --secs;
  const auto t = static_cast<std::time_t>(secs);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

DateTime DateTime::ToUniversalTime() const {
  return DateTime(ClampTicks(UtcTicks()), DateTimeKind::Utc, std::chrono::seconds{0});
}

DateTime DateTime::ToLocalTime(std::chrono::seconds offset) const {
  return DateTime(ClampTicks(UtcTicks() + OffsetTicks(offset)), DateTimeKind::Local, offset);
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  const double delta = std::round(seconds * static_cast<double>(kTicksPerSecond));
  constexpr double kSpan = static_cast<double>(kMaxTicks);
  std::int64_t result = 0;
  // Limits the shift before the cast, which is undefined for a double outside the integer's range;
  // infinities are caught here too. A shift smaller than kMaxTicks can be added to ticks without
  // overflowing 64 bits.
  if (delta >= kSpan) {
    result = kMaxTicks;
  } else if (delta <= -kSpan) {
    result = 0;
  } else {
    result = ClampTicks(ticks + static_cast<std::int64_t>(delta));
  }
  return DateTime(result, kind, utcOffset);
}

double DateTime::SecondsSince(const DateTime& other) const {
  // Subtracting as integers first keeps small differences exact, which doubles of this size could
  // not.
  return static_cast<double>(UtcTicks() - other.UtcTicks()) / static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTime::UtcTicks() const {
  return kind == DateTimeKind::Local ? ticks - OffsetTicks(utcOffset) : ticks;
}

int DateTime::Year() const { return CivilOf(ticks).year; }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::Hour() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks / 10'000 % 1000); }

std::string DateTime::ToString() const {
  const Civil c = CivilOf(ticks);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                        Second());
  std::string out(buf, static_cast<std::size_t>(n));
  if (const auto fraction = static_cast<long long>(ticks % kTicksPerSecond); fraction != 0) {
    // Seven places, as a tick is 10^-7 s: 5000000 ticks print as .5000000 and a single tick as
    // .0000001.
    n = std::snprintf(buf, sizeof buf, ".%07lld", fraction);
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (kind == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind == DateTimeKind::Local) {
    const long long total = utcOffset.count();
    // Splitting the magnitude keeps the sign in front only: -5400 s gives -01:30. Seconds beyond
    // whole minutes are not printed.
    const long long mag = total < 0 ? -total : total;
    n = std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", total < 0 ? '-' : '+', mag / 3600, mag / 60 % 60);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}
