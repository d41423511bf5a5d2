/*
 * Keeps the count of free slots as bytes in a non-blocking pipe that forked processes inherit.
 */
#include "tools/levelcheck/CpuSlots.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {
int readEnd = -1, writeEnd = -1;
}

bool CpuSlots::Open(int spare) {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK) != 0) return false;
  readEnd = fds[0];
  writeEnd = fds[1];
  Give(spare);
  return true;
}

int CpuSlots::Take(int want) {
  if (readEnd < 0 || want <= 0) return 0;
  // One call takes at most 64 slots, even if `want` is 100. An empty pipe makes read fail at once,
  // which counts as 0 taken.
  char bytes[64];
  const ssize_t n = ::read(readEnd, bytes, static_cast<size_t>(want < 64 ? want : 64));
  return n > 0 ? static_cast<int>(n) : 0;
}

void CpuSlots::Give(int count) {
  if (writeEnd < 0 || count <= 0) return;
  const std::vector<char> bytes(static_cast<size_t>(count), 's');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(writeEnd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}
