// Runs the fennick binary as a player's machine would, headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

// Returns the exit status, or -1 when the command could not be started or ended by a signal. The
// output is read to its end before pclose, so the game cannot block on a full pipe.
int RunGame(const std::string& args, std::string* out = nullptr) {
  std::string cmd = std::string(FENNICK_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Binary, HeadlessRunExitsZeroAfterTheGivenFrames) {
  testsupport::TempDir dir;
  std::string out;
  // The temporary data folder keeps the run away from real saves; the captured output is printed
  // on failure.
  EXPECT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.str(), &out), 0) << out;
}

TEST(Binary, UnknownSceneAndBadOptionsFail) {
  testsupport::TempDir dir;
  EXPECT_NE(RunGame("--headless --frames 1 --scene nowhere --data-dir " + dir.str()), 0);
  EXPECT_NE(RunGame("--headless --frames -3 --data-dir " + dir.str()), 0);
  EXPECT_NE(RunGame("--bogus"), 0);
}

}  // namespace
