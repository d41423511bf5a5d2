#pragma once
// Reading the level and table assets: vectors and colours as [x, y(, z)] arrays or {"x":..}
// objects, enumerations as numbers or names. Every reader returns false (and leaves the value)
// when the JSON has another shape.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"
#include "src/levelgame/flow/LevelData.h"

namespace LevelJson {

bool ReadVector3(const nlohmann::json& j, engine::Vector3& out);
bool ReadVector2(const nlohmann::json& j, engine::Vector2& out);
bool ReadColor(const nlohmann::json& j, engine::Color& out);
// [minX, minY, maxX, maxY]
bool ReadRect(const nlohmann::json& j, engine::Rect& out);

// Enumerations by value or by name; false for an unknown name or a value out of range.
bool ReadLevelMode(const nlohmann::json& j, LevelHandle::LevelMode& out);
bool ReadTableMode(const nlohmann::json& j, LevelHandle::TableMode& out);
bool ReadBallType(const nlohmann::json& j, LevelHandle::BallType& out);
bool ReadBallTextureType(const nlohmann::json& j, LevelHandle::BallTextureType& out);
bool ReadPositionType(const nlohmann::json& j, LevelHandle::PositionType& out);

// A level record; absent keys keep their defaults. False with the reason when a present key has
// the wrong shape.
bool ReadLevel(const nlohmann::json& j, LevelHandle::LevelData& out, std::string& error);

}  // namespace LevelJson
