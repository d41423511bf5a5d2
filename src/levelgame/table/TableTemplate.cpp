/*
 * Turns a table's JSON into a checked TableTemplate, and answers whether a ball fits on the
 * resulting table. Load reads and parses the file, then FromJson fills a local template section by
 * section and stops at the first section it refuses, so a caller gets a whole template or none.
 * The Read helpers report through bool and error, and their callers put the list index in front,
 * so a message points at the refused entry. Order matters: defaults copied from another field
 * follow that field, and Features come after the layout count they may replace.
 */
#include "src/levelgame/table/TableTemplate.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "src/levelgame/flow/LevelJson.h"

using nlohmann::json;

namespace {

// Center and Size are required; Name and RotationZ may be absent, but a wrong type fails the box.
// On false the box may be half filled, so callers must drop it.
bool ReadBox(const json& j, TableTemplate::Box& box) {
  if (!j.is_object()) return false;
  if (auto it = j.find("Name"); it != j.end()) {
    if (!it->is_string()) return false;
    box.Name = it->get<std::string>();
  }
  if (!j.contains("Center") || !LevelJson::ReadVector3(j["Center"], box.Center)) return false;
  if (!j.contains("Size") || !LevelJson::ReadVector3(j["Size"], box.Size)) return false;
  if (box.Size.x <= 0 || box.Size.y <= 0 || box.Size.z <= 0) return false;
  if (auto it = j.find("RotationZ"); it != j.end()) {
    if (!it->is_number()) return false;
    box.RotationZ = it->get<float>();
  }
  return true;
}

// Appends to out. A missing key counts as success and adds nothing, so a caller that needs at
// least one box has to check for that itself. A bad second rail gives "Rails[1] is not a box".
bool ReadBoxes(const json& j, const char* key, std::vector<TableTemplate::Box>& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) {
    error = std::string(key) + " is not a list";
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    TableTemplate::Box b;
    if (!ReadBox((*it)[i], b)) {
      error = std::string(key) + "[" + std::to_string(i) + "] is not a box";
      return false;
    }
    out.push_back(b);
  }
  return true;
}

// A value of the wrong type gives the fallback just as a missing one does: a TriggerRadius written
// as text leaves the default 0.3.
float Num(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// The messages are fragments without a subject, because FromJson puts the entry in front:
// "Pockets[2] has no OG".
bool ReadPocket(const json& j, TableTemplate::Pocket& p, std::string& error) {
  if (!j.is_object()) {
    error = "is not an object";
    return false;
  }
  p.Name = j.value("Name", std::string("Pot"));
  p.EasePocketID = j.value("EasePocketID", 0);
  if (!j.contains("Position") || !LevelJson::ReadVector2(j["Position"], p.Position)) {
    error = "has no Position";
    return false;
  }
  p.TriggerRadius = Num(j, "TriggerRadius", p.TriggerRadius);
  p.TriggerRotationZ = Num(j, "TriggerRotationZ", 0);
  // Set ahead of the optional read, so a pocket without CenterOfPots uses its Position; a value
  // that is present but unreadable still fails.
  p.CenterOfPots = p.Position;
  if (j.contains("CenterOfPots") && !LevelJson::ReadVector2(j["CenterOfPots"], p.CenterOfPots)) {
    error = "has a bad CenterOfPots";
    return false;
  }
  if (!j.contains("OG") || !LevelJson::ReadVector2(j["OG"], p.OG)) {
    error = "has no OG";
    return false;
  }
  p.OGRotationZ = Num(j, "OGRotationZ", 0);
  if (!j.contains("Gate") || !ReadBox(j["Gate"], p.Gate)) {
    error = "has no Gate";
    return false;
  }
  p.HoleRadius = Num(j, "HoleRadius", p.HoleRadius);
  p.CoinParticles = p.OG;
  if (j.contains("CoinParticles") && !LevelJson::ReadVector2(j["CoinParticles"], p.CoinParticles)) {
    error = "has a bad CoinParticles";
    return false;
  }
  // Checked after the fallbacks are in: a missing radius passes with its default, an explicit 0
  // does not.
  if (p.TriggerRadius <= 0 || p.HoleRadius <= 0) {
    error = "has a radius that is not positive";
    return false;
  }
  return true;
}

// Writes into t as it goes, so t may hold part of the features on false; FromJson then returns
// nothing and drops it.
bool ReadFeatures(const json& f, TableTemplate& t, std::string& error) {
  if (!f.is_object()) {
    error = "is not an object";
    return false;
  }
  if (auto it = f.find("Portals"); it != f.end()) {
    if (!it->is_array()) {
      error = "Portals is not a list";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& p = (*it)[i];
      TableTemplate::Portal portal;
      if (!p.is_object() || !p.contains("Trigger") || !ReadBox(p["Trigger"], portal.Trigger)) {
        error = "Portals[" + std::to_string(i) + "] has no Trigger box";
        return false;
      }
      portal.XAxis = p.value("XAxis", true);
      portal.EffectPosition = Num(p, "EffectPosition", 0);
      t.Portals.push_back(portal);
    }
  }
  if (!ReadBoxes(f, "Spikes", t.Spikes, error)) return false;
  if (auto it = f.find("MoveablePocket"); it != f.end()) {
    TableTemplate::MoveablePocket m;
    if (!it->is_object() || !it->contains("From") || !it->contains("To") ||
        !LevelJson::ReadVector2((*it)["From"], m.From) || !LevelJson::ReadVector2((*it)["To"], m.To)) {
      error = "MoveablePocket needs From and To";
      return false;
    }
    m.Period = Num(*it, "Period", m.Period);
    m.TriggerRadius = Num(*it, "TriggerRadius", m.TriggerRadius);
    m.HoleRadius = Num(*it, "HoleRadius", m.HoleRadius);
    if (m.Period <= 0 || m.TriggerRadius <= 0 || m.HoleRadius <= 0) {
      error = "MoveablePocket has a period or radius that is not positive";
      return false;
    }
    t.Moveable = m;
  }
  if (auto it = f.find("MoveablePocketObstacles"); it != f.end()) {
    if (!it->is_array()) {
      error = "MoveablePocketObstacles is not a list";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      // Each layout is a bare list, while ReadBoxes looks a list up by key; wrapping it under
      // "Walls" lets the same reader serve. A bad first wall in the second layout gives
      // "MoveablePocketObstacles[1]: Walls[0] is not a box".
      json layout{{"Walls", (*it)[i]}};
      std::vector<TableTemplate::Box> walls;
      if (!ReadBoxes(layout, "Walls", walls, error)) {
        error = "MoveablePocketObstacles[" + std::to_string(i) + "]: " + error;
        return false;
      }
      t.MoveablePocketObstacles.push_back(walls);
    }
    // The number of lists replaces the count FromJson read from the top level: a count of 5 with
    // three lists ends as 3.
    t.MoveablePocketLayouts = static_cast<int>(t.MoveablePocketObstacles.size());
  }
  if (auto it = f.find("Zone"); it != f.end()) {
    TableTemplate::Zone z;
    if (!it->is_object() || !it->contains("Center") || !LevelJson::ReadVector2((*it)["Center"], z.Center)) {
      error = "Zone needs a Center";
      return false;
    }
    z.Radius = Num(*it, "Radius", z.Radius);
    if (z.Radius <= 0) {
      error = "Zone has a radius that is not positive";
      return false;
    }
    t.WindZone = z;
  }
  // Comes last, since both the pocket and the final layout count must be known.
  if (!t.Moveable && t.MoveablePocketLayouts > 0) {
    error = "moveable pocket layouts without a MoveablePocket";
    return false;
  }
  return true;
}

}  // namespace

bool TableTemplate::IsOnTable(engine::Vector2 p, float radius) const {
  if (p.x < PlayArea.x + radius || p.x > PlayArea.xMax() - radius || p.y < PlayArea.y + radius ||
      p.y > PlayArea.yMax() - radius)
    return false;
  for (const Pocket& pocket : Pockets)
    if (engine::Vector2::Distance(p, pocket.Position) <= pocket.TriggerRadius + radius) return false;
  return true;
}

std::optional<TableTemplate> TableTemplate::FromJson(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "the table is not a JSON object";
    return std::nullopt;
  }
  TableTemplate t;
  // A number written as 3.0 parses as a float and is refused here.
  if (!j.contains("TableID") || !j["TableID"].is_number_integer()) {
    error = "TableID is missing";
    return std::nullopt;
  }
  t.TableID = j["TableID"].get<int>();
  t.Name = j.value("Name", std::string("Table"));
  if (!j.contains("Surface") || !ReadBox(j["Surface"], t.Surface)) {
    error = "Surface is missing or not a box";
    return std::nullopt;
  }
  if (!j.contains("PlayArea") || !LevelJson::ReadRect(j["PlayArea"], t.PlayArea) || t.PlayArea.width <= 0 ||
      t.PlayArea.height <= 0) {
    error = "PlayArea is missing or empty";
    return std::nullopt;
  }
  t.Border = t.PlayArea;
  if (j.contains("Border") && !LevelJson::ReadRect(j["Border"], t.Border)) {
    error = "Border is not [minX, minY, maxX, maxY]";
    return std::nullopt;
  }
  if (!ReadBoxes(j, "Cushions", t.Cushions, error) || !ReadBoxes(j, "Rails", t.Rails, error)) return std::nullopt;
  // ReadBoxes accepts a missing list, so this is where absent Cushions are caught; Rails may stay
  // empty.
  if (t.Cushions.empty()) {
    error = "the table has no cushions";
    return std::nullopt;
  }
  if (!j.contains("Pockets") || !j["Pockets"].is_array() || j["Pockets"].size() != 6) {
    error = "the table needs six Pockets";
    return std::nullopt;
  }
  for (size_t i = 0; i < j["Pockets"].size(); ++i) {
    Pocket p;
    std::string why;
    if (!ReadPocket(j["Pockets"][i], p, why)) {
      error = "Pockets[" + std::to_string(i) + "] " + why;
      return std::nullopt;
    }
    t.Pockets.push_back(p);
  }
  if (auto it = j.find("_RandomTargets"); it != j.end()) {
    if (!it->is_array()) {
      error = "_RandomTargets is not a list";
      return std::nullopt;
    }
    for (const json& v : *it) {
      engine::Vector3 target;
      if (!LevelJson::ReadVector3(v, target)) {
        error = "_RandomTargets holds a value that is not a vector";
        return std::nullopt;
      }
      t.RandomTargets.push_back(target);
    }
  }
  if (j.contains("COM") && !LevelJson::ReadVector2(j["COM"], t.COM)) {
    error = "COM is not a vector";
    return std::nullopt;
  }
  t.ValidatorSpacing = Num(j, "ValidatorSpacing", t.ValidatorSpacing);
  if (t.ValidatorSpacing < 0.05f) {
    error = "ValidatorSpacing is below 0.05";
    return std::nullopt;
  }
  if (j.contains("ValidatorOffset") && !LevelJson::ReadVector2(j["ValidatorOffset"], t.ValidatorOffset)) {
    error = "ValidatorOffset is not a vector";
    return std::nullopt;
  }
  // Must be read ahead of Features: ReadFeatures may overwrite the count and compares it with the
  // pocket.
  t.MoveablePocketLayouts = j.value("MoveablePocketLayouts", 0);
  if (auto it = j.find("Features"); it != j.end() && !ReadFeatures(*it, t, error)) {
    error = "Features: " + error;
    return std::nullopt;
  }
  // Sprites are read leniently: entries that are not objects are skipped, and a colour that cannot
  // be read does not refuse the table.
  if (auto it = j.find("Sprites"); it != j.end() && it->is_array()) {
    for (const json& s : *it) {
      LevelHandle::Tables set;
      if (!s.is_object()) continue;
      set.Table = s.value("Table", set.Table);
      set.TableBorder = s.value("TableBorder", set.TableBorder);
      set.TableHole = s.value("TableHole", set.TableHole);
      if (s.contains("TableColor")) LevelJson::ReadColor(s["TableColor"], set.TableColor);
      if (s.contains("BorderColor")) LevelJson::ReadColor(s["BorderColor"], set.BorderColor);
      if (s.contains("HoleColor")) LevelJson::ReadColor(s["HoleColor"], set.HoleColor);
      t.Sprites.push_back(set);
    }
  }
  // One check covers a missing key, a value that is not a list and a list without a single object.
  if (t.Sprites.empty()) {
    error = "the table has no Sprites";
    return std::nullopt;
  }
  return t;
}

// None of the messages names the file, so a caller that logs one has to add the path.
std::optional<TableTemplate> TableTemplate::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  json j = engine::ParseJson<json>(text.str());
  if (j.is_discarded()) {
    error = "is not valid JSON";
    return std::nullopt;
  }
  return FromJson(j, error);
}
