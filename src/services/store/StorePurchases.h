#pragma once
// The purchase front door the game runs with: buys through the platform's purchase service,
// verifies each completed purchase (with the backend when one is set, else by the service's own
// signed-receipt check), and on a verified purchase removes adverts, queues the pack's rewards
// and saves. A purchase whose verification could not be done (no connection, time-out, server
// error) stays pending in the "PendingPurchases" file and is verified again at the next start or
// when the connection comes back; only a definite "not genuine" answer drops it.
//
// Receipts go only to the verification: logs and analytics name the product and a hash of the
// transaction id. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/PurchaseService.h"
#include "src/playerdata/PurchaseRecords.h"
#include "src/services/store/PurchaseFrontDoor.h"

class StorePurchases : public engine::Component, public PurchaseFrontDoor {
 public:
  static constexpr const char* kPendingFile = "PendingPurchases";
  static constexpr const char* kConfigAsset = "config/store.json";
  static constexpr const char* kVerificationFailed = "Server Side Verification Failed.";
  static constexpr const char* kEmptyReceipt = "Product receipt is null or empty.";
  static constexpr float kRetryCheckSeconds = 1.0f;  // real time between connection checks

  enum class Verdict { Genuine, NotGenuine, Pending };

  static StorePurchases* Instance();
  // Makes the session's purchase front door (once) on the purchase service in use.
  static StorePurchases* Ensure();
  // The service purchases go through; by default a local service on the store configuration.
  static engine::PurchaseService& Service();
  static void SetService(std::shared_ptr<engine::PurchaseService> service);
  // The local service's settings from the store configuration and the remote catalogue.
  static std::shared_ptr<engine::PurchaseService> MakeLocalService(bool headless);

  // First 16 hex digits of the SHA-256 of a transaction id: what logs and analytics carry.
  static std::string TransactionHash(const std::string& transactionId);

  bool IsInitialized() const override;
  void Purchase(std::string_view productId, std::function<void(const Result&)> done) override;

  // Purchases kept for verification (read from the file).
  std::vector<ServerDataExtension::PurchaseData> Pending() const;
  // Verifies every pending purchase now if it can (a connection, or no backend at all).
  void RetryPending();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Data = ServerDataExtension::PurchaseData;
  void Verify(const Data& purchase, std::function<void(Verdict)> done);
  void Grant(const Data& purchase);
  void Keep(const Data& purchase);
  void Forget(const std::string& transactionId);
  bool CanReachBackend() const;

  std::vector<std::string> verifying_;  // transaction ids with a verification under way
  bool couldVerify_ = false;
  double nextCheck_ = 0;
};
