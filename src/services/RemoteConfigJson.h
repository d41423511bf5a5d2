#pragma once
// JSON form of the remote configuration records (nlohmann::ordered_json: keys keep the field
// order). Reading is tolerant: an absent key or a mistyped value keeps the field's current
// value; a list that is present replaces the old list, one that is absent keeps it.
#include <nlohmann/json_fwd.hpp>

#include "src/services/FirebaseData.h"

using Json = nlohmann::ordered_json;

void to_json(Json& j, const AdPosition& v);
void from_json(const Json& j, AdPosition& v);
void to_json(Json& j, const Monetization& v);
void from_json(const Json& j, Monetization& v);
void to_json(Json& j, const StoreRewards& v);
void from_json(const Json& j, StoreRewards& v);
void to_json(Json& j, const CoinStoreProductData& v);
void from_json(const Json& j, CoinStoreProductData& v);
void to_json(Json& j, const CoinStoreFeaturesProductData& v);
void from_json(const Json& j, CoinStoreFeaturesProductData& v);
void to_json(Json& j, const CoinStore& v);
void from_json(const Json& j, CoinStore& v);
void to_json(Json& j, const TournamentRewards& v);
void from_json(const Json& j, TournamentRewards& v);
void to_json(Json& j, const TournamentRewardsData& v);
void from_json(const Json& j, TournamentRewardsData& v);

void to_json(Json& j, const FirebaseData::RefillLife& v);
void from_json(const Json& j, FirebaseData::RefillLife& v);
void to_json(Json& j, const FirebaseData::ExtraShots& v);
void from_json(const Json& j, FirebaseData::ExtraShots& v);
void to_json(Json& j, const FirebaseData::ExtraShotAds& v);
void from_json(const Json& j, FirebaseData::ExtraShotAds& v);
void to_json(Json& j, const FirebaseData::GameBoosters& v);
void from_json(const Json& j, FirebaseData::GameBoosters& v);
void to_json(Json& j, const FirebaseData::BoosterData& v);
void from_json(const Json& j, FirebaseData::BoosterData& v);
void to_json(Json& j, const FirebaseData::Constants& v);
void from_json(const Json& j, FirebaseData::Constants& v);
void to_json(Json& j, const FirebaseData::StaticRemoteData& v);
void from_json(const Json& j, FirebaseData::StaticRemoteData& v);
