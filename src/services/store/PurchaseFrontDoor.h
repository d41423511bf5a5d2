#pragma once
// The game's one way to buy a store product. The store window calls it; the purchase service
// behind it (the platform's purchase sheet, verification with the backend, the reward queue)
// answers once through the callback, on the main thread.
#include <functional>
#include <string>
#include <string_view>

class PurchaseFrontDoor {
 public:
  enum class Outcome {
    Complete,       // bought and verified; the rewards wait in the queue
    Failed,         // refused, cancelled or not verified
    NotAvailable,   // the product is unknown or cannot be bought now
    NotInitialized  // no purchase service is running
  };
  struct Result {
    Outcome outcome = Outcome::NotInitialized;
    std::string message;
  };

  virtual ~PurchaseFrontDoor() = default;
  // The service is running and can sell.
  virtual bool IsInitialized() const = 0;
  virtual void Purchase(std::string_view productId, std::function<void(const Result&)> done) = 0;

  // The installed front door, else one without a service that answers NotInitialized at once.
  static PurchaseFrontDoor& Current();
  // Installs `door` (nullptr restores the default). The caller keeps it alive while installed.
  static void SetCurrent(PurchaseFrontDoor* door);
  static bool HasCurrent();
};
