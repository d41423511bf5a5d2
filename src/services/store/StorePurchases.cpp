/*
 * Sells store products and makes sure that a paid purchase is verified before its rewards are
 * queued. Purchase asks the service to buy, writes the result to a pending file and calls Verify;
 * a genuine verdict leads to Grant, a refusal to Forget, and an undecided one leaves the entry in
 * the file. RetryPending sends the file's entries through Verify again at start and when the
 * backend becomes reachable. The file is the lasting record, while verifying_ lists the ids now
 * with the backend, so that one is not sent twice.
 */
#include "src/services/store/StorePurchases.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/crypto/Digest.h"
#include "engine/platform/LocalPurchaseService.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerDataConfig.h"
#include "src/backend/URL.h"
#include "src/common/AssetPath.h"
#include "src/common/ErrorCode.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseData.h"

namespace {

engine::Ref<StorePurchases> gInstance;
std::shared_ptr<engine::PurchaseService> gService;

using Tobrel::Demo::FileHandler;

std::string Text(const nlohmann::json& object, const char* key, std::string fallback) {
  // A missing key and a value that is not a string both give the fallback, so a badly typed
  // setting does not throw.
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

engine::LocalPurchaseSettings::Confirm ConfirmMode(const std::string& text) {
  using C = engine::LocalPurchaseSettings::Confirm;
  if (text == "sheet") return C::Sheet;
  if (text == "decline") return C::Decline;
  // Any other text, a misspelt mode included, counts as accept.
  return C::Accept;
}

// The pack of the remote catalogue sold as `productId`, if any.
const CoinStoreProductData* Pack(const std::string& productId) {
  // The result points into the catalogue's own list, so use it before that list can change.
  for (const auto& pack : FirebaseData::Data().CoinStoreData.StoreProducts)
    if (pack.ProductIndex == productId) return &pack;
  return nullptr;
}

std::string RewardsJson(const std::vector<ServerDataExtension::PowerUpData>& rewards) {
  Json list = Json::array();
  for (const auto& reward : rewards) list.push_back(reward);
  return list.dump();
}

std::vector<ServerDataExtension::PurchaseData> ReadPending() {
  if (!FileHandler::FileExits(StorePurchases::kPendingFile)) return {};
  std::string error;
  auto text = FileHandler::ReadFile(StorePurchases::kPendingFile, &error);
  if (!text) {
    LogData::LogError("Pending purchases unreadable: " + error);
    return {};
  }
  if (text->empty()) return {};
  // Parsing without exceptions turns malformed text into a value that is not an array, which gives
  // an empty list below.
  auto json = Json::parse(*text, nullptr, false);
  std::vector<ServerDataExtension::PurchaseData> out;
  if (!json.is_array()) return out;
  for (const auto& entry : json) {
    if (!entry.is_object()) continue;
    ServerDataExtension::PurchaseData purchase;
    from_json(entry, purchase);
    // The transaction id is the key by which Forget and verifying_ find a purchase, so an entry
    // without one is left out.
    if (!purchase.PurchaseDetails.TransactionID.empty()) out.push_back(std::move(purchase));
  }
  return out;
}

void WritePending(const std::vector<ServerDataExtension::PurchaseData>& pending) {
  Json list = Json::array();
  for (const auto& purchase : pending) list.push_back(purchase);
  std::string error;
  // The whole file is replaced each time. An empty list is written as empty text, which
  // ReadPending takes as nothing pending.
  if (!FileHandler::SaveToJSON(pending.empty() ? std::string() : list.dump(), StorePurchases::kPendingFile, &error))
    LogData::LogError("Pending purchases not saved: " + error);
}

std::string Describe(const ServerDataExtension::PurchaseData& purchase) {
  return "product " + purchase.PurchaseStoreSpecificID + ", transaction " +
         StorePurchases::TransactionHash(purchase.PurchaseDetails.TransactionID);
}

}  // namespace

StorePurchases* StorePurchases::Instance() { return gInstance.IsLive() ? gInstance.get() : nullptr; }

StorePurchases* StorePurchases::Ensure() {
  if (StorePurchases* existing = Instance()) return existing;
  engine::GameObject* go = engine::GameObject::Create("StorePurchases");
  auto* purchases = go->AddComponent<StorePurchases>();
  // Awake destroys the new object if another instance is already live; that instance is then the
  // answer.
  return go->IsDestroying() ? Instance() : purchases;
}

engine::PurchaseService& StorePurchases::Service() {
  // Built on first use, with the catalogue as it stands then: the products are copied into the
  // settings, so later catalogue changes do not reach this service. SetService(nullptr) makes the
  // next call build a new one.
  if (!gService) gService = MakeLocalService(engine::Engine::Current().headless());
  return *gService;
}

void StorePurchases::SetService(std::shared_ptr<engine::PurchaseService> service) { gService = std::move(service); }

std::shared_ptr<engine::PurchaseService> StorePurchases::MakeLocalService(bool headless) {
  nlohmann::json config = nlohmann::json::object();
  if (std::ifstream in(AssetPath(kConfigAsset)); in) {
    config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object()) {
      LogData::LogError("Store configuration unreadable: " + AssetPath(kConfigAsset).string());
      config = nlohmann::json::object();
    }
  }
  engine::LocalPurchaseSettings settings;
  settings.storeName = Text(config, "store", settings.storeName);
  const std::string currency = Text(config, "currencyCode", "USD");
  // value() throws on anything but an object, which is why unreadable configuration was replaced
  // above. The entry itself may still have another type, so it is tested before use.
  const nlohmann::json confirm = config.value("confirm", nlohmann::json::object());
  std::string mode = confirm.is_object()
                         ? Text(confirm, headless ? "headless" : "window", headless ? "accept" : "sheet")
                         : std::string(headless ? "accept" : "sheet");
  // A headless run can be told how its player answers the sheet.
  if (const char* env = std::getenv("FENNICK_PURCHASE_CONFIRM"); env && *env) mode = env;
  settings.confirm = ConfirmMode(mode);
  for (const auto& pack : FirebaseData::Data().CoinStoreData.StoreProducts)
    if (!pack.ProductIndex.empty())
      settings.catalogue.push_back({pack.ProductIndex, pack.GetHeader(), pack.GetPrice(), currency, true});
  // These products follow the packs, and one without an id is skipped. Purchase takes rewards from
  // the pack with the same id, so a product listed only here brings none.
  if (auto products = config.find("products"); products != config.end() && products->is_array())
    for (const auto& p : *products)
      if (p.is_object() && !Text(p, "id", "").empty())
        settings.catalogue.push_back({Text(p, "id", ""), Text(p, "title", ""), Text(p, "price", ""), currency, true});
  return std::make_shared<engine::LocalPurchaseService>(std::move(settings));
}

std::string StorePurchases::TransactionHash(const std::string& transactionId) {
  // The first 16 of 64 hex digits are enough to match log and analytics entries without writing
  // the transaction id itself.
  return engine::Sha256Hex(transactionId).substr(0, 16);
}

void StorePurchases::Awake() {
  // A duplicate leaves before it takes gInstance or the front door, so its own destruction changes
  // neither.
  if (StorePurchases* current = Instance(); current && current != this) {
    engine::Destroy(&gameObject());
    return;
  }
  gInstance = this;
  engine::DontDestroyOnLoad(&gameObject());
  // A front door installed before (a test double) keeps its place.
  if (!HasCurrent()) SetCurrent(this);
}

void StorePurchases::OnDestroy() {
  // Only the registered instance clears the reference; a duplicate being destroyed must leave the
  // live one in place.
  if (gInstance == this) gInstance.reset();
  // A test double installed meanwhile stays.
  if (&Current() == this) SetCurrent(nullptr);
}

void StorePurchases::Start() { RetryPending(); }

bool StorePurchases::CanReachBackend() const {
  // The unique id is part of the test because a connection alone is not enough: until that id is
  // stored, purchases stay pending.
  return URL::HasBackend() && NetworkData::IsInternetConnection() &&
         !engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID).empty();
}

void StorePurchases::Update() {
  // Verify again what is pending when the backend becomes reachable (a login gives the unique
  // id, or the connection comes back); a failure waits for the next time it becomes reachable.
  const double now = engine::Time::realtimeSinceStartup();
  if (now < nextCheck_) return;
  // Reachability is looked at once per interval, not on each frame.
  nextCheck_ = now + kRetryCheckSeconds;
  const bool can = CanReachBackend();
  if (can && !couldVerify_) RetryPending();
  couldVerify_ = can;
}

bool StorePurchases::IsInitialized() const { return Service().IsInitialized(); }

std::vector<ServerDataExtension::PurchaseData> StorePurchases::Pending() const { return ReadPending(); }

void StorePurchases::RetryPending() {
  // Without any backend the work goes on, because Verify can then check receipts locally.
  if (URL::HasBackend() && !CanReachBackend()) return;
  // The loop runs over a list read from the file beforehand, so Grant and Forget may rewrite the
  // file while it is under way.
  for (const Data& purchase : ReadPending()) {
    const std::string id = purchase.PurchaseDetails.TransactionID;
    // A purchase still waiting for the backend's answer is skipped; a second request could grant
    // its rewards twice.
    if (std::find(verifying_.begin(), verifying_.end(), id) != verifying_.end()) continue;
    LogData::Log("Verifying pending purchase: " + Describe(purchase));
    // A pending verdict matches neither branch, so the entry stays in the file for a later try.
    Verify(purchase, [this, purchase](Verdict verdict) {
      if (verdict == Verdict::Genuine) {
        Grant(purchase);
        // No popup waits for these rewards: they are applied now.
        ServerDataExtension::RestoreQueueRewards();
      } else if (verdict == Verdict::NotGenuine) {
        AnalyticsHelper::TriggerAnalyticsEvent(
            "PURCHASE_FAILED", {{"PRODUCT_ID", purchase.PurchaseStoreSpecificID}, {"ERROR", kVerificationFailed}});
        Forget(purchase.PurchaseDetails.TransactionID);
      }
    });
  }
}

void StorePurchases::Purchase(std::string_view productIdView, std::function<void(const Result&)> done) {
  const std::string productId(productIdView);
  // Wraps the caller's callback so that the paths below need not test it for null.
  auto answer = [done](Outcome outcome, std::string message) {
    if (done) done({outcome, std::move(message)});
  };
  engine::PurchaseService& service = Service();
  if (!service.IsInitialized()) {
    answer(Outcome::NotInitialized, "IAP not initialized.");
    return;
  }
  auto product = service.Find(productId);
  if (!product || !product->availableToPurchase) {
    answer(Outcome::NotAvailable, "Product not available for purchase.");
    return;
  }
  LogData::Log("Initiating purchase...");
  engine::Ref<StorePurchases> self(this);
  // The product is captured by value because the answer may come after this call has returned and
  // its locals are gone.
  service.Buy(productId, [self, product = *product, answer](const engine::PurchaseAnswer& result) {
    StorePurchases* purchases = self.get();
    if (!result.complete) {
      LogData::Log("Purchase Failed. Product ID: " + product.id + ", Reason: " + result.failureReason);
      AnalyticsHelper::TriggerAnalyticsEvent("PURCHASE_FAILED",
                                             {{"PRODUCT_ID", product.id}, {"ERROR", result.failureReason}});
      answer(Outcome::Failed, result.failureReason);
      return;
    }
    if (result.receipt.empty()) {
      // Nothing to verify: the purchase ends as failed rather than leaving the store waiting.
      LogData::LogError(kEmptyReceipt);
      AnalyticsHelper::TriggerAnalyticsEvent("PURCHASE_FAILED", {{"PRODUCT_ID", product.id}, {"ERROR", kEmptyReceipt}});
      answer(Outcome::Failed, kEmptyReceipt);
      return;
    }
    ServerDataExtension::PaymentReceipt receipt;
    const auto receiptJson = Json::parse(result.receipt, nullptr, false);
    if (receiptJson.is_object()) {
      from_json(receiptJson, receipt);
    } else {
      // The purchase still goes on: the lines below fill in the service's transaction id and keep
      // the raw text as the payload, so there is something to verify.
      LogData::LogError("Failed to deserialize receipt: not a JSON object");
    }
    // The service's own transaction id holds even if the receipt text lacks it.
    if (receipt.TransactionID.empty()) receipt.TransactionID = result.transactionId;
    if (receipt.Payload.empty() && receipt.Store.empty()) receipt.Payload = result.receipt;
    // Level, coins and lives are recorded as they stand before any reward of this purchase.
    ServerDataExtension::PurchaseState state{ServerDataExtension::CurrentLevelIndex(),
                                             ServerDataExtension::GetTotalCoins(),
                                             ServerDataExtension::GetCurrentLives()};
    const CoinStoreProductData* pack = Pack(product.id);
    Data purchase(product.id, product.currencyCode, product.localizedPrice,
                  pack ? pack->GetRewards() : std::vector<ServerDataExtension::PowerUpData>{}, receipt, state);
    LogData::Log("Deserialization successful. : " + Describe(purchase));
    if (!purchases) {
      answer(Outcome::Failed, kVerificationFailed);
      return;
    }
    // Written to the file before verification starts. If the game ends before the verdict comes,
    // RetryPending finds the purchase at the next start.
    purchases->Keep(purchase);
    purchases->Verify(purchase, [self, purchase, answer](Verdict verdict) {
      StorePurchases* p = self.get();
      if (verdict == Verdict::Genuine && p) {
        p->Grant(purchase);
        answer(Outcome::Complete, "");
        return;
      }
      AnalyticsHelper::TriggerAnalyticsEvent(
          "PURCHASE_FAILED", {{"PRODUCT_ID", purchase.PurchaseStoreSpecificID}, {"ERROR", kVerificationFailed}});
      // Only a definite refusal removes the entry. A pending purchase also answers Failed to the
      // caller, but it stays in the file and its rewards can still come through RetryPending.
      if (verdict == Verdict::NotGenuine && p) p->Forget(purchase.PurchaseDetails.TransactionID);
      if (verdict == Verdict::Pending) LogData::Log("Purchase kept for verification later: " + Describe(purchase));
      answer(Outcome::Failed, kVerificationFailed);
    });
  });
}

void StorePurchases::Verify(const Data& purchase, std::function<void(Verdict)> done) {
  const std::string id = purchase.PurchaseDetails.TransactionID;
  if (!URL::HasBackend()) {
    // Offline game: the service's signed receipt is the proof.
    const std::string receipt = Json{
        {"Payload", purchase.PurchaseDetails.Payload},
        {"Store", purchase.PurchaseDetails.Store},
        {"TransactionID", id}}.dump();
    // The receipt is rebuilt from its three stored fields, so a new purchase and one read back
    // from the file are checked the same way. On this path `done` runs before Verify returns.
    const bool genuine = Service().CheckReceipt(purchase.PurchaseStoreSpecificID, receipt);
    LogData::Log(std::string("Local receipt check: ") + (genuine ? "genuine" : "not genuine") + ", " +
                 Describe(purchase));
    done(genuine ? Verdict::Genuine : Verdict::NotGenuine);
    return;
  }
  ServerDataConfig* server = ServerDataConfig::Instance();
  if (!server) {
    // No verdict is possible without the server component, so the purchase is kept, not refused.
    done(Verdict::Pending);
    return;
  }
  // Listed before the request, so that the entry is already there to remove even if the answer
  // comes at once.
  verifying_.push_back(id);
  engine::Ref<StorePurchases> self(this);
  server->VerifyPurchase(RecordJson::Write(purchase), [self, id, done](bool ok, const std::string& code) {
    // Removed before `done` runs and whatever the result, so that a later RetryPending can send
    // the purchase again.
    if (StorePurchases* p = self.get()) std::erase(p->verifying_, id);
    if (ok) {
      done(Verdict::Genuine);
    } else {
      // Only the backend's own "not genuine" code is final. Any other error, such as a broken
      // connection, leaves the purchase pending, so a paid purchase is not thrown away for a
      // passing fault.
      done(code == ERROR_CODE::ERR_NOT_GENUINE ? Verdict::NotGenuine : Verdict::Pending);
    }
  });
}

void StorePurchases::Grant(const Data& purchase) {
  LogData::Log("Purchase Success: " + Describe(purchase));
  // Sent before the rewards are queued, so the coin and life totals do not include them.
  AnalyticsHelper::TriggerAnalyticsEvent("PURCHASE_COMPLETE",
                                         {{"PRODUCT_ID", purchase.PurchaseStoreSpecificID},
                                          {"LEVEL_INDEX", std::to_string(ServerDataExtension::CurrentLevelIndex())},
                                          {"CURRENT_REWARDS", RewardsJson(purchase.PurchaseRewards)},
                                          {"TRANSACTION_HASH", TransactionHash(purchase.PurchaseDetails.TransactionID)},
                                          {"TOTAL_COINS", std::to_string(ServerDataExtension::GetTotalCoins())},
                                          {"TOTAL_LIFE", std::to_string(ServerDataExtension::GetCurrentLives())}});
  // Any granted purchase removes the adverts, whichever product was bought.
  ServerDataExtension::SetRemoveAds(true);
  LogData::Log("Purchase Complete! Product ID: " + purchase.PurchaseStoreSpecificID);
  // Rewards are only queued here. RetryPending applies them itself afterwards, while a purchase
  // from the store leaves them waiting in the queue.
  for (const auto& reward : purchase.PurchaseRewards) ServerDataExtension::AddToQueueRewards(&reward);
  LogData::Log("Rewards Added To Queue.");
  ServerDataExtension::SaveData();
  // Only once the rewards are queued and saved does the pending entry go: a paid purchase is
  // never lost on the way.
  Forget(purchase.PurchaseDetails.TransactionID);
}

void StorePurchases::Keep(const Data& purchase) {
  // The file is read afresh, extended and written back, so entries from earlier purchases are
  // kept.
  auto pending = ReadPending();
  pending.push_back(purchase);
  WritePending(pending);
}

void StorePurchases::Forget(const std::string& transactionId) {
  auto pending = ReadPending();
  const auto before = pending.size();
  // All entries with this id go, and the file is written only if something was removed; an unknown
  // id changes nothing.
  std::erase_if(pending, [&](const Data& p) { return p.PurchaseDetails.TransactionID == transactionId; });
  if (pending.size() != before) WritePending(pending);
}
