/*
 * Checks a store receipt: JSON whose Payload is itself JSON in a string, carrying an HMAC over the
 * product and transaction. The receipt must match the expected store and product, and both layers
 * must name the same transaction, before the signature is compared.
 */
#include "engine/crypto/SignedReceipt.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/Digest.h"

namespace engine {

namespace {

// The text at `key`, or empty when absent or not a text.
std::string Str(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string ReceiptSignature(std::string_view key, std::string_view productId, std::string_view transactionId) {
  // The newline keeps the fields apart: "ab" with "c" and "a" with "bc" would otherwise sign the
  // same text.
  return HmacSha256Hex(key, std::string(productId) + "\n" + std::string(transactionId));
}

bool IsSignedReceipt(std::string_view receipt, std::string_view store, std::string_view productId,
                     const std::function<std::string()>& key) {
  // With exceptions turned off, malformed input gives a discarded value, which is not an object.
  const auto outer = nlohmann::json::parse(receipt, nullptr, false);
  if (!outer.is_object()) return false;
  const std::string transaction = Str(outer, "TransactionID");
  const auto payload = nlohmann::json::parse(Str(outer, "Payload"), nullptr, false);
  if (Str(outer, "Store") != store || transaction.empty() || !payload.is_object()) return false;
  if (Str(payload, "productId") != productId || Str(payload, "transactionId") != transaction) return false;
  // The key is fetched only once the other fields match; a missing callback or empty key leaves
  // this empty, and the receipt is refused.
  const std::string expected = key ? ReceiptSignature(key(), productId, transaction) : std::string();
  return !expected.empty() && ConstantTimeEquals(expected, Str(payload, "signature"));
}

}  // namespace engine
