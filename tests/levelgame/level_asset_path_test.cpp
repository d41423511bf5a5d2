// Finding the assets folder: an override, $FENNICK_ASSETS, the installed layout beside the
// program, the build's own assets folder, in that order.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/common/AssetPath.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Checks the search for the assets root at two levels. This test goes through the process-wide
// state, an override set with SetAssetRoot and an environment variable, and so it clears the
// override before it starts and again before the variable is tried. The second test calls
// FindAssetRoot directly with explicit folders built in a temporary directory, which leaves that
// shared state out of it.
TEST(AssetPath, FindsTheSourceAssetsFromTheBuildTreeAndHonoursAnOverride) {
  SetAssetRoot({});
  EXPECT_TRUE(fs::exists(AssetPath("levels/level_01.json"))) << AssetPath("levels/level_01.json");
  EXPECT_TRUE(fs::exists(AssetPath("tables/table_00_classic.json")));
  testsupport::TempDir dir("fennick-assets");
  SetAssetRoot(dir.path());
  EXPECT_EQ(AssetPath("levels/x.json"), dir.path() / "levels" / "x.json");
  SetAssetRoot({});
  {
    testsupport::ScopedEnv env("FENNICK_ASSETS", dir.str().c_str());
    EXPECT_EQ(AssetRoot(), dir.path());
  }
  // The variable is gone with its scope, so the root has to be worked out afresh and not
  // remembered from the last call.
  EXPECT_NE(AssetRoot(), dir.path());
}

TEST(AssetPath, LookupOrder) {
  testsupport::TempDir tmp("fennick-asset-order");
  const fs::path env = tmp.path() / "env", prefix = tmp.path() / "prefix", built = tmp.path() / "src/assets";
  const fs::path program = prefix / "bin/fennick", installed = prefix / "share/fennick";
  const fs::path bare = tmp.path() / "bare/bin/fennick";  // no share/fennick beside it
  fs::create_directories(env);
  // The levels folder is what makes this candidate count; env and built stay empty and are
  // accepted all the same.
  fs::create_directories(installed / "levels");
  fs::create_directories(built);
  fs::create_directories(bare.parent_path());
  fs::create_directories(prefix / "other/share/fennick");  // empty: not an assets folder
  struct Case {
    fs::path environment, program, built, expected;
  } cases[] = {
      {env, program, built, env},
      {tmp.path() / "missing", program, built, installed},
      {{}, program, built, installed},
      {{}, bare, built, built},
      {{}, prefix / "other/bin/fennick", built, built},
      {{}, {}, built, built},
      {{}, bare, tmp.path() / "gone", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.string() + " | " + c.program.string() + " | " + c.built.string());
    EXPECT_EQ(FindAssetRoot(c.environment, c.program, c.built), c.expected);
  }
}

}  // namespace
