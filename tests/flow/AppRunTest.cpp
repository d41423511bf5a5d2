// The fennick program started as a player would, off screen: it opens in the launch scene and,
// with nobody to tap Play, enters the map by itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

TEST(AppRun, HeadlessRunStartsInTheLaunchAndShowsTheMap) {
  testsupport::TempDir dir("fennick-flow-app");
  const std::string shot = (dir.path() / "m.png").string();
  const std::string cmd = std::string(FENNICK_BINARY) + " --headless --frames 420 --screenshot " + shot +
                          " --data-dir " + (dir.path() / "data").string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("Scene loaded: launch"), std::string::npos) << out;
  EXPECT_NE(out.find("Scene loaded: map"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(shot));
}
