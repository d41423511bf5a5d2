#pragma once
// The tournament answer, read by field name. Absent keys keep their defaults (empty text, 0,
// false, empty list); the date-time fields and the players' buddies are not read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TournamentDetail {
  std::string _id;
  std::string tournamentName;
  std::string jobId;
  std::int32_t totalTime = 0;
  std::string status;
  std::int32_t tournamentsNo = 0;
  bool isActive = false;
};

struct User {
  std::string userId;
  std::string uniqueId;
  double score = 0;
  std::string userName;
  std::int32_t userRank = 0;
  std::int32_t textIndex = 0;
  bool isRewardCollected = false;
  std::string _id;
  std::string ImageURL;
};

struct GetLeaderBoard {
  std::string _id;
  std::int32_t ap = 0;
  std::string tournamentId;
  std::string eventId;
  std::vector<User> users;  // in display order
  std::string leaderboardId;
  bool isActive = false;
  bool IsLeaderboardCompleted = false;
  std::string msg;
};

struct TournamentAndLeaderboard {
  TournamentDetail tournament;
  std::int32_t timeDifferenceInSeconds = 0;  // seconds left; 0 once ended
  GetLeaderBoard getLeaderBoard;
};

struct TournamentData {
  std::string status;  // "Success" or "error"
  TournamentAndLeaderboard data;

  // Nothing, with `error`, when the text is not a JSON object.
  static std::optional<TournamentData> Parse(std::string_view text, std::string* error = nullptr);
  // The first user with this id, or nothing (an empty id matches nobody).
  const User* FindUser(const std::string& userId) const;
};
