#pragma once
// Records of one purchase, built by the store and sent for verification.
// Compatibility rule: new fields at the end; absent keys keep their defaults.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "src/playerdata/PlayerRecords.h"

struct ServerDataExtension::PaymentReceipt {
  std::string Payload;
  std::string Store;
  std::string TransactionID;
};

// The player's state at purchase time.
struct ServerDataExtension::PurchaseState {
  std::int32_t CurrentLevelIndex = 0;
  std::int32_t TotalCoins = 0;
  std::int32_t TotalLife = 0;
};

struct ServerDataExtension::PurchaseData {
  std::string PurchaseStoreSpecificID;
  std::string PurchaseAmount;
  std::string PurchaseCurrencyCode;
  std::vector<ServerDataExtension::PowerUpData> PurchaseRewards;
  PaymentReceipt PurchaseDetails;
  PurchaseState State;

  PurchaseData() = default;
  // Currency before amount, unlike the field order.
  PurchaseData(std::string storeSpecificId, std::string currencyCode, std::string amount,
               std::vector<ServerDataExtension::PowerUpData> rewards, PaymentReceipt receipt, PurchaseState state)
      : PurchaseStoreSpecificID(std::move(storeSpecificId)),
        PurchaseAmount(std::move(amount)),
        PurchaseCurrencyCode(std::move(currencyCode)),
        PurchaseRewards(std::move(rewards)),
        PurchaseDetails(std::move(receipt)),
        State(state) {}
};
