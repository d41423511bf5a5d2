#pragma once
// The shipped tables and levels: read from assets/tables and assets/levels, every level checked
// before it can be played. A level that fails a check is refused with one error line naming the
// file and the reason, and its place in the list stays empty.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/TextureData.h"
#include "src/levelgame/table/TableTemplate.h"

class LevelLibrary {
 public:
  static constexpr int kMaxObjectBalls = 17;  // layers 15..31
  static constexpr float kBallRadius = 0.21f;
  static constexpr int kMaxLevelIndex = 9999;  // levels are kept in a list sized by the highest index
  static constexpr int kMaxMoves = 999;

  // The library of this process, loaded from AssetPath on first use.
  static LevelLibrary& Shared();

  // Replaces the content with the tables and levels under `assetsRoot`. False when no table loads.
  bool LoadFrom(const std::filesystem::path& assetsRoot);
  bool loaded() const { return loaded_; }

  // Position n is the table with TableID n.
  const std::vector<TableTemplate>& Tables() const { return tables_; }
  const TableTemplate* Table(int tableId) const;
  // Position n - 1 is level n; an empty entry is a refused or missing level.
  const std::vector<std::shared_ptr<const LevelHandle::LevelData>>& Levels() const { return levels_; }
  const LevelHandle::TextureData& Textures() const { return textures_; }
  const std::vector<LevelHandle::TableSprite>& TableSprites() const { return sprites_; }
  // Files refused at the last load, as "file: reason".
  const std::vector<std::string>& Refused() const { return refused_; }

  // Problems that keep a level from being played; empty when it can be.
  static std::vector<std::string> Validate(const LevelHandle::LevelData& level,
                                           const std::vector<TableTemplate>& tables,
                                           const LevelHandle::TextureData& textures);

  // Gives the save owner its level list (when one exists and its list is empty) and the level
  // description its table pictures.
  void Publish() const;

 private:
  void LoadTables(const std::filesystem::path& folder);
  void LoadLevels(const std::filesystem::path& folder);
  bool loaded_ = false;
  std::vector<TableTemplate> tables_;
  std::vector<std::shared_ptr<const LevelHandle::LevelData>> levels_;
  LevelHandle::TextureData textures_ = LevelHandle::TextureData::Default();
  std::vector<LevelHandle::TableSprite> sprites_;
  std::vector<std::string> refused_;
};
