#pragma once
// The local purchase service: the purchase service the desktop game runs with. Its catalogue is
// given by the game (ids, titles, prices); a purchase asks for confirmation (a sheet on screen
// in the window build, a setting in headless runs) and then answers, on the main thread, with a
// receipt signed by a key kept in the data folder, so CheckReceipt can tell an offline player's
// genuine receipt from an edited one. Scripts replace the confirmation for tests.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/PurchaseService.h"

namespace engine {

struct LocalPurchaseSettings {
  enum class Confirm { Sheet, Accept, Decline };

  std::vector<StoreProductInfo> catalogue;
  Confirm confirm = Confirm::Accept;
  std::string storeName = "LocalStore";
  // Where the receipt signing key lives; empty: "purchase-key" in the data folder.
  std::filesystem::path keyFile;
};

// What the next purchase does instead of asking for confirmation.
enum class PurchaseScript { Complete, Cancel, Fail, EmptyReceipt };

class LocalPurchaseService : public PurchaseService {
 public:
  static constexpr const char* kCancelled = "UserCancelled";
  static constexpr const char* kDeclined = "PaymentDeclined";
  static constexpr const char* kUnavailable = "ProductUnavailable";

  explicit LocalPurchaseService(LocalPurchaseSettings settings = {});

  void ApplySettings(LocalPurchaseSettings settings);
  const LocalPurchaseSettings& Settings() const { return settings_; }
  void QueueScript(PurchaseScript script) { scripts_.push_back(script); }
  int BuyRequests() const { return buyRequests_; }

  bool IsInitialized() const override { return true; }
  std::vector<StoreProductInfo> Products() const override { return settings_.catalogue; }
  std::optional<StoreProductInfo> Find(std::string_view productId) const override;
  void Buy(std::string_view productId, Done done) override;
  bool CheckReceipt(std::string_view productId, std::string_view receipt) const override;

 private:
  void Answer(PurchaseAnswer answer, Done done) const;
  PurchaseAnswer Completed(const std::string& productId) const;
  std::string SigningKey() const;

  LocalPurchaseSettings settings_;
  std::deque<PurchaseScript> scripts_;
  int buyRequests_ = 0;
};

}  // namespace engine
