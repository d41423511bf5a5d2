// The shipped tables and levels, and the checks that refuse a level before it can be played.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/levelgame/flow/LevelJson.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "support/TempDir.h"

namespace {

using LevelHandle::LevelData;
using nlohmann::json;

// Runs the real content and deliberately broken content through the same loading code. One group
// of tests reads a library loaded once from the shipped assets and checks what the levels and
// tables hold. A second takes valid JSON, spoils one thing in a copy and expects a refusal that
// names the fault, either from the JSON reader or from the validation that follows it. A third
// writes a small folder of its own and loads it whole, to see which places stay empty and which
// error lines are logged. The last tests cover the reader's accepted spellings and the picture
// lookup.
const std::string kAssets = std::string(FENNICK_SOURCE_DIR) + "/assets";

// A file that is absent or malformed makes the parse throw, which fails the calling test instead
// of handing it an empty object.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Captures error lines while alive.
struct ErrorLines {
  // The sink keeps a pointer to this object, so the object has to stay where it was built. Create
  // it before the load whose errors are wanted; earlier lines are not collected.
  ErrorLines() {
    id = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) lines.emplace_back(line);
    });
  }
  // Without this the log would go on calling into a destroyed object in later tests.
  ~ErrorLines() { engine::Log::RemoveSink(id); }
  int id;
  std::vector<std::string> lines;
};

// Loading every table and level is done once for the suite, and the tests share the result through
// a static pointer. They must only read it, since a change would carry over into the next test.
class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new LevelLibrary();
    ASSERT_TRUE(library->LoadFrom(kAssets));
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  static LevelLibrary* library;
};
LevelLibrary* ShippedContent::library = nullptr;

TEST_F(ShippedContent, TwoTablesAndEveryLevelLoadWithoutRefusals) {
  // The call to front() is evaluated only when the expectation fails, which means the list has an
  // entry to show.
  EXPECT_TRUE(library->Refused().empty()) << library->Refused().front();
  ASSERT_GE(library->Tables().size(), 2u);
  ASSERT_GE(library->Levels().size(), 40u);
  for (size_t i = 0; i < library->Levels().size(); ++i) {
    // Levels are shipped in numbered groups: the first twenty always, later groups as authored.
    if (i < 20) {
      ASSERT_NE(library->Levels()[i], nullptr) << "level " << i + 1;
    }
    if (library->Levels()[i]) {
      // A level's place follows from its number: place 0 holds level 1, place 39 holds level 40. A
      // gap in the numbering is a null entry and does not shift the levels after it.
      EXPECT_EQ(library->Levels()[i]->LevelIndex, static_cast<int>(i + 1));
    }
  }
}

constexpr size_t kPlainLevels = 20;  // the first levels have no table features

TEST_F(ShippedContent, LevelsRiseInDifficultyAndUseBothPlacementsAndObstacles) {
  int obstacleLevels = 0, randomLevels = 0, staticLevels = 0;
  std::set<int> tables;
  int firstHalf = 0, secondHalf = 0;
  for (size_t i = 0; i < kPlainLevels; ++i) {
    const LevelData& level = *library->Levels()[i];
    int targets = level.TargetBallCount();
    EXPECT_GE(targets, 1);
    EXPECT_LE(targets, 6);
    // Enough shots for every target, with at least one to spare.
    EXPECT_GT(level.Moves, targets) << "level " << level.LevelIndex;
    // Adds 0 or 1, so this counts levels with an obstacle ball, not the obstacle balls.
    obstacleLevels += level.IsObstacleBallPresent();
    (level.PositionData.positionType == LevelHandle::PositionType::Random ? randomLevels : staticLevels)++;
    tables.insert(level.TableData.TableID);
    (i < 10 ? firstHalf : secondHalf) += targets;
  }
  EXPECT_EQ(library->Levels().front()->TargetBallCount(), 1);
  EXPECT_EQ(library->Levels()[kPlainLevels - 1]->TargetBallCount(), 6);
  // Compares the summed target counts of levels 1 to 10 with those of 11 to 20, so a single easier
  // level among the later ones is allowed.
  EXPECT_LT(firstHalf, secondHalf);
  EXPECT_GE(obstacleLevels, 3);
  EXPECT_GE(randomLevels, 3);
  EXPECT_GE(staticLevels, 3);
  EXPECT_EQ(tables.size(), 2u);
}

TEST_F(ShippedContent, TheFeatureLevelsEachUseAFeatureAndShowEveryOneThreeTimes) {
  ASSERT_GE(library->Levels().size(), 40u);
  std::map<LevelHandle::TableMode, int> modes;
  std::set<int> tables, blockHits;
  int blockLevels = 0, cueOffCentre = 0, movesOtherThanTargetsAndTwo = 0;
  for (size_t i = kPlainLevels; i < 40; ++i) {
    const LevelData& level = *library->Levels()[i];
    int hits = 0;
    for (const auto& b : level.BallData.Balls)
      if (b.BallHitCounter > 0) {
        ++hits;
        blockHits.insert(b.BallHitCounter);
      }
    // Counts the level once however many of its balls carry a hit counter; the counters themselves
    // go into blockHits.
    blockLevels += hits > 0;
    EXPECT_TRUE(!level.TableData.ActiveModes.empty() || hits > 0) << "level " << level.LevelIndex;
    for (auto m : level.TableData.ActiveModes) ++modes[m];
    tables.insert(level.TableData.TableID);
    cueOffCentre += level.WhiteBall.Position.x != 0;
    // Counts levels whose moves do not follow the plain rule of targets plus two. With 4 targets,
    // 6 moves add nothing and 5 or 7 add one.
    movesOtherThanTargetsAndTwo += level.Moves != level.TargetBallCount() + 2;
  }
  using M = LevelHandle::TableMode;
  // Indexing the map creates a zero for a mode no level uses, so a mode that is absent fails the
  // check with its number.
  for (M m : {M::Portle, M::Spike, M::MovablePocket, M::Wind, M::Magnet, M::WallObstacle})
    EXPECT_GE(modes[m], 3) << "mode " << static_cast<int>(m);
  EXPECT_GE(blockLevels, 3);
  // An exact match: each of the counters 1, 2 and 3 has to occur, and no other positive value may.
  EXPECT_EQ(blockHits, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(tables.size(), 2u);
  EXPECT_GT(cueOffCentre, 0);
  EXPECT_GT(movesOtherThanTargetsAndTwo, 0);
}

TEST_F(ShippedContent, TablesHaveSixPocketsTargetsAndPicturesForEveryLevel) {
  for (const TableTemplate& t : library->Tables()) {
    EXPECT_EQ(t.Pockets.size(), 6u);
    EXPECT_GE(t.RandomTargets.size(), 6u);
    EXPECT_FALSE(t.Cushions.empty());
    for (const auto& p : t.Pockets) {
      // The trigger's right axis points into the pocket, the mouth's out of it.
      EXPECT_NEAR(std::fabs(p.OGRotationZ - p.TriggerRotationZ), 180.0f, 1e-3f) << p.Name;
      EXPECT_GT(p.Gate.Center.z, 2.5f) << "the gate lies beneath the table";
    }
    for (const auto& target : t.RandomTargets)
      EXPECT_TRUE(t.IsOnTable({target.x, target.y}, LevelLibrary::kBallRadius)) << target.x << "," << target.y;
  }
}

// A valid level to break one field at a time.
json ValidLevel() { return ReadJson(kAssets + "/levels/level_03.json"); }

// The change is made to the JSON, before it becomes a LevelData, so a case can plant a wrong type
// or an unknown name as well as a number out of range.
struct RefusalCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* reason;  // part of the refusal text
};

class LevelRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelRefusal, IsRefusedWithItsReason) {
  // Built by the first case and shared by the rest, as only its tables and textures are read here.
  // It is never deleted and lives until the process ends.
  static LevelLibrary* library = [] {
    auto* l = new LevelLibrary();
    l->LoadFrom(kAssets);
    return l;
  }();
  json j = ValidLevel();
  GetParam().breakIt(j);
  LevelData level;
  std::string error;
  std::vector<std::string> problems;
  // A level the reader rejects gives a single error and is not validated; one it accepts can
  // collect several problems. Both end up in the same list, so a case need not say which stage
  // refuses it.
  if (!LevelJson::ReadLevel(j, level, error))
    problems.push_back(error);
  else
    problems = LevelLibrary::Validate(level, library->Tables(), library->Textures());
  ASSERT_FALSE(problems.empty());
  // The problems are joined because one change may break several rules; the expected reason only
  // has to be among them.
  std::string all;
  for (auto& p : problems) all += p + "; ";
  EXPECT_NE(all.find(GetParam().reason), std::string::npos) << all;
}

json Ball(const char* type = "NormalBall", int hits = 0) {
  return {{"ballType", type}, {"textureType", "RandomTexture"}, {"BallHitCounter", hits}, {"TextureID", 0}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefusal,
    ::testing::Values(
        RefusalCase{"EighteenBalls",
                    [](json& j) {
                      j["BallData"]["Balls"] = json::array();
                      for (int i = 0; i < 18; ++i) j["BallData"]["Balls"].push_back(Ball());
                      // Random placement with no fixed positions keeps the ball count as the fault
                      // under test. Eighteen is the first count above the limit of 17.
                      j["PositionData"]["positionType"] = "Random";
                      j["PositionData"]["FixedPosition"] = json::array();
                    },
                    "18 balls, at most 17"},
        RefusalCase{"NoBalls", [](json& j) { j["BallData"]["Balls"] = json::array(); }, "no balls"},
        RefusalCase{"OnlyObstacles",
                    [](json& j) {
                      j["BallData"]["Balls"] = {Ball("ObstacleBall"), Ball("ObstacleBall")};
                    },
                    "every ball is an obstacle ball"},
        RefusalCase{"HitCounterFour", [](json& j) { j["BallData"]["Balls"][1] = Ball("NormalBall", 4); },
                    "BallHitCounter of ball 1 is 4"},
        RefusalCase{"UnknownBallType", [](json& j) { j["BallData"]["Balls"][0]["ballType"] = 7; }, "Balls"},
        RefusalCase{"UnknownMode", [](json& j) { j["LevelMode"] = "SpeedMode"; }, "LevelMode"},
        RefusalCase{"NoMoves", [](json& j) { j["Moves"] = 0; }, "Moves 0"},
        RefusalCase{"HugeMoves", [](json& j) { j["Moves"] = 2147483647; }, "Moves 2147483647 is above 999"},
        RefusalCase{"HugeLevelIndex", [](json& j) { j["LevelIndex"] = 2147483647; },
                    "LevelIndex 2147483647 is above 9999"},
        RefusalCase{"TableOutOfRange", [](json& j) { j["TableData"]["TableID"] = 9; }, "TableID 9"},
        RefusalCase{"TablePictureOutOfRange", [](json& j) { j["TableData"]["TableTextureID"] = 3; },
                    "TableTextureID 3"},
        RefusalCase{"MoveablePocketLayoutOutOfRange",
                    [](json& j) {
                      j["TableData"]["ActiveModes"] = {"MovablePocket"};
                      j["TableData"]["MovablePocketIndex"] = 3;
                    },
                    "MovablePocketIndex 3"},
        RefusalCase{"BallOffTheTable",
                    [](json& j) {
                      // Only x is moved out of range. Balls are numbered from 0 in the refusal
                      // texts, so the first entry is reported as FixedPosition 0.
                      j["PositionData"]["FixedPosition"][0] = {3.5, 0, 0};
                    },
                    "FixedPosition 0"},
        RefusalCase{"BallInAPocket",
                    [](json& j) {
                      j["PositionData"]["FixedPosition"][1] = {2.0, 3.9, 0};
                    },
                    "not on the table"},
        RefusalCase{"BallsOverlap",
                    [](json& j) { j["PositionData"]["FixedPosition"][1] = j["PositionData"]["FixedPosition"][0]; },
                    "overlaps"},
        RefusalCase{"CueBallOffTheTable",
                    [](json& j) {
                      j["WhiteBall"]["Position"] = {0, -4.5, 0};
                    },
                    "cue ball's position"},
        RefusalCase{"MoreFixedPositionsThanBalls",
                    [](json& j) {
                      // The base level has two fixed positions, so one more makes the three named
                      // in the reason.
                      j["PositionData"]["FixedPosition"].push_back({0, 0, 0});
                    },
                    "3 fixed positions"},
        RefusalCase{"PositionNotAVector", [](json& j) { j["WhiteBall"]["Position"] = "middle"; }, "Position"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTextures, UnusableSetsAreRefused) {
  LevelHandle::TextureData t = LevelHandle::TextureData::Default();
  // An empty string means the set is usable. Checking the default first shows that each refusal
  // below comes from the one change made to its copy.
  EXPECT_EQ(t.Validate(), "");
  auto empty = t;
  empty.StripTexture.clear();
  EXPECT_NE(empty.Validate().find("StripTexture is empty"), std::string::npos);
  auto uneven = t;
  uneven.BallColor.pop_back();
  EXPECT_NE(uneven.Validate().find("differ in length"), std::string::npos);
}

TEST(TableFeatureTemplates, BrokenFeatureObjectsAreRefusedWithTheirReason) {
  json shipped;
  std::ifstream(kAssets + "/tables/table_00_classic.json") >> shipped;
  std::string error;
  auto table = TableTemplate::FromJson(shipped, error);
  ASSERT_TRUE(table) << error;
  // These counts also back the cases below, which index into the lists: Spikes[1] needs at least
  // two spikes and MoveablePocketObstacles[2] is the last of three layouts.
  EXPECT_EQ(table->Portals.size(), 4u);
  EXPECT_EQ(table->Spikes.size(), 3u);
  EXPECT_TRUE(table->Moveable && table->WindZone);
  EXPECT_EQ(table->MoveablePocketLayouts, 3);
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"portal without trigger", [](json& f) { f["Portals"][0].erase("Trigger"); }, "Portals[0] has no Trigger"},
      {"spike of no size", [](json& f) { f["Spikes"][1]["Size"] = {0, 0.2, 0.6}; }, "Spikes[1] is not a box"},
      {"pocket without path", [](json& f) { f["MoveablePocket"].erase("To"); }, "MoveablePocket needs From and To"},
      {"pocket standing still", [](json& f) { f["MoveablePocket"]["Period"] = 0; }, "not positive"},
      {"layout not a list", [](json& f) { f["MoveablePocketObstacles"][2] = 7; }, "MoveablePocketObstacles[2]"},
      {"zone of no size", [](json& f) { f["Zone"]["Radius"] = -1; }, "Zone has a radius"},
      {"layouts without a pocket", [](json& f) { f.erase("MoveablePocket"); }, "without a MoveablePocket"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, otherwise the faults would pile up and an earlier one
    // could be reported in place of its own.
    json j = shipped;
    c.spoil(j["Features"]);
    std::string why;
    EXPECT_FALSE(TableTemplate::FromJson(j, why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// Gives each test a folder with the two real tables and no levels. The tables are needed because a
// level is validated against the table it names.
class LevelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "tables");
    std::filesystem::create_directories(dir.path() / "levels");
    for (const char* t : {"table_00_classic.json", "table_01_short.json"})
      std::filesystem::copy_file(kAssets + "/tables/" + t, dir.path() / "tables" / t);
  }
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a test calls LoadFrom.
  void Write(const std::string& name, const json& j) { std::ofstream(dir.path() / "levels" / name) << j.dump(); }
  testsupport::TempDir dir{"fennick-levels"};
};

TEST_F(LevelFolder, ARefusedLevelLogsOneLineAndLeavesItsPlaceEmpty) {
  json one = ValidLevel();
  one["LevelIndex"] = 1;
  json two = ValidLevel();
  two["LevelIndex"] = 2;
  two["BallData"]["Balls"][0]["BallHitCounter"] = 5;
  json three = ValidLevel();
  three["LevelIndex"] = 3;
  Write("level_01.json", one);
  Write("level_02.json", two);
  Write("level_03.json", three);
  std::ofstream(dir.path() / "levels" / "level_04.json") << "{ not json";
  ErrorLines errors;
  LevelLibrary library;
  ASSERT_TRUE(library.LoadFrom(dir.path()));
  // The highest number read is 3, which gives three places. The fourth file cannot be parsed, so
  // it has no number and adds no place, only an error line.
  ASSERT_EQ(library.Levels().size(), 3u);
  EXPECT_NE(library.Levels()[0], nullptr);
  EXPECT_EQ(library.Levels()[1], nullptr);  // level 2 is not played, and level 3 keeps its number
  EXPECT_NE(library.Levels()[2], nullptr);
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("levels/level_02.json"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("BallHitCounter of ball 0 is 5"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("level_04.json: not valid JSON"), std::string::npos) << errors.lines[1];
}

// The file names carry no number here, so the clash comes from LevelIndex alone. The error names
// b.json, and the list still has one place.
TEST_F(LevelFolder, ASecondLevelWithTheSameNumberIsRefused) {
  json a = ValidLevel();
  a["LevelIndex"] = 1;
  Write("a.json", a);
  Write("b.json", a);
  ErrorLines errors;
  LevelLibrary library;
  library.LoadFrom(dir.path());
  ASSERT_EQ(library.Levels().size(), 1u);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("b.json: LevelIndex 1 is already taken"), std::string::npos);
}

TEST(LevelJsonReading, EnumsByNameOrNumberAndVectorsAsListsOrObjects) {
  json j = {{"LevelIndex", 4},
            {"LevelMode", 4},
            {"Moves", 3},
            {"TableData", {{"ActiveModes", {"Spike", 5}}}},
            {"WhiteBall", {{"Position", {{"x", 0.5}, {"y", -1}}}, {"IsRotationFixed", true}, {"Rotation", {0, 0, 90}}}},
            {"PositionData", {{"positionType", "Random"}}}};
  LevelData level;
  std::string error;
  ASSERT_TRUE(LevelJson::ReadLevel(j, level, error)) << error;
  EXPECT_TRUE(level.IsOneBallGame());
  ASSERT_EQ(level.TableData.ActiveModes.size(), 2u);
  EXPECT_EQ(level.TableData.ActiveModes[1], LevelHandle::TableMode::Magnet);
  // The object form leaves out z, which reads as 0, and its whole-number y is accepted as a float.
  EXPECT_EQ(level.WhiteBall.Position, (engine::Vector3{0.5f, -1, 0}));
  EXPECT_EQ(level.WhiteBall.Rotation.z, 90);
  EXPECT_EQ(level.PositionData.positionType, LevelHandle::PositionType::Random);
  EXPECT_EQ(level.ScoreData.OneStarScore, 0);  // absent: the default
}

}  // namespace

namespace {

TEST(LevelTableSprite, APictureNumberEqualToTheVariantCountGivesNone) {
  static const std::vector<LevelHandle::TableSprite> catalogue = {{0, {LevelHandle::Tables{}, LevelHandle::Tables{}}},
                                                                  {1, {LevelHandle::Tables{}}}};
  // The sprite source is a static hook shared by the whole program, so it is saved here and put
  // back at the end. The checks between are EXPECT, not ASSERT, so a failed one does not return
  // before the restore.
  auto saved = LevelHandle::LevelData::GetSprites;
  LevelHandle::LevelData::GetSprites = [] { return &catalogue; };
  LevelData level;
  level.TableData.TableID = 0;
  level.TableData.TableTextureID = 1;
  EXPECT_EQ(level.GetTableSprite(), &catalogue[0].TableData[1]);
  // Table 0 has two pictures, numbered 0 and 1, so 2 is the first number past the end.
  level.TableData.TableTextureID = 2;
  EXPECT_EQ(level.GetTableSprite(), nullptr);
  level.TableData.TableTextureID = -1;
  EXPECT_EQ(level.GetTableSprite(), nullptr);
  // Picture 0 would be valid for either listed table, so the null here comes from the unknown
  // table number.
  level.TableData.TableID = 7;
  level.TableData.TableTextureID = 0;
  EXPECT_EQ(level.GetTableSprite(), nullptr);
  // With no hook set the lookup gives null as well, and does not call through it.
  LevelHandle::LevelData::GetSprites = nullptr;
  EXPECT_EQ(level.GetTableSprite(), nullptr);
  LevelHandle::LevelData::GetSprites = saved;
}

}  // namespace
