#pragma once
// The platform's trusted-time plugin: an offset (device time minus trusted time, in seconds)
// that corrects a device clock the player has moved. Desktop builds have no plugin: the offset
// is 0 and the clock falls back to device time.
#include <cstdint>
#include <functional>

#include "src/common/DateTime.h"

class TrustedClockPlugin {
 public:
  virtual ~TrustedClockPlugin() = default;
  virtual void SessionStart() {}
  virtual void SessionEnd() {}
  virtual std::int64_t GetTimeStampOffset() { return 0; }
  virtual bool IsUsingSystemTime() { return true; }

  // The installed plugin (tests install their own); a desktop one by default.
  static TrustedClockPlugin& Current();
  // nullptr restores the desktop plugin. The caller keeps ownership.
  static void SetCurrent(TrustedClockPlugin* plugin);

  // The device clock (UTC). Tests replace it; an empty function restores the system clock.
  static DateTime DeviceNow();
  static void SetDeviceClock(std::function<DateTime()> clock);
};
