#include "engine/platform/LocalPurchaseService.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Random.h"
#include "engine/platform/PurchaseSheet.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

std::string SignedText(std::string_view productId, std::string_view transactionId) {
  return std::string(productId) + "\n" + std::string(transactionId);
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

// The text at `key`, or empty when absent or not a text.
std::string Str(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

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
                               {"signature", HmacSha256Hex(key, SignedText(productId, answer.transactionId))}};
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
  const auto outer = nlohmann::json::parse(receipt, nullptr, false);
  if (!outer.is_object()) return false;
  const std::string store = Str(outer, "Store");
  const std::string transaction = Str(outer, "TransactionID");
  const auto payload = nlohmann::json::parse(Str(outer, "Payload"), nullptr, false);
  if (store != settings_.storeName || transaction.empty() || !payload.is_object()) return false;
  if (Str(payload, "productId") != productId || Str(payload, "transactionId") != transaction) return false;
  const std::string key = SigningKey();
  const std::string expected = HmacSha256Hex(key, SignedText(productId, transaction));
  return !expected.empty() && ConstantTimeEquals(expected, Str(payload, "signature"));
}

std::string LocalPurchaseService::SigningKey() const {
  // Made once per data folder; only this service reads it.
  const std::filesystem::path path =
      settings_.keyFile.empty() ? DataFolder::Path() / "purchase-key" : settings_.keyFile;
  if (auto text = Files::ReadAll(path); text && text->size() == 64) return *text;
  const auto bytes = RandomBytes(32);
  if (bytes.size() != 32) return {};
  const std::string key = HexBytes(bytes);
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
