/*
 * Turns parsed JSON into level data and small math types, checking the type of each value it
 * reads. The readers share one form: they take a node and an output and return false when the
 * value does not fit, which lets Field and List combine them. ReadLevel fills a local level
 * section by section and hands it over only when everything was accepted. Absent keys keep their
 * defaults and unknown keys are ignored.
 */
#include "src/levelgame/flow/LevelJson.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace LevelJson {

using nlohmann::json;

namespace {

// Takes whole numbers as well as fractions, but not booleans or numbers written as strings.
bool Number(const json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

// Reads either an array or an object with the given keys. Entries past minCount are optional and
// keep what the caller put in out: with limits 2 and 3, [1, 2] sets the first two and leaves the
// third. A failure can leave out half written, so callers pass a scratch array. There must be
// maxCount keys.
bool Floats(const json& j, float* out, size_t minCount, size_t maxCount, const char* const* keys) {
  if (j.is_array()) {
    if (j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i)
      if (!Number(j[i], out[i])) return false;
    return true;
  }
  if (j.is_object()) {
    for (size_t i = 0; i < maxCount; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) {
        if (i < minCount) return false;
        continue;
      }
      if (!Number(*it, out[i])) return false;
    }
    return true;
  }
  return false;
}

// Accepts the number or the exact name. A name's index is taken as the enum value, so the values
// must run from 0 without gaps. For table modes, 3 and "MovablePocket" give the same result, while
// 7 is refused because only 0 to 6 exist.
template <class E, size_t N>
bool ReadEnum(const json& j, E& out, const std::array<std::string_view, N>& names) {
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    if (v < 0 || v >= static_cast<long long>(N)) return false;
    out = static_cast<E>(v);
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
      if (names[i] == s) {
        out = static_cast<E>(i);
        return true;
      }
  }
  return false;
}

// The order of the names in these tables must match the numbers of the enums in LevelData.h. A
// name put in the wrong place would silently read as another value.
constexpr std::array<std::string_view, 6> kLevelModes = {
    "NormalMode", "LuckyShotMode", "CoinBonusMode", "HighlightPocketsGameMode", "IsOneBallGame", "IsTimeMode"};
constexpr std::array<std::string_view, 7> kTableModes = {"None", "Portle", "Spike",       "MovablePocket",
                                                         "Wind", "Magnet", "WallObstacle"};
constexpr std::array<std::string_view, 3> kBallTypes = {"NormalBall", "FreezeBall", "ObstacleBall"};
constexpr std::array<std::string_view, 2> kTextureTypes = {"RandomTexture", "StaticTexture"};
constexpr std::array<std::string_view, 2> kPositionTypes = {"Random", "Static"};

// Reads j[key] with `read` when present; records the failing key.
template <class T, class F>
bool Field(const json& j, const char* key, T& out, F read, std::string& error, const std::string& where) {
  // An absent key is a success and leaves out as it was, which is how defaults survive. A key that
  // is present with null is still handed to the reader, and the readers here refuse it. For where
  // "TableData." and key "TableID" the message begins with "TableData.TableID".
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (read(*it, out)) return true;
  error = where + key + " has an unexpected value";
  return false;
}

// The range is tested in 64 bits before narrowing, so 2147483648 is refused and does not wrap to a
// negative number. A value written as 3.0 is a fraction to the parser and is refused too.
bool Int(const json& j, std::int32_t& out) {
  if (!j.is_number_integer()) return false;
  long long v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}
bool Bool(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool Float(const json& j, float& out) { return Number(j, out); }

// The items are gathered aside, so one bad element refuses the whole list and leaves out
// untouched. On success the old contents are replaced, not added to; an empty array gives an empty
// list.
template <class T, class F>
bool List(const json& j, std::vector<T>& out, F read) {
  if (!j.is_array()) return false;
  std::vector<T> items(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (!read(j[i], items[i])) return false;
  out = std::move(items);
  return true;
}

}  // namespace

// Starts from the present value, so [1, 2] sets x and y and keeps z. Both [1, 2, 3] and an object
// with x, y and z set all three.
bool ReadVector3(const json& j, engine::Vector3& out) {
  static const char* const keys[] = {"x", "y", "z"};
  float v[3] = {out.x, out.y, out.z};
  if (!Floats(j, v, 2, 3, keys)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

// Both parts are required here, unlike the optional z of ReadVector3.
bool ReadVector2(const json& j, engine::Vector2& out) {
  static const char* const keys[] = {"x", "y"};
  float v[2] = {out.x, out.y};
  if (!Floats(j, v, 2, 2, keys)) return false;
  out = {v[0], v[1]};
  return true;
}

// Alpha starts at 1 and not at the present alpha, so a colour given with three parts comes out
// opaque even if out was translucent.
bool ReadColor(const json& j, engine::Color& out) {
  static const char* const keys[] = {"r", "g", "b", "a"};
  float v[4] = {out.r, out.g, out.b, 1};
  if (!Floats(j, v, 3, 4, keys)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// The four numbers are two corners, lower one first, and are turned into a position and a size:
// [10, 20, 30, 50] gives x 10, y 20, width 20, height 30. Swapped corners are refused; equal ones
// give a size of zero.
bool ReadRect(const json& j, engine::Rect& out) {
  if (!j.is_array() || j.size() != 4) return false;
  float v[4];
  for (size_t i = 0; i < 4; ++i)
    if (!Number(j[i], v[i])) return false;
  if (v[2] < v[0] || v[3] < v[1]) return false;
  out = {v[0], v[1], v[2] - v[0], v[3] - v[1]};
  return true;
}

bool ReadLevelMode(const json& j, LevelHandle::LevelMode& out) { return ReadEnum(j, out, kLevelModes); }
bool ReadTableMode(const json& j, LevelHandle::TableMode& out) { return ReadEnum(j, out, kTableModes); }
bool ReadBallType(const json& j, LevelHandle::BallType& out) { return ReadEnum(j, out, kBallTypes); }
bool ReadBallTextureType(const json& j, LevelHandle::BallTextureType& out) { return ReadEnum(j, out, kTextureTypes); }
bool ReadPositionType(const json& j, LevelHandle::PositionType& out) { return ReadEnum(j, out, kPositionTypes); }

// On failure out is unchanged and error describes the first problem, since each chain stops there.
// On success error is not cleared, so go by the return value. Only types and number ranges are
// checked, not whether the values make sense together: a TableID without a matching table is
// accepted.
bool ReadLevel(const json& j, LevelHandle::LevelData& out, std::string& error) {
  using namespace LevelHandle;
  if (!j.is_object()) {
    error = "the level is not a JSON object";
    return false;
  }
  LevelData level;
  bool ok = Field(j, "LevelIndex", level.LevelIndex, Int, error, "") &&
            Field(j, "LevelMode", level.LevelMode, ReadLevelMode, error, "") &&
            Field(j, "Moves", level.Moves, Int, error, "");
  if (!ok) return false;

  // An absent section succeeds without running its body, so the whole section keeps its defaults.
  // The body gets the section's name with a dot, which Field puts in front of the key in messages.
  auto object = [&](const char* key, auto&& body) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_object()) {
      error = std::string(key) + " is not an object";
      return false;
    }
    return body(*it, std::string(key) + ".");
  };

  ok = object("TableData", [&](const json& t, const std::string& w) {
    // The message about a single wall goes into a local string that is dropped. The caller sees
    // only that TableData.ObstacleData has an unexpected value, without the index of the wall.
    auto readWall = [&](const json& o, WallObstacle& wall) {
      if (!o.is_object()) return false;
      std::string e;
      return Field(o, "ObstacleID", wall.ObstacleID, Int, e, "") &&
             Field(o, "Position", wall.Position, ReadVector3, e, "") &&
             Field(o, "Rotation", wall.Rotation, ReadVector3, e, "");
    };
    return Field(t, "TableID", level.TableData.TableID, Int, error, w) &&
           Field(t, "TableTextureID", level.TableData.TableTextureID, Int, error, w) &&
           Field(
               t, "ActiveModes", level.TableData.ActiveModes,
               [](const json& a, std::vector<TableMode>& v) { return List(a, v, ReadTableMode); }, error, w) &&
           Field(t, "MovablePocketIndex", level.TableData.MovablePocketIndex, Int, error, w) &&
           Field(
               t, "ObstacleData", level.TableData.ObstacleData,
               [&](const json& a, std::vector<WallObstacle>& v) { return List(a, v, readWall); }, error, w);
  });
  if (!ok) return false;

  ok = object("BallData", [&](const json& b, const std::string& w) {
    // As with the walls, a bad ball is reported only as BallData.Balls. A ball given as an empty
    // object is valid and keeps the defaults of TableBall.
    auto readBall = [](const json& o, TableBall& ball) {
      if (!o.is_object()) return false;
      std::string e;
      return Field(o, "ballType", ball.ballType, ReadBallType, e, "") &&
             Field(o, "textureType", ball.textureType, ReadBallTextureType, e, "") &&
             Field(o, "BallHitCounter", ball.BallHitCounter, Int, e, "") &&
             Field(o, "TextureID", ball.TextureID, Int, e, "");
    };
    return Field(b, "BallTextureIndex", level.BallData.BallTextureIndex, Int, error, w) &&
           Field(
               b, "Balls", level.BallData.Balls,
               [&](const json& a, std::vector<TableBall>& v) { return List(a, v, readBall); }, error, w);
  });
  if (!ok) return false;

  ok = object("WhiteBall", [&](const json& c, const std::string& w) {
    return Field(c, "Position", level.WhiteBall.Position, ReadVector3, error, w) &&
           Field(c, "IsRotationFixed", level.WhiteBall.IsRotationFixed, Bool, error, w) &&
           Field(c, "Rotation", level.WhiteBall.Rotation, ReadVector3, error, w);
  });
  if (!ok) return false;

  ok = object("PositionData", [&](const json& p, const std::string& w) {
    return Field(p, "positionType", level.PositionData.positionType, ReadPositionType, error, w) &&
           Field(
               p, "FixedPosition", level.PositionData.FixedPosition,
               [](const json& a, std::vector<engine::Vector3>& v) { return List(a, v, ReadVector3); }, error, w);
  });
  if (!ok) return false;

  ok = object("ScoreData", [&](const json& s, const std::string& w) {
    return Field(s, "OneStarScore", level.ScoreData.OneStarScore, Float, error, w) &&
           Field(s, "TwoStarScore", level.ScoreData.TwoStarScore, Float, error, w) &&
           Field(s, "ThreeStarScore", level.ScoreData.ThreeStarScore, Float, error, w);
  });
  if (!ok) return false;

  // The only write to out, made after every section has passed, so a caller never sees a half-read
  // level.
  out = std::move(level);
  return true;
}

}  // namespace LevelJson
