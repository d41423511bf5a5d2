/*
 * Turns the backend's tournament answer into typed records and looks a player up in them. Parse
 * accepts only a JSON object, then fills the status and the nested data; the from_json overloads
 * are the hooks through which the JSON library converts the tournament, the leaderboard and its
 * users. FindUser then searches the parsed leaderboard by userId.
 */
#include "src/backend/TournamentData.h"

#include "src/common/JsonField.h"

namespace {
constexpr auto kAny = JsonField::Numbers::Any;
constexpr auto kEmpties = JsonField::MissingList::Empties;
}  // namespace

void from_json(const Json& j, TournamentDetail& t) {
  JsonField::Read(j, "_id", t._id, kAny);
  JsonField::Read(j, "tournamentName", t.tournamentName, kAny);
  JsonField::Read(j, "jobId", t.jobId, kAny);
  JsonField::Read(j, "totalTime", t.totalTime, kAny);
  JsonField::Read(j, "status", t.status, kAny);
  JsonField::Read(j, "tournamentsNo", t.tournamentsNo, kAny);
  JsonField::Read(j, "isActive", t.isActive, kAny);
}

void from_json(const Json& j, User& u) {
  JsonField::Read(j, "userId", u.userId, kAny);
  JsonField::Read(j, "uniqueId", u.uniqueId, kAny);
  JsonField::Read(j, "score", u.score, kAny);
  JsonField::Read(j, "userName", u.userName, kAny);
  JsonField::Read(j, "userRank", u.userRank, kAny);
  JsonField::Read(j, "textIndex", u.textIndex, kAny);
  JsonField::Read(j, "isRewardCollected", u.isRewardCollected, kAny);
  JsonField::Read(j, "_id", u._id, kAny);
  JsonField::Read(j, "ImageURL", u.ImageURL, kAny);
}

void from_json(const Json& j, GetLeaderBoard& b) {
  JsonField::Read(j, "_id", b._id, kAny);
  JsonField::Read(j, "ap", b.ap, kAny);
  JsonField::Read(j, "tournamentId", b.tournamentId, kAny);
  JsonField::Read(j, "eventId", b.eventId, kAny);
  JsonField::ReadList(j, "users", b.users, kEmpties);
  JsonField::Read(j, "leaderboardId", b.leaderboardId, kAny);
  JsonField::Read(j, "isActive", b.isActive, kAny);
  JsonField::Read(j, "IsLeaderboardCompleted", b.IsLeaderboardCompleted, kAny);
  JsonField::Read(j, "msg", b.msg, kAny);
}

void from_json(const Json& j, TournamentAndLeaderboard& d) {
  JsonField::Read(j, "tournament", d.tournament, kAny);
  JsonField::Read(j, "timeDifferenceInSeconds", d.timeDifferenceInSeconds, kAny);
  JsonField::Read(j, "getLeaderBoard", d.getLeaderBoard, kAny);
}

std::optional<TournamentData> TournamentData::Parse(std::string_view text, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  // With exceptions off, bad text gives a discarded value; a valid array such as [] is refused
  // too.
  if (j.is_discarded() || !j.is_object()) {
    // The error text is written only on failure, and a null pointer is accepted.
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  TournamentData out;
  JsonField::Read(j, "status", out.status, kAny);
  JsonField::Read(j, "data", out.data, kAny);
  return out;
}

const User* TournamentData::FindUser(const std::string& userId) const {
  // Without this test an empty search would match an entry whose own userId is empty.
  if (userId.empty()) return nullptr;
  // The first match wins. The returned pointer aims into the users list, so it holds only while
  // this object lives and the list is not changed.
  for (const User& u : data.getLeaderBoard.users)
    if (u.userId == userId) return &u;
  return nullptr;
}
