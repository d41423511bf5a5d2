// What reaches a player's machine: the installed layout run from another folder, and the check
// that tells a drawn screenshot from a blank one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs `cmd` through the shell with stderr folded into `out`; the exit status, -1 when killed.
int Shell(const std::string& cmd, std::string* out = nullptr) {
  // Folding stderr in lets the tests search one text for messages from either stream.
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  const int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep a path with spaces as one word for the shell.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Installs the build into a temporary prefix, then starts the installed binary twice: first with
// nothing pointing at the assets, then with FENNICK_ASSETS set. The folder named in the log line
// shows which copy was used.
TEST(Install, TheInstalledGameFindsItsOwnAssetsFromAnyFolder) {
  testsupport::TempDir prefix("fennick-install");
  std::string out;
  ASSERT_EQ(Shell(Quote(FENNICK_CMAKE) + " --install " + Quote(FENNICK_BUILD_DIR) + " --prefix " + Quote(prefix.path()),
                  &out),
            0)
      << out;
  const fs::path share = prefix.path() / "share";
  for (const fs::path& file :
       {prefix.path() / "bin/fennick", share / "fennick/levels/level_01.json", share / "fennick/tables",
        share / "fennick/config/remote_config_defaults.json", share / "applications/fennick.desktop",
        share / "icons/hicolor/scalable/apps/fennick.svg"})
    EXPECT_TRUE(fs::exists(file)) << file;

  // One level fewer in the installed copy tells its assets from the source tree's.
  const auto sourceLevels =
      std::distance(fs::directory_iterator(fs::path(FENNICK_SOURCE_DIR) / "assets/levels"), fs::directory_iterator());
  // If the source has 30 entries, the installed copy now has 29, so the count in the log cannot
  // come from the source tree by accident.
  ASSERT_TRUE(fs::remove(share / "fennick/levels/level_01.json"));
  const std::string installed = (share / "fennick").string();
  // Starting in / rules out finding assets relative to the current folder, and env -u drops a
  // FENNICK_ASSETS inherited from the developer's shell, which would otherwise win over the
  // installed files.
  const std::string game = "cd / && env -u FENNICK_ASSETS " + Quote(prefix.path() / "bin/fennick") +
                           " --headless --frames 60 --data-dir " + Quote(prefix.path() / "data");
  ASSERT_EQ(Shell(game, &out), 0) << out;
  EXPECT_NE(out.find(std::to_string(sourceLevels - 1) + " levels loaded from " + installed), std::string::npos) << out;

  // FENNICK_ASSETS comes before the installed layout.
  const std::string source = std::string(FENNICK_SOURCE_DIR) + "/assets";
  ASSERT_EQ(Shell("cd / && FENNICK_ASSETS=" + Quote(source) + " " + Quote(prefix.path() / "bin/fennick") +
                      " --headless --frames 1 --data-dir " + Quote(prefix.path() / "data"),
                  &out),
            0)
      << out;
  // The full count is back, although the same installed binary ran.
  EXPECT_NE(out.find(std::to_string(sourceLevels) + " levels loaded from " + source), std::string::npos) << out;
}

// Covers the three exit codes of the checker: 0 for a drawn image, 1 for a blank one, 2 for a file
// that is missing.
TEST(ImageCheck, PassesADrawnFrameAndFailsABlankOrMissingOne) {
  testsupport::TempDir dir("fennick-imagecheck");
  const fs::path blank = dir.path() / "blank.png", shot = dir.path() / "shot.png";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 54, 96, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  // One opaque colour over the whole surface, which is why the checker is expected to report 1
  // distinct colour below.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(surface, blank.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  std::string out;
  // The drawn sample is a real screenshot from a headless run, so this also needs the game to
  // render without a display.
  ASSERT_EQ(Shell(Quote(FENNICK_BINARY) + " --headless --frames 120 --screenshot " + Quote(shot) + " --data-dir " +
                      Quote(dir.path() / "data"),
                  &out),
            0)
      << out;
  const std::string check = Quote(FENNICK_IMAGECHECK) + " ";
  EXPECT_EQ(Shell(check + Quote(shot), &out), 0) << out;
  EXPECT_NE(out.find("drawn"), std::string::npos) << out;
  EXPECT_EQ(Shell(check + Quote(blank), &out), 1) << out;
  EXPECT_NE(out.find("1 distinct colours"), std::string::npos) << out;
  EXPECT_EQ(Shell(check + Quote(dir.path() / "missing.png")), 2);
}

}  // namespace
