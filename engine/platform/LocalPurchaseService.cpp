#include "engine/platform/LocalPurchaseService.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Random.h"
#include "engine/crypto/SignedReceipt.h"
#include "engine/platform/PurchaseSheet.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

LocalPurchaseService::LocalPurchaseService(LocalPurchaseSettings settings) : settings_(std::move(settings)) {}

void LocalPurchaseService::ApplySettings(LocalPurchaseSettings settings) { settings_ = std::move(settings); }

std::optional<StoreProductInfo> LocalPurchaseService::Find(std::string_view productId) const {
  for (const auto& product : settings_.catalogue)
    if (product.id == productId) return product;
  return std::nullopt;
}

void LocalPurchaseService::Answer(PurchaseAnswer answer, Done done) const {
  if (!done) return;
  // Answers come later on the main thread, as a store's would, never inside Buy.
  Engine::Current().dispatcher().Enqueue([answer = std::move(answer), done = std::move(done)] { done(answer); });
}

PurchaseAnswer LocalPurchaseService::Completed(const std::string& productId) const {
  PurchaseAnswer answer;
  answer.productId = productId;
  const std::string key = SigningKey();
  if (key.empty()) {
    answer.failureReason = kDeclined;
    return answer;
  }
  answer.complete = true;
  answer.transactionId = NewGuid();
  const nlohmann::json payload{{"productId", productId},
                               {"transactionId", answer.transactionId},
                               {"signature", ReceiptSignature(key, productId, answer.transactionId)}};
  answer.receipt =
      nlohmann::json{
          {"Payload", payload.dump()}, {"Store", settings_.storeName}, {"TransactionID", answer.transactionId}}
          .dump();
  return answer;
}

void LocalPurchaseService::Buy(std::string_view productId, Done done) {
  ++buyRequests_;
  const std::string id(productId);
  auto product = Find(id);
  if (!product || !product->availableToPurchase) {
    PurchaseAnswer answer;
    answer.productId = id;
    answer.failureReason = kUnavailable;
    Answer(std::move(answer), std::move(done));
    return;
  }
  if (!scripts_.empty()) {
    const PurchaseScript script = scripts_.front();
    scripts_.pop_front();
    PurchaseAnswer answer;
    answer.productId = id;
    switch (script) {
      case PurchaseScript::Complete:
        answer = Completed(id);
        break;
      case PurchaseScript::Cancel:
        answer.failureReason = kCancelled;
        break;
      case PurchaseScript::Fail:
        answer.failureReason = kDeclined;
        break;
      case PurchaseScript::EmptyReceipt:
        answer.complete = true;
        answer.transactionId = NewGuid();
        break;
    }
    Answer(std::move(answer), std::move(done));
    return;
  }
  switch (settings_.confirm) {
    case LocalPurchaseSettings::Confirm::Accept:
      Answer(Completed(id), std::move(done));
      return;
    case LocalPurchaseSettings::Confirm::Decline: {
      PurchaseAnswer answer;
      answer.productId = id;
      answer.failureReason = kCancelled;
      Answer(std::move(answer), std::move(done));
      return;
    }
    case LocalPurchaseSettings::Confirm::Sheet:
      break;
  }
  PurchaseSheet::Open(product->title, product->localizedPrice, [this, id, done = std::move(done)](bool buy) mutable {
    PurchaseAnswer answer;
    if (buy) {
      answer = Completed(id);
    } else {
      answer.productId = id;
      answer.failureReason = kCancelled;
    }
    Answer(std::move(answer), std::move(done));
  });
}

bool LocalPurchaseService::CheckReceipt(std::string_view productId, std::string_view receipt) const {
  return IsSignedReceipt(receipt, settings_.storeName, productId, [this] { return SigningKey(); });
}

std::string LocalPurchaseService::SigningKey() const {
  // Made once per data folder; only this service reads it.
  const std::filesystem::path path =
      settings_.keyFile.empty() ? DataFolder::Path() / "purchase-key" : settings_.keyFile;
  if (auto text = Files::ReadAll(path); text && text->size() == 64) return *text;
  const auto bytes = RandomBytes(32);
  if (bytes.size() != 32) return {};
  const std::string key = HexText(bytes);
  if (!Files::WriteAtomic(path, key)) {
    Log::Error("The purchase signing key could not be written");
    return {};
  }
  std::error_code ec;
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  return key;
}

}  // namespace engine
