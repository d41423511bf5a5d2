#pragma once
// The in-app purchase service: a catalogue of products with the store's prices, and purchases
// that end in a receipt (or a failure). Answers run on the main thread. Main-thread calls only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoreProductInfo {
  std::string id;  // store-specific identifier
  std::string title;
  std::string localizedPrice;  // "$4.99"
  std::string currencyCode;    // "USD"
  bool availableToPurchase = true;
};

struct PurchaseAnswer {
  bool complete = false;
  std::string productId;
  // Complete: the receipt JSON {"Payload", "Store", "TransactionID"} and its transaction id.
  std::string receipt;
  std::string transactionId;
  // Not complete: why ("UserCancelled", "PaymentDeclined", ...).
  std::string failureReason;
};

class PurchaseService {
 public:
  using Done = std::function<void(const PurchaseAnswer&)>;

  virtual ~PurchaseService() = default;
  virtual bool IsInitialized() const = 0;
  virtual std::vector<StoreProductInfo> Products() const = 0;
  virtual std::optional<StoreProductInfo> Find(std::string_view productId) const = 0;
  // One answer per call.
  virtual void Buy(std::string_view productId, Done done) = 0;
  // Whether `receipt` was issued by this service for `productId` and is unaltered.
  virtual bool CheckReceipt(std::string_view productId, std::string_view receipt) const = 0;
};

}  // namespace engine
