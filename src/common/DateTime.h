#pragma once
// Calendar date-time with 100 ns ticks since 0001-01-01T00:00:00 (proleptic Gregorian), in the packed
// 64-bit form the game stores as decimal text.
//
// Packed form (ToBinary/FromBinary): bits 0-61 ticks, bits 62-63 the kind (Unspecified 0, Utc 1,
// Local 2). Unspecified and Utc store their own ticks. Local stores the UTC ticks of its instant (wrapped
// below 0 into the top of the 62-bit range) and sets bit 63, so its signed decimal text is negative;
// reading it back applies the machine's UTC offset at that instant, so a stamp keeps its instant when the
// device changes time zone.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // 0001-01-01T00:00:00, Unspecified.
  DateTime() = default;

  // ticks: wall-clock ticks in the kind's frame, 0..kMaxTicks. utcOffset (local minus UTC) is used by the
  // Local kind only. Out-of-range input gives nothing.
  static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind,
                                           std::chrono::seconds utcOffset = {});
  // Year 1..9999, month 1..12, day of the month, hour 0..23, minute and second 0..59.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                           DateTimeKind kind = DateTimeKind::Unspecified,
                                           std::chrono::seconds utcOffset = {});

  // Packed form. FromBinary gives nothing for ticks outside 0..kMaxTicks.
  std::int64_t ToBinary() const;
  static std::optional<DateTime> FromBinary(std::int64_t packed);
  // As FromBinary, with the given UTC offset for a Local value instead of the machine's.
  static std::optional<DateTime> FromBinary(std::int64_t packed, std::chrono::seconds utcOffset);

  // A clock instant as a Utc value (truncated to whole ticks), and back. ToTimePoint saturates at the ends
  // of the clock's range (about years 1678 and 2262); Unspecified values are taken as UTC.
  static DateTime FromTimePoint(std::chrono::system_clock::time_point tp);
  std::chrono::system_clock::time_point ToTimePoint() const;

  static DateTime UtcNow();
  // The current time as a Local value with the given UTC offset, or with the machine's.
  static DateTime Now(std::chrono::seconds utcOffset);
  static DateTime Now();
  // The machine's UTC offset now, or at the instant given in UTC ticks (0 when unknown).
  static std::chrono::seconds LocalUtcOffset();
  static std::chrono::seconds LocalUtcOffsetAt(std::int64_t utcTicks);

  // The same instant in another frame.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime(std::chrono::seconds utcOffset) const;

  // Whole ticks, rounded to nearest; saturates at the ends of the range.
  DateTime AddSeconds(double seconds) const;
  // Seconds from other to this, between instants (Unspecified values are taken as UTC).
  double SecondsSince(const DateTime& other) const;

  std::int64_t Ticks() const { return ticks; }
  std::int64_t UtcTicks() const;
  DateTimeKind Kind() const { return kind; }
  std::chrono::seconds UtcOffset() const { return utcOffset; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  // For logs: "2024-01-01T00:00:00Z" (Utc), "2024-01-01T01:00:00+01:00" (Local), no suffix when
  // Unspecified; seven fraction digits only when there is a fraction.
  std::string ToString() const;

  bool operator==(const DateTime&) const = default;

 private:
  DateTime(std::int64_t ticks, DateTimeKind kind, std::chrono::seconds utcOffset)
      : ticks(ticks), kind(kind), utcOffset(utcOffset) {}

  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  std::chrono::seconds utcOffset{0};
};
