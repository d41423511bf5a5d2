#pragma once
// Receipts of the local purchase store. A receipt is the JSON text
// {"Payload", "Store", "TransactionID"}; its payload is the JSON text
// {"productId", "transactionId", "signature"}, the signature being HMAC-SHA-256 in hex over
// "<product id>\n<transaction id>" with the store's key.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The payload's signature; empty for an empty key.
std::string ReceiptSignature(std::string_view key, std::string_view productId, std::string_view transactionId);

// Whether `receipt` comes from `store`, names `productId` and its own transaction in the payload,
// and carries the signature made with the key. `key` is asked only for a receipt of that shape.
bool IsSignedReceipt(std::string_view receipt, std::string_view store, std::string_view productId,
                     const std::function<std::string()>& key);

}  // namespace engine
