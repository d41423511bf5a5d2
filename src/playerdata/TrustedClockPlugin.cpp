/*
 * Holds the process-wide choice of clock plugin and device clock, falling back to built-in ones
 * when none is set.
 */
#include "src/playerdata/TrustedClockPlugin.h"

namespace {
TrustedClockPlugin gDesktop;
// Borrowed: an installed plugin must stay alive until it is replaced.
TrustedClockPlugin* gInstalled = nullptr;
std::function<DateTime()> gDeviceClock;
}  // namespace

TrustedClockPlugin& TrustedClockPlugin::Current() { return gInstalled ? *gInstalled : gDesktop; }
void TrustedClockPlugin::SetCurrent(TrustedClockPlugin* plugin) { gInstalled = plugin; }

DateTime TrustedClockPlugin::DeviceNow() { return gDeviceClock ? gDeviceClock() : DateTime::UtcNow(); }
void TrustedClockPlugin::SetDeviceClock(std::function<DateTime()> clock) { gDeviceClock = std::move(clock); }
