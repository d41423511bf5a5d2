// Finding the assets folder from the running program or an override.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/common/AssetPath.h"
#include "support/TempDir.h"

namespace {

TEST(AssetPath, FindsTheSourceAssetsFromTheBuildTreeAndHonoursAnOverride) {
  SetAssetRoot({});
  EXPECT_TRUE(std::filesystem::exists(AssetPath("levels/level_01.json"))) << AssetPath("levels/level_01.json");
  EXPECT_TRUE(std::filesystem::exists(AssetPath("tables/table_00_classic.json")));
  testsupport::TempDir dir("fennick-assets");
  SetAssetRoot(dir.path());
  EXPECT_EQ(AssetPath("levels/x.json"), dir.path() / "levels" / "x.json");
  SetAssetRoot({});
}

}  // namespace
