#pragma once
// On a fatal signal (a crash, an abort from a failed assertion) or a sanitizer's report, prints
// the seed and the last inputs and ends the process with status 1. The lines are kept as plain
// text ahead of time, so the handler only writes them.
#include <cstdint>
#include <string_view>

namespace monkey::CrashReport {

constexpr int kLines = 20;

void Install(uint64_t seed);
// Printed with the report: the data folder is left as it was at the crash.
void SetDataFolder(std::string_view path);
// Keeps one input line (cut to a fixed length) in the ring of the last kLines.
void Record(std::string_view line);

}  // namespace monkey::CrashReport
