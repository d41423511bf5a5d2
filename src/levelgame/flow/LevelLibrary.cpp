/*
 * Turns two folders of JSON into position-indexed lists of tables and levels, dropping any file
 * that fails a check and logging why. A load runs tables first, then levels, because each level is
 * checked against the finished table list and the texture set. Both loaders gather their results
 * in an ordered map keyed by ID, so file names decide only which of two duplicates wins. Publish
 * then hands the results to the save owner and the level description, and the callback it installs
 * points back into this object.
 */
#include "src/levelgame/flow/LevelLibrary.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "src/common/AssetPath.h"
#include "src/levelgame/flow/LevelJson.h"
#include "src/playerdata/UserDataHandle.h"

using LevelHandle::LevelData;
using LevelHandle::TableMode;
namespace fs = std::filesystem;

namespace {

// The error_code overloads make a missing or unreadable folder give an empty list instead of an
// exception. Sorting matters because directory order is unspecified, and the first file to claim
// an ID keeps it. The extension match is case-sensitive.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Xy(engine::Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ")";
  return s.str();
}

}  // namespace

LevelLibrary& LevelLibrary::Shared() {
  static LevelLibrary library;
  // LoadFrom sets loaded_ even when it finds no tables, so a failed load is not repeated on every
  // call.
  if (!library.loaded_) library.LoadFrom(AssetRoot().empty() ? fs::path("assets") : AssetRoot());
  return library;
}

// The pointer refers into tables_, so the next LoadFrom invalidates it. With 3 tables, IDs 0 to 2
// are found and anything else gives null.
const TableTemplate* LevelLibrary::Table(int tableId) const {
  if (tableId < 0 || static_cast<size_t>(tableId) >= tables_.size()) return nullptr;
  return &tables_[static_cast<size_t>(tableId)];
}

bool LevelLibrary::LoadFrom(const fs::path& assetsRoot) {
  tables_.clear();
  levels_.clear();
  sprites_.clear();
  refused_.clear();
  textures_ = LevelHandle::TextureData::Default();
  loaded_ = true;
  // Tables must come first: level validation looks up TableID in tables_ and would refuse every
  // level against an empty list.
  LoadTables(assetsRoot / "tables");
  LoadLevels(assetsRoot / "levels");
  // levels_ holds null entries for gaps, so its size would overstate what can be played.
  int playable = static_cast<int>(std::count_if(levels_.begin(), levels_.end(), [](auto& l) { return l != nullptr; }));
  engine::Log::Info("[LevelLoader] " + std::to_string(tables_.size()) + " tables and " + std::to_string(playable) +
                    " levels loaded from " + assetsRoot.string());
  // Only tables decide the result; a load with tables but no levels still returns true.
  return !tables_.empty();
}

void LevelLibrary::LoadTables(const fs::path& folder) {
  std::map<int, TableTemplate> byId;
  for (const fs::path& file : JsonFiles(folder)) {
    std::string error;
    auto t = TableTemplate::Load(file.string(), error);
    // A duplicate loads correctly, so it is turned into an error here to share the refusal path
    // below; the file earlier in name order keeps the ID.
    if (t && byId.count(t->TableID)) error = "TableID " + std::to_string(t->TableID) + " is used twice";
    if (!t || !error.empty()) {
      engine::Log::Error("[LevelLoader] Table refused: " + file.filename().string() + ": " + error);
      refused_.push_back(file.filename().string() + ": " + error);
      continue;
    }
    byId.emplace(t->TableID, std::move(*t));
  }
  // Tables are looked up by position: keep the run 0, 1, 2... without gaps.
  for (auto& [id, t] : byId) {
    // The map yields IDs in ascending order, so the next one must equal the current size. With IDs
    // 0, 1, 3 and 4, the size stays 2 after the first two, and both 3 and 4 are refused. Negative
    // IDs fail the same test.
    if (id != static_cast<int>(tables_.size())) {
      engine::Log::Error("[LevelLoader] Table refused: TableID " + std::to_string(id) + " leaves a gap after " +
                         std::to_string(static_cast<int>(tables_.size()) - 1));
      refused_.push_back("TableID " + std::to_string(id) + ": gap in the table numbers");
      continue;
    }
    // The sprites must be read before the next line moves the table away.
    sprites_.push_back({t.TableID, t.Sprites});
    tables_.push_back(std::move(t));
  }
}

void LevelLibrary::LoadLevels(const fs::path& folder) {
  // A bad texture set would fail every level, so it is reported once here, leaving levels_ empty
  // and adding nothing to refused_.
  if (std::string why = textures_.Validate(); !why.empty()) {
    engine::Log::Error("[LevelLoader] The ball texture set is unusable (" + why + "); no level can be played.");
    return;
  }
  std::map<int, std::shared_ptr<const LevelData>> byIndex;
  for (const fs::path& file : JsonFiles(folder)) {
    std::string name = "levels/" + file.filename().string();
    auto refuse = [&](const std::string& why) {
      engine::Log::Error("[LevelLoader] Level refused: " + name + ": " + why);
      refused_.push_back(name + ": " + why);
    };
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = engine::ParseJson(text.str());
    if (j.is_discarded()) {
      refuse("not valid JSON");
      continue;
    }
    auto level = std::make_shared<LevelData>();
    std::string error;
    if (!LevelJson::ReadLevel(j, *level, error)) {
      refuse(error);
      continue;
    }
    std::vector<std::string> problems = Validate(*level, tables_, textures_);
    if (!problems.empty()) {
      std::string all;
      for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
      refuse(all);
      continue;
    }
    // This comes after validation, so a refused level does not reserve its index and a later file
    // may still claim it.
    if (byIndex.count(level->LevelIndex)) {
      refuse("LevelIndex " + std::to_string(level->LevelIndex) + " is already taken");
      continue;
    }
    byIndex.emplace(level->LevelIndex, std::move(level));
  }
  // The highest index sets the list's length: levels 1, 2 and 5 give five entries, with positions
  // 2 and 3 null. Validate's limits on LevelIndex keep index - 1 from going negative and bound the
  // allocation.
  int count = byIndex.empty() ? 0 : byIndex.rbegin()->first;
  levels_.assign(static_cast<size_t>(count), nullptr);
  for (auto& [index, level] : byIndex) levels_[static_cast<size_t>(index - 1)] = level;
}

// Collects every problem instead of stopping at the first, so one load shows all that is wrong
// with a level. Only an unknown table ends it early.
std::vector<std::string> LevelLibrary::Validate(const LevelData& level, const std::vector<TableTemplate>& tables,
                                                const LevelHandle::TextureData& textures) {
  std::vector<std::string> out;
  if (level.LevelIndex < 1) out.push_back("LevelIndex " + std::to_string(level.LevelIndex) + " is below 1");
  if (level.LevelIndex > kMaxLevelIndex)
    out.push_back("LevelIndex " + std::to_string(level.LevelIndex) + " is above " + std::to_string(kMaxLevelIndex));
  if (level.Moves < 1) out.push_back("Moves " + std::to_string(level.Moves) + " is below 1");
  if (level.Moves > kMaxMoves)
    out.push_back("Moves " + std::to_string(level.Moves) + " is above " + std::to_string(kMaxMoves));
  if (std::string why = textures.Validate(); !why.empty()) out.push_back("texture set: " + why);

  const auto& balls = level.BallData.Balls;
  if (balls.empty()) out.push_back("the level has no balls");
  if (balls.size() > static_cast<size_t>(kMaxObjectBalls))
    out.push_back(std::to_string(balls.size()) + " balls, at most " + std::to_string(kMaxObjectBalls));
  // The emptiness test avoids a second message for a level already reported as having no balls.
  if (!balls.empty() && level.TargetBallCount() == 0) out.push_back("every ball is an obstacle ball");
  for (size_t i = 0; i < balls.size(); ++i)
    if (balls[i].BallHitCounter < 0 || balls[i].BallHitCounter > 3)
      out.push_back("BallHitCounter of ball " + std::to_string(i) + " is " + std::to_string(balls[i].BallHitCounter) +
                    " (0 to 3)");

  const auto& td = level.TableData;
  const TableTemplate* table = td.TableID >= 0 && static_cast<size_t>(td.TableID) < tables.size()
                                   ? &tables[static_cast<size_t>(td.TableID)]
                                   : nullptr;
  // The checks below read the table's pictures, pocket layouts and cloth, so without a table they
  // cannot run.
  if (!table) {
    out.push_back("TableID " + std::to_string(td.TableID) + " is not one of the " + std::to_string(tables.size()) +
                  " tables");
    return out;
  }
  if (td.TableTextureID < 0 || static_cast<size_t>(td.TableTextureID) >= table->Sprites.size())
    out.push_back("TableTextureID " + std::to_string(td.TableTextureID) + " is not one of the table's " +
                  std::to_string(table->Sprites.size()) + " pictures");
  // The index is checked only when the mode includes MovablePocket; otherwise any value passes.
  if (td.Has(TableMode::MovablePocket) &&
      (td.MovablePocketIndex < 0 || td.MovablePocketIndex >= table->MoveablePocketLayouts))
    out.push_back("MovablePocketIndex " + std::to_string(td.MovablePocketIndex) + " is not one of the table's " +
                  std::to_string(table->MoveablePocketLayouts) + " moveable pocket layouts");
  for (size_t i = 0; i < td.ObstacleData.size(); ++i)
    if (td.ObstacleData[i].ObstacleID < 0) out.push_back("ObstacleID of wall " + std::to_string(i) + " is negative");

  // Places: every start on the open cloth, no two balls overlapping.
  std::vector<engine::Vector3> placed;
  engine::Vector3 cue = level.WhiteBall.Position;
  if (!table->IsOnTable(static_cast<engine::Vector2>(cue), kBallRadius))
    out.push_back("the cue ball's position " + Xy(cue) + " is not on the table");
  // The cue ball is added even when it is off the table, so overlaps with it are still reported.
  placed.push_back(cue);
  const auto& fixed = level.PositionData.FixedPosition;
  for (size_t i = 0; i < fixed.size(); ++i) {
    engine::Vector2 p = static_cast<engine::Vector2>(fixed[i]);
    if (!table->IsOnTable(p, kBallRadius)) {
      out.push_back("FixedPosition " + std::to_string(i) + " " + Xy(fixed[i]) + " is not on the table");
      continue;
    }
    // Distance uses x and y only, and the limit is two radii, 0.42. With the cue ball at (0, 0), a
    // ball at (0.4, 0) is refused and one at (0.43, 0) passes. The break limits each position to
    // one overlap message.
    for (const engine::Vector3& q : placed)
      if (engine::Vector2::Distance(p, static_cast<engine::Vector2>(q)) < 2 * kBallRadius) {
        out.push_back("FixedPosition " + std::to_string(i) + " " + Xy(fixed[i]) + " overlaps the ball at " + Xy(q));
        break;
      }
    placed.push_back(fixed[i]);
  }
  // Fewer fixed positions than balls is allowed; only a surplus is a problem.
  if (fixed.size() > balls.size())
    out.push_back(std::to_string(fixed.size()) + " fixed positions for " + std::to_string(balls.size()) + " balls");
  return out;
}

void LevelLibrary::Publish() const {
  // The lambda captures this, so the library must outlive its use; returning the member's address
  // means a reload shows through without publishing again.
  LevelHandle::LevelData::GetSprites = [this] { return &sprites_; };
  if (auto* owner = Tobrel::UserDataHandle::Instance(); owner && owner->Level.empty()) owner->Level = levels_;
}
