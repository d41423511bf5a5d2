/*
 * Passes time stamps between the trusted clock, their packed decimal text and the settings store;
 * reading falls back to one trusted now taken at the start.
 */
#include "src/common/TimeHelper.h"

#include "engine/storage/SettingsStore.h"
#include "src/common/TextFormat.h"
#include "src/playerdata/UnbiasedTime.h"

std::string TimeHelper::ToText(const DateTime& time) { return std::to_string(time.ToBinary()); }

std::string TimeHelper::CurrentTime() { return ToText(UnbiasedTime::TrustedNow()); }

DateTime TimeHelper::ReadTime(std::string_view text) {
  const DateTime now = UnbiasedTime::TrustedNow();
  if (text.empty()) return now;
  const std::int64_t packed = TextFormat::LongConversion(text, now.ToBinary());
  // 0 is what LongConversion gives for unreadable text, so a stored "0" also reads as now.
  if (packed == 0) return now;
  if (auto time = DateTime::FromBinary(packed)) return *time;
  return now;
}

void TimeHelper::WriteTime(std::string_view key, std::string_view text) {
  engine::SettingsStore::Current().SetString(key, text);
}
