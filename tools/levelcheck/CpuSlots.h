#pragma once
// Spare processors shared by every process of the check, as make's job server shares them: a
// pipe made before the first fork holds one byte per spare processor. A process that could run
// more copies of itself at once than its own one takes spare slots without waiting (none may be
// left) and gives them back when those copies have ended. A process that dies holding slots only
// leaves fewer to share; nothing ever waits for a slot.
class CpuSlots {
 public:
  // In the first process, before any fork: `spare` slots to share at first (more may be given
  // later).
  static bool Open(int spare);
  // Up to `want` slots, at once; how many were taken.
  static int Take(int want);
  static void Give(int count);
};
