/*
 * Holds the one installed purchase door, without owning it, and falls back to a default that
 * refuses each purchase at once.
 */
#include "src/services/store/PurchaseFrontDoor.h"

namespace {

class NoPurchaseFrontDoor : public PurchaseFrontDoor {
 public:
  bool IsInitialized() const override { return false; }
  void Purchase(std::string_view, std::function<void(const Result&)> done) override {
    if (done) done({Outcome::NotInitialized, "IAP not initialized."});
  }
};

PurchaseFrontDoor* installed = nullptr;

}  // namespace

PurchaseFrontDoor& PurchaseFrontDoor::Current() {
  // Static, so the returned reference stays valid after this call.
  static NoPurchaseFrontDoor none;
  return installed ? *installed : none;
}

void PurchaseFrontDoor::SetCurrent(PurchaseFrontDoor* door) { installed = door; }

bool PurchaseFrontDoor::HasCurrent() { return installed != nullptr; }
