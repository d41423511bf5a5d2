#pragma once
// JSON form of the saved records (nlohmann::ordered_json, so keys keep the field order).
// Reading is tolerant: an absent key, or a value of the wrong type, keeps the field's default;
// unknown keys are ignored; a null or absent list reads as empty.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/playerdata/LevelQuestData.h"
#include "src/playerdata/ProfileRecords.h"
#include "src/playerdata/PurchaseRecords.h"

using Json = nlohmann::ordered_json;

void to_json(Json& j, const ServerDataExtension::LevelProgress& v);
void from_json(const Json& j, ServerDataExtension::LevelProgress& v);
void to_json(Json& j, const ServerDataExtension::PowerUpData& v);
void from_json(const Json& j, ServerDataExtension::PowerUpData& v);
void to_json(Json& j, const ServerDataExtension::PersonalData& v);
void from_json(const Json& j, ServerDataExtension::PersonalData& v);
void to_json(Json& j, const ServerDataExtension::PlayerData& v);
void from_json(const Json& j, ServerDataExtension::PlayerData& v);
void to_json(Json& j, const ServerDataExtension::SavePurchaseData& v);
void from_json(const Json& j, ServerDataExtension::SavePurchaseData& v);
void to_json(Json& j, const ServerDataExtension::ServerData& v);
void from_json(const Json& j, ServerDataExtension::ServerData& v);
void to_json(Json& j, const ServerDataExtension::UserProfile& v);
void from_json(const Json& j, ServerDataExtension::UserProfile& v);
void to_json(Json& j, const ServerDataExtension::PaymentReceipt& v);
void from_json(const Json& j, ServerDataExtension::PaymentReceipt& v);
void to_json(Json& j, const ServerDataExtension::PurchaseState& v);
void from_json(const Json& j, ServerDataExtension::PurchaseState& v);
void to_json(Json& j, const ServerDataExtension::PurchaseData& v);
void from_json(const Json& j, ServerDataExtension::PurchaseData& v);
void to_json(Json& j, const QuestPowerData& v);
void from_json(const Json& j, QuestPowerData& v);
void to_json(Json& j, const LevelQuest& v);
void from_json(const Json& j, LevelQuest& v);
void to_json(Json& j, const LevelQuestData& v);
void from_json(const Json& j, LevelQuestData& v);

namespace RecordJson {
// Compact JSON text of a record.
std::string Write(const ServerDataExtension::ServerData& record);
// The same text built through a JSON document (slower; the reference for Write).
std::string WriteWithDocument(const ServerDataExtension::ServerData& record);
std::string Write(const ServerDataExtension::UserProfile& profile);
std::string Write(const ServerDataExtension::PurchaseData& purchase);
// Parses a JSON object text into a record; nothing (with `error` set) when the text is not a
// JSON object.
std::optional<ServerDataExtension::ServerData> ReadServerData(std::string_view text, std::string* error = nullptr);
std::optional<ServerDataExtension::UserProfile> ReadUserProfile(std::string_view text, std::string* error = nullptr);
// Parses any JSON text; nothing (with `error`) on a syntax error. Never throws.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
}  // namespace RecordJson
