/*
 * Formats the seed, data folder and recent inputs into static buffers during normal running, so
 * that the signal handler or sanitizer callback has only to send them to stderr. Install builds
 * the header before it registers the handlers, so a report has its seed from the start. Record and
 * SetDataFolder then refresh the shared buffers as the run goes on.
 */
#include "tools/monkey/CrashReport.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define FENNICK_MONKEY_SANITIZER 1
#endif

namespace monkey::CrashReport {

namespace {

constexpr size_t kLineLength = 160;
char ring[kLines][kLineLength];
volatile sig_atomic_t next = 0;
volatile sig_atomic_t count = 0;
char header[96];
char folder[256];

// Loops because write may accept only part of the text; an error drops the rest.
void Write(const char* text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    ssize_t w = ::write(2, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}

void WriteNumber(long value) {
  char buf[24];
  int i = sizeof(buf) - 1;
  buf[i] = 0;
  bool negative = value < 0;
  // Negating as unsigned keeps the most negative long from overflowing.
  unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    buf[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && i > 1);
  if (negative) buf[--i] = '-';
  Write(buf + i);
}

void WriteInputs() {
  if (folder[0]) {
    Write("  data folder: ");
    Write(folder);
    Write("\n");
  }
  Write("  last inputs:\n");
  // Finds the oldest line: with count 5 and next 5 it is slot 0; with a full ring and next 3 it is
  // slot 3. Adding kLines keeps the remainder from going negative.
  int n = count, start = (next - n + kLines) % kLines;
  for (int i = 0; i < n; ++i) {
    Write("    ");
    Write(ring[(start + i) % kLines]);
    Write("\n");
  }
}

void OnSignal(int sig) {
  Write("monkey: crash (signal ");
  WriteNumber(sig);
  Write(") ");
  Write(header);
  Write("\n");
  WriteInputs();
  ::_exit(1);
}

#ifdef FENNICK_MONKEY_SANITIZER
void OnSanitizerDeath() {
  Write("monkey: sanitizer report ");
  Write(header);
  Write("\n");
  WriteInputs();
}
#endif

}  // namespace

void Install(uint64_t seed) {
  std::memset(header, 0, sizeof(header));
  char digits[24];
  int i = sizeof(digits) - 1;
  digits[i] = 0;
  do {
    digits[--i] = static_cast<char>('0' + seed % 10);
    seed /= 10;
  } while (seed && i > 0);
  std::strcpy(header, "(seed ");
  std::strcat(header, digits + i);
  std::strcat(header, ")");

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // The handler is reset to the default on entry, so a repeat of the same signal does not re-enter
  // it.
  sa.sa_flags = SA_RESETHAND;
#ifdef FENNICK_MONKEY_SANITIZER
  // The sanitizer reports memory faults itself; its death callback adds the inputs.
  __sanitizer_set_death_callback(OnSanitizerDeath);
  const int signals[] = {SIGABRT, SIGILL};
#else
  const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
  for (int s : signals) sigaction(s, &sa, nullptr);
}

void SetDataFolder(std::string_view path) {
  size_t n = std::min(path.size(), sizeof(folder) - 1);
  std::memcpy(folder, path.data(), n);
  folder[n] = 0;
}

void Record(std::string_view line) {
  char* slot = ring[next];
  size_t n = std::min(line.size(), kLineLength - 1);
  std::memcpy(slot, line.data(), n);
  slot[n] = 0;
  next = (next + 1) % kLines;
  // Stops at kLines; from then on each new line replaces the oldest.
  if (count < kLines) count = count + 1;
}

}  // namespace monkey::CrashReport
