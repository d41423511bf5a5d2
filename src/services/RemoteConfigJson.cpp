/*
 * Converts the remote configuration records to and from JSON, one to_json and from_json pair per
 * record. Writing builds each object from key and value pairs, turning nested records into objects
 * with ToObject and lists into arrays with JsonField::ToArray. Reading goes through Read and
 * ReadList, which fix the rules for number types and absent lists in one place. Because absent
 * keys leave fields alone, reading onto a filled record lays the new values over the old ones. A
 * new field must be added to both functions of its pair under the same key.
 */
#include "src/services/RemoteConfigJson.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "src/common/JsonField.h"
#include "src/playerdata/ServerDataJson.h"

namespace {

// Remote configuration: integer fields take JSON integers only; a list key that is absent keeps
// the list.
template <class T>
void Read(const Json& j, const char* key, T& field) {
  // Integers is passed for every field type, so a value such as 3.5 is not accepted for an integer
  // field like UnlockIndex.
  JsonField::Read(j, key, field, JsonField::Numbers::Integers);
}

template <class T>
void ReadList(const Json& j, const char* key, std::vector<T>& list) {
  // Keeps separates a missing list from an empty one: without "BannerAds" the old banner rules
  // stay, while "BannerAds": [] removes them.
  JsonField::ReadList(j, key, list, JsonField::MissingList::Keeps);
}

// Widens a float by way of its shortest decimal text, so that the JSON shows the number as it was
// written. A direct cast turns 0.1f into 0.10000000149011612; here to_chars gives "0.1", which is
// read back as the double 0.1.
double F(float v) {
  char buf[32];
  // The text has no terminating null; r.ptr marks its end for from_chars.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, r.ptr, d);  // locale-independent, unlike strtod
  return d;
}

// Calls the record's own to_json, found through the argument's type, so each nested record needs
// an overload declared before use.
template <class T>
Json ToObject(const T& v) {
  Json j;
  to_json(j, v);
  return j;
}

}  // namespace

void to_json(Json& j, const AdPosition& v) {
  // The library makes an object, not an array, from a list whose elements are all pairs that start
  // with a string. This also holds for the records below with a single pair.
  j = Json{{"AdPlacement", v.AdPlacement},
           {"IsEnabled", v.IsEnabled},
           {"AdDisplayFrequency", F(v.AdDisplayFrequency)},
           {"UnlockIndex", v.UnlockIndex}};
}
void from_json(const Json& j, AdPosition& v) {
  Read(j, "AdPlacement", v.AdPlacement);
  Read(j, "IsEnabled", v.IsEnabled);
  Read(j, "AdDisplayFrequency", v.AdDisplayFrequency);
  Read(j, "UnlockIndex", v.UnlockIndex);
}

void to_json(Json& j, const Monetization& v) {
  j = Json{{"IsAdEnabled", v.IsAdEnabled},
           {"AdUnlockLevel", v.AdUnlockLevel},
           {"AppOpenAds", JsonField::ToArray(v.AppOpenAds)},
           {"BannerAds", JsonField::ToArray(v.BannerAds)},
           {"InterstitialAds", JsonField::ToArray(v.InterstitialAds)},
           {"RewardedAds", JsonField::ToArray(v.RewardedAds)}};
}
void from_json(const Json& j, Monetization& v) {
  Read(j, "IsAdEnabled", v.IsAdEnabled);
  Read(j, "AdUnlockLevel", v.AdUnlockLevel);
  ReadList(j, "AppOpenAds", v.AppOpenAds);
  ReadList(j, "BannerAds", v.BannerAds);
  ReadList(j, "InterstitialAds", v.InterstitialAds);
  ReadList(j, "RewardedAds", v.RewardedAds);
}

// A product holds this record under a key of the same name, so the JSON nests them: "RewardsData":
// {"RewardsData": [...]}. Both levels are needed to read the entries.
void to_json(Json& j, const StoreRewards& v) { j = Json{{"RewardsData", JsonField::ToArray(v.RewardsData)}}; }
void from_json(const Json& j, StoreRewards& v) { ReadList(j, "RewardsData", v.RewardsData); }

void to_json(Json& j, const CoinStoreProductData& v) {
  j = Json{{"Packages", v.Packages},
           {"ProductIndex", v.ProductIndex},
           {"ProductPrice", v.ProductPrice},
           {"IsComboPackage", v.IsComboPackage},
           {"IsSpecialOffersActive", v.IsSpecialOffersActive},
           {"RewardsData", ToObject(v.RewardsData)}};
}
void from_json(const Json& j, CoinStoreProductData& v) {
  Read(j, "Packages", v.Packages);
  Read(j, "ProductIndex", v.ProductIndex);
  Read(j, "ProductPrice", v.ProductPrice);
  Read(j, "IsComboPackage", v.IsComboPackage);
  Read(j, "IsSpecialOffersActive", v.IsSpecialOffersActive);
  Read(j, "RewardsData", v.RewardsData);
}

void to_json(Json& j, const CoinStoreFeaturesProductData& v) {
  j = Json{{"Packages", v.Packages}, {"ProductIndex", v.ProductIndex}, {"ProductPrice", v.ProductPrice}};
}
void from_json(const Json& j, CoinStoreFeaturesProductData& v) {
  Read(j, "Packages", v.Packages);
  Read(j, "ProductIndex", v.ProductIndex);
  Read(j, "ProductPrice", v.ProductPrice);
}

void to_json(Json& j, const CoinStore& v) {
  j = Json{{"StoreProducts", JsonField::ToArray(v.StoreProducts)}, {"SpinStore", ToObject(v.SpinStore)}};
}
// The two members follow different calls: a present StoreProducts replaces the whole list, while
// SpinStore is a single record read as a field.
void from_json(const Json& j, CoinStore& v) {
  ReadList(j, "StoreProducts", v.StoreProducts);
  Read(j, "SpinStore", v.SpinStore);
}

void to_json(Json& j, const TournamentRewards& v) { j = Json{{"Data", JsonField::ToArray(v.Data)}}; }
void from_json(const Json& j, TournamentRewards& v) { ReadList(j, "Data", v.Data); }

void to_json(Json& j, const TournamentRewardsData& v) {
  j = Json{{"TournamentUnlockIndex", v.TournamentUnlockIndex},
           {"tournamentRewards", JsonField::ToArray(v.tournamentRewards)}};
}
void from_json(const Json& j, TournamentRewardsData& v) {
  Read(j, "TournamentUnlockIndex", v.TournamentUnlockIndex);
  // This key starts with a small letter, unlike its neighbours, and the match is case-sensitive.
  ReadList(j, "tournamentRewards", v.tournamentRewards);
}

using FD = FirebaseData;

void to_json(Json& j, const FD::RefillLife& v) {
  j = Json{{"RefillLifeCost", v.RefillLifeCost}, {"RefillLifeSecond", v.RefillLifeSecond}};
}
void from_json(const Json& j, FD::RefillLife& v) {
  Read(j, "RefillLifeCost", v.RefillLifeCost);
  Read(j, "RefillLifeSecond", v.RefillLifeSecond);
}

void to_json(Json& j, const FD::ExtraShots& v) {
  j = Json{{"ExtraShotPrice", v.ExtraShotPrice}, {"ExtraShotCount", v.ExtraShotCount}};
}
void from_json(const Json& j, FD::ExtraShots& v) {
  Read(j, "ExtraShotPrice", v.ExtraShotPrice);
  Read(j, "ExtraShotCount", v.ExtraShotCount);
}

void to_json(Json& j, const FD::ExtraShotAds& v) {
  j = Json{{"ExtraShotsMaxAdsCount", v.ExtraShotsMaxAdsCount}, {"ExtraShotCount", v.ExtraShotCount}};
}
// ExtraShotCount is also a key of ExtraShots, but the two sit in separate objects with separate
// values: the built-in configuration has 5 there and 3 here.
void from_json(const Json& j, FD::ExtraShotAds& v) {
  Read(j, "ExtraShotsMaxAdsCount", v.ExtraShotsMaxAdsCount);
  Read(j, "ExtraShotCount", v.ExtraShotCount);
}

void to_json(Json& j, const FD::GameBoosters& v) {
  j = Json{{"Title", v.Title},
           {"PowerUpUnlockIndex", v.PowerUpUnlockIndex},
           {"BoosterID", static_cast<std::int32_t>(v.BoosterID)},
           {"IsInfinite", v.IsInfinite},
           {"DefaultCount", v.DefaultCount},
           {"Price", v.Price},
           {"PriceCount", v.PriceCount},
           {"Desctiption", v.Desctiption}};
}
void from_json(const Json& j, FD::GameBoosters& v) {
  Read(j, "Title", v.Title);
  Read(j, "PowerUpUnlockIndex", v.PowerUpUnlockIndex);
  Read(j, "BoosterID", v.BoosterID);
  Read(j, "IsInfinite", v.IsInfinite);
  Read(j, "DefaultCount", v.DefaultCount);
  Read(j, "Price", v.Price);
  Read(j, "PriceCount", v.PriceCount);
  Read(j, "Desctiption", v.Desctiption);
}

void to_json(Json& j, const FD::BoosterData& v) { j = Json{{"Boosters", JsonField::ToArray(v.Boosters)}}; }
void from_json(const Json& j, FD::BoosterData& v) { ReadList(j, "Boosters", v.Boosters); }

// NormalUpdate and MinSupportedVersion are floats and go through F; ForceUpdate is written
// directly. A float of 0 therefore appears as 0.0 in the output.
void to_json(Json& j, const FD::Constants& v) {
  j = Json{{"InitialLives", v.InitialLives},
           {"InitialCoins", v.InitialCoins},
           {"AutoRotateLevelIndex", v.AutoRotateLevelIndex},
           {"ForceUpdate", v.ForceUpdate},
           {"NormalUpdate", F(v.NormalUpdate)},
           {"MinSupportedVersion", F(v.MinSupportedVersion)},
           {"IsPrivacyPolicyEnable", v.IsPrivacyPolicyEnable},
           {"LifeData", ToObject(v.LifeData)},
           {"ExtraShotsData", ToObject(v.ExtraShotsData)},
           {"ExtraShotsAdData", ToObject(v.ExtraShotsAdData)}};
}
void from_json(const Json& j, FD::Constants& v) {
  Read(j, "InitialLives", v.InitialLives);
  Read(j, "InitialCoins", v.InitialCoins);
  Read(j, "AutoRotateLevelIndex", v.AutoRotateLevelIndex);
  Read(j, "ForceUpdate", v.ForceUpdate);
  Read(j, "NormalUpdate", v.NormalUpdate);
  Read(j, "MinSupportedVersion", v.MinSupportedVersion);
  Read(j, "IsPrivacyPolicyEnable", v.IsPrivacyPolicyEnable);
  Read(j, "LifeData", v.LifeData);
  Read(j, "ExtraShotsData", v.ExtraShotsData);
  Read(j, "ExtraShotsAdData", v.ExtraShotsAdData);
}

void to_json(Json& j, const FD::StaticRemoteData& v) {
  j = Json{{"DataVersion", F(v.DataVersion)},
           {"ConstantData", ToObject(v.ConstantData)},
           {"BoosterData", ToObject(v.BoosterData)},
           {"CoinStoreData", ToObject(v.CoinStoreData)},
           {"AdConfigureData", ToObject(v.AdConfigureData)},
           {"TournamentData", ToObject(v.TournamentData)}};
}
// A document with just {"DataVersion": 0.2} changes the version and leaves all five sections as
// they were.
void from_json(const Json& j, FD::StaticRemoteData& v) {
  Read(j, "DataVersion", v.DataVersion);
  Read(j, "ConstantData", v.ConstantData);
  Read(j, "BoosterData", v.BoosterData);
  Read(j, "CoinStoreData", v.CoinStoreData);
  Read(j, "AdConfigureData", v.AdConfigureData);
  Read(j, "TournamentData", v.TournamentData);
}
