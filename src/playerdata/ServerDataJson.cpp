/*
 * Turns the saved player records into JSON text and back. Reading goes from Parse, which yields a
 * document, through ReadObject to the record's from_json, which fills it key by key and descends
 * into nested records. Writing has two routes: profiles and purchases become a document through
 * to_json and then text through Dump, while ServerData has a writer that appends text straight
 * from its fields. Both routes must agree on keys and their order, so a new saved field in
 * ServerData or a record inside it needs to_json, from_json and the direct writer changed
 * together.
 */
#include "src/playerdata/ServerDataJson.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "src/common/JsonField.h"
#include "src/playerdata/JsonTextWriter.h"

namespace {

// Save files: any number sets an integer field; an absent or null list reads as empty.
template <class T>
void Read(const Json& j, const char* key, T& field) {
  JsonField::Read(j, key, field, JsonField::Numbers::Any);
}

// Differs from Read when the target is already filled: a missing key leaves a plain field as it
// was, but clears a list.
template <class T>
void ReadList(const Json& j, const char* key, std::vector<T>& list) {
  JsonField::ReadList(j, key, list, JsonField::MissingList::Empties);
}

}  // namespace

using SDE = ServerDataExtension;

// The JSON library finds these function pairs by argument lookup in the global namespace, where
// the record types live, so they cannot move into RecordJson. A braced list made of pairs that
// start with a text becomes an object: LevelIndex 3 and Score 1200 give
// {"LevelIndex":3,"Score":1200}.
void to_json(Json& j, const SDE::LevelProgress& v) { j = Json{{"LevelIndex", v.LevelIndex}, {"Score", v.Score}}; }
void from_json(const Json& j, SDE::LevelProgress& v) {
  Read(j, "LevelIndex", v.LevelIndex);
  Read(j, "Score", v.Score);
}

// The kind is stored as its number, so Undo is written as 4. The key TotalDurationInSecounds is
// part of the saved text: its spelling has to stay the same here, in from_json and in Emit, or
// stored durations are no longer found.
void to_json(Json& j, const SDE::PowerUpData& v) {
  j = Json{{"PowerUpTypes", static_cast<std::int32_t>(v.PowerUpTypes)},
           {"Count", v.Count},
           {"IsUnlimited", v.IsUnlimited},
           {"TotalDurationInSecounds", v.TotalDurationInSecounds},
           {"ExpirationTime", v.ExpirationTime}};
}
void from_json(const Json& j, SDE::PowerUpData& v) {
  Read(j, "PowerUpTypes", v.PowerUpTypes);
  Read(j, "Count", v.Count);
  Read(j, "IsUnlimited", v.IsUnlimited);
  Read(j, "TotalDurationInSecounds", v.TotalDurationInSecounds);
  Read(j, "ExpirationTime", v.ExpirationTime);
}

void to_json(Json& j, const SDE::PersonalData& v) {
  j = Json{{"InstallReference", v.InstallReference},
           {"AppVersion", v.AppVersion},
           {"SignUpVersion", v.SignUpVersion},
           {"IsUserLogin", v.IsUserLogin},
           {"LoginMedium", static_cast<std::int32_t>(v.LoginMedium)},
           {"UserName", v.UserName},
           {"UserCurrencyCode", v.UserCurrencyCode},
           {"UserLanguage", v.UserLanguage}};
}
void from_json(const Json& j, SDE::PersonalData& v) {
  Read(j, "InstallReference", v.InstallReference);
  Read(j, "AppVersion", v.AppVersion);
  Read(j, "SignUpVersion", v.SignUpVersion);
  Read(j, "IsUserLogin", v.IsUserLogin);
  Read(j, "LoginMedium", v.LoginMedium);
  Read(j, "UserName", v.UserName);
  Read(j, "UserCurrencyCode", v.UserCurrencyCode);
  Read(j, "UserLanguage", v.UserLanguage);
}

void to_json(Json& j, const SDE::PlayerData& v) {
  j = Json{{"TotalCoins", v.TotalCoins},
           {"TotalLives", v.TotalLives},
           {"LivesExpirationTime", v.LivesExpirationTime},
           {"CurrentLevelIndex", v.CurrentLevelIndex},
           {"LevelProgressData", JsonField::ToArray(v.LevelProgressData)},
           {"PowerUpData", JsonField::ToArray(v.PowerUpData)},
           {"IsAdsRemove", v.IsAdsRemove},
           {"IsTutorialComplete", v.IsTutorialComplete},
           {"IsExtraLengthTutorialComplete", v.IsExtraLengthTutorialComplete},
           {"IsBallInHandTutorialComplete", v.IsBallInHandTutorialComplete},
           {"IsLightningStrikeTutorialComplete", v.IsLightningStrikeTutorialComplete},
           {"IsUndoTutorialComplete", v.IsUndoTutorialComplete}};
}
// Only fields whose keys are present change, and nothing is reset first. The caller must pass a
// fresh record if old values are not to show through.
void from_json(const Json& j, SDE::PlayerData& v) {
  Read(j, "TotalCoins", v.TotalCoins);
  Read(j, "TotalLives", v.TotalLives);
  Read(j, "LivesExpirationTime", v.LivesExpirationTime);
  Read(j, "CurrentLevelIndex", v.CurrentLevelIndex);
  ReadList(j, "LevelProgressData", v.LevelProgressData);
  ReadList(j, "PowerUpData", v.PowerUpData);
  Read(j, "IsAdsRemove", v.IsAdsRemove);
  Read(j, "IsTutorialComplete", v.IsTutorialComplete);
  Read(j, "IsExtraLengthTutorialComplete", v.IsExtraLengthTutorialComplete);
  Read(j, "IsBallInHandTutorialComplete", v.IsBallInHandTutorialComplete);
  Read(j, "IsLightningStrikeTutorialComplete", v.IsLightningStrikeTutorialComplete);
  Read(j, "IsUndoTutorialComplete", v.IsUndoTutorialComplete);
}

void to_json(Json& j, const SDE::SavePurchaseData& v) { j = Json{{"RewardData", JsonField::ToArray(v.RewardData)}}; }
void from_json(const Json& j, SDE::SavePurchaseData& v) { ReadList(j, "RewardData", v.RewardData); }

void to_json(Json& j, const SDE::ServerData& v) {
  // The key UserProfileData holds the PersonalData form (install reference, versions, language),
  // not the UserProfile record, which has its own keys and its own Write.
  j = Json{{"UserProfileData", Json(v.UserProfileData)},
           {"CurrentData", Json(v.CurrentData)},
           {"PendingRewards", Json(v.PendingRewards)}};
}
void from_json(const Json& j, SDE::ServerData& v) {
  // Starts again from the defaults because the reads below leave fields without a key untouched.
  // Without this, loading {} into a record in use would keep its old coins and flags.
  v = SDE::ServerData{};
  Read(j, "UserProfileData", v.UserProfileData);
  Read(j, "CurrentData", v.CurrentData);
  Read(j, "PendingRewards", v.PendingRewards);
}

// The login kind is stored under LoginMethod here but under LoginMedium in PersonalData, so the
// text of one record does not fill that field of the other.
void to_json(Json& j, const SDE::UserProfile& v) {
  j = Json{{"LoginMethod", static_cast<std::int32_t>(v.LoginMethod)},
           {"UserName", v.UserName},
           {"AvatarURL", v.AvatarURL},
           {"LoginUniqueID", v.LoginUniqueID},
           {"PlayGamesID", v.PlayGamesID},
           {"IsNewUser", v.IsNewUser}};
}
void from_json(const Json& j, SDE::UserProfile& v) {
  Read(j, "LoginMethod", v.LoginMethod);
  Read(j, "UserName", v.UserName);
  Read(j, "AvatarURL", v.AvatarURL);
  Read(j, "LoginUniqueID", v.LoginUniqueID);
  Read(j, "PlayGamesID", v.PlayGamesID);
  Read(j, "IsNewUser", v.IsNewUser);
}

void to_json(Json& j, const SDE::PaymentReceipt& v) {
  j = Json{{"Payload", v.Payload}, {"Store", v.Store}, {"TransactionID", v.TransactionID}};
}
void from_json(const Json& j, SDE::PaymentReceipt& v) {
  Read(j, "Payload", v.Payload);
  Read(j, "Store", v.Store);
  Read(j, "TransactionID", v.TransactionID);
}

// The lives key is TotalLife here and TotalLives in PlayerData; the two objects are not
// interchangeable.
void to_json(Json& j, const SDE::PurchaseState& v) {
  j = Json{{"CurrentLevelIndex", v.CurrentLevelIndex}, {"TotalCoins", v.TotalCoins}, {"TotalLife", v.TotalLife}};
}
void from_json(const Json& j, SDE::PurchaseState& v) {
  Read(j, "CurrentLevelIndex", v.CurrentLevelIndex);
  Read(j, "TotalCoins", v.TotalCoins);
  Read(j, "TotalLife", v.TotalLife);
}

// The nested receipt and state are converted by their own to_json when wrapped in Json, so their
// keys are changed there and not here.
void to_json(Json& j, const SDE::PurchaseData& v) {
  j = Json{{"PurchaseStoreSpecificID", v.PurchaseStoreSpecificID},
           {"PurchaseAmount", v.PurchaseAmount},
           {"PurchaseCurrencyCode", v.PurchaseCurrencyCode},
           {"PurchaseRewards", JsonField::ToArray(v.PurchaseRewards)},
           {"PurchaseDetails", Json(v.PurchaseDetails)},
           {"State", Json(v.State)}};
}
void from_json(const Json& j, SDE::PurchaseData& v) {
  Read(j, "PurchaseStoreSpecificID", v.PurchaseStoreSpecificID);
  Read(j, "PurchaseAmount", v.PurchaseAmount);
  Read(j, "PurchaseCurrencyCode", v.PurchaseCurrencyCode);
  ReadList(j, "PurchaseRewards", v.PurchaseRewards);
  Read(j, "PurchaseDetails", v.PurchaseDetails);
  Read(j, "State", v.State);
}

void to_json(Json& j, const QuestPowerData& v) { j = Json{{"Index", v.Index}, {"Counts", v.Counts}}; }
void from_json(const Json& j, QuestPowerData& v) {
  Read(j, "Index", v.Index);
  Read(j, "Counts", v.Counts);
}

// Written only through a document in this file, so a new field needs just this function and the
// from_json below.
void to_json(Json& j, const LevelQuest& v) {
  j = Json{{"Index", v.Index},
           {"AppVersion", v.AppVersion},
           {"LevelStatus", v.LevelStatus},
           {"LevelCost", v.LevelCost},
           {"LevelEase", v.LevelEase},
           {"LevelManipulateEase", v.LevelManipulateEase},
           {"LevelRewards", v.LevelRewards},
           {"TotalTimeToComplete", v.TotalTimeToComplete},
           {"TotalCoins", v.TotalCoins},
           {"RetriesCount", v.RetriesCount},
           {"RemainingMoves", v.RemainingMoves},
           {"RemainingMapCards", v.RemainingMapCards},
           {"TotalMistakes", v.TotalMistakes},
           {"Extra3CardAdWatchedCount", v.Extra3CardAdWatchedCount},
           {"LevelPowerUseData", JsonField::ToArray(v.LevelPowerUseData)}};
}
void from_json(const Json& j, LevelQuest& v) {
  Read(j, "Index", v.Index);
  Read(j, "AppVersion", v.AppVersion);
  Read(j, "LevelStatus", v.LevelStatus);
  Read(j, "LevelCost", v.LevelCost);
  Read(j, "LevelEase", v.LevelEase);
  Read(j, "LevelManipulateEase", v.LevelManipulateEase);
  Read(j, "LevelRewards", v.LevelRewards);
  Read(j, "TotalTimeToComplete", v.TotalTimeToComplete);
  Read(j, "TotalCoins", v.TotalCoins);
  Read(j, "RetriesCount", v.RetriesCount);
  Read(j, "RemainingMoves", v.RemainingMoves);
  Read(j, "RemainingMapCards", v.RemainingMapCards);
  Read(j, "TotalMistakes", v.TotalMistakes);
  Read(j, "Extra3CardAdWatchedCount", v.Extra3CardAdWatchedCount);
  ReadList(j, "LevelPowerUseData", v.LevelPowerUseData);
}

void to_json(Json& j, const LevelQuestData& v) {
  j = Json{{"LevelDataCollection", JsonField::ToArray(v.LevelDataCollection)}};
}
void from_json(const Json& j, LevelQuestData& v) { ReadList(j, "LevelDataCollection", v.LevelDataCollection); }

namespace RecordJson {

namespace {
// Texts may hold any bytes: invalid UTF-8 is replaced rather than failing the whole write.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Shared by the public readers. A failure leaves nothing and fills error if one was given; success
// does not touch error, so callers must test the result and not the message.
template <class T>
std::optional<T> ReadObject(std::string_view text, std::string* error) {
  auto parsed = Parse(text, error);
  if (!parsed) return std::nullopt;
  // Texts such as 42, null or [] are valid JSON and pass Parse, but they have no keys, so they are
  // refused here instead of being read as a record.
  if (!parsed->is_object()) {
    if (error) *error = "the JSON text is not an object";
    return std::nullopt;
  }
  // Starts from the member defaults, which is what an absent key then falls back to. UserProfile
  // depends on this, since its from_json resets nothing.
  T value{};
  from_json(*parsed, value);
  return value;
}
}  // namespace

namespace {
// Saves happen often: the record's text is appended directly, the same text as Dump(Json(record)).
void Emit(JsonTextWriter& w, const SDE::PowerUpData& v) {
  // Keys and order must match to_json for PowerUpData, or the two writers produce different text
  // for the same record.
  w.BeginObject();
  w.Field("PowerUpTypes", static_cast<std::int32_t>(v.PowerUpTypes));
  w.Field("Count", v.Count);
  w.Field("IsUnlimited", v.IsUnlimited);
  w.Field("TotalDurationInSecounds", v.TotalDurationInSecounds);
  w.Field("ExpirationTime", v.ExpirationTime);
  w.EndObject();
}

// Serves both the player's boosters and the pending rewards. The array is opened and closed even
// when the list is empty, so the key is still written.
void EmitList(JsonTextWriter& w, const char* key, const std::vector<SDE::PowerUpData>& list) {
  w.BeginArray(key);
  for (const auto& item : list) {
    w.BeginArrayItem();
    Emit(w, item);
  }
  w.EndArray();
}

}  // namespace

// Mirrors the to_json functions of ServerData and its nested records by hand. A field forgotten
// here would raise no error: it would be missing from the text and come back as its default on the
// next load.
std::string Write(const SDE::ServerData& record) {
  JsonTextWriter w;
  // An estimate that avoids repeated growth, not a limit. An entry such as
  // {"LevelIndex":12,"Score":3456} with its comma takes 31 characters, so 32 per level is close;
  // 100 levels reserve 1024 + 3200 = 4224.
  w.text().reserve(1024 + record.CurrentData.LevelProgressData.size() * 32);
  w.BeginObject();
  const auto& p = record.UserProfileData;
  w.Key("UserProfileData");
  w.BeginObject();
  w.Field("InstallReference", p.InstallReference);
  w.Field("AppVersion", p.AppVersion);
  w.Field("SignUpVersion", p.SignUpVersion);
  w.Field("IsUserLogin", p.IsUserLogin);
  w.Field("LoginMedium", static_cast<std::int32_t>(p.LoginMedium));
  w.Field("UserName", p.UserName);
  w.Field("UserCurrencyCode", p.UserCurrencyCode);
  w.Field("UserLanguage", p.UserLanguage);
  w.EndObject();
  const auto& d = record.CurrentData;
  w.Key("CurrentData");
  w.BeginObject();
  w.Field("TotalCoins", d.TotalCoins);
  w.Field("TotalLives", d.TotalLives);
  w.Field("LivesExpirationTime", d.LivesExpirationTime);
  w.Field("CurrentLevelIndex", d.CurrentLevelIndex);
  w.BeginArray("LevelProgressData");
  for (const auto& lp : d.LevelProgressData) {
    w.BeginArrayItem();
    w.BeginObject();
    w.Field("LevelIndex", lp.LevelIndex);
    w.Field("Score", lp.Score);
    w.EndObject();
  }
  w.EndArray();
  EmitList(w, "PowerUpData", d.PowerUpData);
  w.Field("IsAdsRemove", d.IsAdsRemove);
  w.Field("IsTutorialComplete", d.IsTutorialComplete);
  w.Field("IsExtraLengthTutorialComplete", d.IsExtraLengthTutorialComplete);
  w.Field("IsBallInHandTutorialComplete", d.IsBallInHandTutorialComplete);
  w.Field("IsLightningStrikeTutorialComplete", d.IsLightningStrikeTutorialComplete);
  w.Field("IsUndoTutorialComplete", d.IsUndoTutorialComplete);
  w.EndObject();
  // PendingRewards is an object around one list, not a bare array, because SavePurchaseData is
  // read back by its RewardData key.
  w.Key("PendingRewards");
  w.BeginObject();
  EmitList(w, "RewardData", record.PendingRewards.RewardData);
  w.EndObject();
  w.EndObject();
  // The text belongs to the local writer, so without the move the whole string would be copied
  // just before the writer is destroyed.
  return std::move(w.text());
}

// Builds the whole document in memory first, through to_json, and so shows what the direct writer
// has to match.
std::string WriteWithDocument(const SDE::ServerData& record) { return Dump(Json(record)); }
std::string Write(const SDE::UserProfile& profile) { return Dump(Json(profile)); }
std::string Write(const SDE::PurchaseData& purchase) { return Dump(Json(purchase)); }

// {} succeeds and gives a record of defaults, while an empty text fails. A partial text such as
// {"CurrentData":{"TotalCoins":50}} gives 50 coins and defaults elsewhere.
std::optional<SDE::ServerData> ReadServerData(std::string_view text, std::string* error) {
  return ReadObject<SDE::ServerData>(text, error);
}

std::optional<SDE::UserProfile> ReadUserProfile(std::string_view text, std::string* error) {
  return ReadObject<SDE::UserProfile>(text, error);
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
  try {
    // The depth is checked on the raw text before any value is built, so an overly nested text is
    // turned away without being parsed.
    if (!engine::JsonDepthWithin(text)) {
      if (error) *error = "nested too deeply";
      return std::nullopt;
    }
    // Characters left over after the first complete value count as a syntax error, so {} followed
    // by other text is refused too.
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The message is copied because the exception's own text ends with the handler.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace RecordJson
