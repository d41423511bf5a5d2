#pragma once
// Per-level play records queued for the analytics endpoint (file "AnalyticsData").
// Compatibility rule: new fields at the end; absent keys keep their defaults, absent lists read
// as empty.
#include <cstdint>
#include <string>
#include <vector>

struct QuestPowerData {
  std::string Index;
  std::int32_t Counts = 0;
};

struct LevelQuest {
  std::int32_t Index = 0;
  std::string AppVersion;
  std::string LevelStatus;
  std::int32_t LevelCost = 0;
  std::string LevelEase;
  std::string LevelManipulateEase;
  std::int32_t LevelRewards = 0;
  std::string TotalTimeToComplete = "No Data";
  std::int32_t TotalCoins = 0;
  std::int32_t RetriesCount = 0;
  std::int32_t RemainingMoves = 0;
  std::int32_t RemainingMapCards = 0;
  std::int32_t TotalMistakes = 0;
  std::int32_t Extra3CardAdWatchedCount = 0;
  std::vector<QuestPowerData> LevelPowerUseData;
};

struct LevelQuestData {
  std::vector<LevelQuest> LevelDataCollection;
  void AddRecord(const LevelQuest& quest) { LevelDataCollection.push_back(quest); }
};
