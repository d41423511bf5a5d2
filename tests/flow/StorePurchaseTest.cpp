// Store purchases through the shipped composition and the local purchase service: the outcomes
// of the service (bought, cancelled, declined, an empty receipt), verification offline by the
// signed receipt and online against the loopback backend, purchases kept pending across a
// restart until a definite verdict, and receipts kept out of logs and analytics.
#include <gtest/gtest.h>

#include <memory>

#include "FlowWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/LocalPurchaseService.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/StaticData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/services/store/StorePurchases.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"
#include "src/ui/Store.h"
#include "src/ui/StoreItem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "support/BackendServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using flowtest::FlowOptions;
using flowtest::FlowWorld;
using testsupport::BackendServer;
using Kind = ServerDataExtension::PowerUpType;
using StoreWindow = Veskato::Scripts::CommonUI::Popups::Store;
using Script = engine::PurchaseScript;

constexpr const char* kPack = "golden_ticket_pack_01";
constexpr const char* kPackPath = "Popups/Store/Panel/Items/Item1/BuyBtn";
constexpr const char* kUniqueId = "unique-store-5678";

int PackCoins() {
  for (const auto& pack : FirebaseData::Data().CoinStoreData.StoreProducts)
    if (pack.ProductIndex == kPack) return pack.GetCount(Kind::Coins);
  return -1;
}

// The loopback backend, set as the session's backend, with the store's user.
struct Backend {
  Backend() {
    BackendServer::User user;
    user.uniqueId = kUniqueId;
    user.id = "id-store";
    server.AddUser(user);
  }
  BackendServer server;
  testsupport::ScopedEnv url{"FENNICK_BACKEND_URL", server.BaseUrl().c_str()};
};

class StorePurchase : public ::testing::Test {
 protected:
  void SetUp() override { engine::HttpClient::SetCurrent(&client); }
  void TearDown() override {
    world.reset();
    engine::HttpClient::SetCurrent(nullptr);
  }

  // A started game at level 3 with 500 coins; with `backend` the session's backend is that server.
  void Start(const std::string& dataDir = {}, bool online = true) {
    world.reset();
    world = std::make_unique<FlowWorld>(FlowOptions{.dataDir = dataDir, .online = online});
    service = std::static_pointer_cast<engine::LocalPurchaseService>(StorePurchases::MakeLocalService(true));
    StorePurchases::SetService(service);
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, kUniqueId);
    world->engine().scenes().Register("neutral", [] { engine::GameObject::Create("Neutral"); });
    world->StartGameAt(3, 500, 5);
    world->Load("neutral");
    world->RunSeconds(0.5f);
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 900) { return world->RunUntil(done, frames); }
  // Opens the store, buys the pack and waits for the result popup; closes it with Continue.
  void Buy(const char* expectedPopup) {
    StoreWindow::Open();
    world->RunSeconds(1.0f);
    ASSERT_TRUE(world->Tap(kPackPath));
    ASSERT_TRUE(RunUntil([&] { return world->IsOpen(expectedPopup); })) << expectedPopup;
    EXPECT_FALSE(world->IsOpen("LoadingAd"));
    if (std::string(expectedPopup) == "PurchaseComplete") {
      // Granted before the popup: adverts off, the rewards queued and saved, not yet applied.
      EXPECT_TRUE(ServerDataExtension::IsAdsRemove());
      EXPECT_TRUE(ServerDataExtension::HasPendingRewards());
      EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500);
    }
    world->FinishOpening();
    ASSERT_TRUE(world->Tap(std::string("Popups/") + expectedPopup + "/Panel/ContinueBtn"));
    ASSERT_TRUE(world->RunUntil([&] { return world->IsGone(expectedPopup); }, 120));
    EXPECT_FALSE(Tobrel::ProcessConfig::IsPurchasing);
  }
  size_t PendingCount() { return StorePurchases::Instance()->Pending().size(); }
  // No log line or analytics parameter carries a receipt's payload or signature.
  void ExpectNoReceiptLeak() {
    for (const auto& line : world->LogLines()) {
      EXPECT_EQ(line.find("signature"), std::string::npos) << line;
      EXPECT_EQ(line.find("Payload"), std::string::npos) << line;
    }
    for (const auto& event : world->analytics().Events())
      for (const auto& p : event.params) {
        const auto* text = std::get_if<std::string>(&p.value);
        if (!text) continue;
        EXPECT_EQ(text->find("signature"), std::string::npos) << event.name << " " << p.key;
        EXPECT_EQ(text->find("Payload"), std::string::npos) << event.name << " " << p.key;
      }
  }

  engine::HttpClient client;
  std::unique_ptr<FlowWorld> world;
  std::shared_ptr<engine::LocalPurchaseService> service;
};

TEST_F(StorePurchase, OfflineOutcomesOfTheService) {
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", nullptr);
  struct Case {
    const char* name;
    Script script;
    const char* popup;
    const char* error;  // PURCHASE_FAILED's ERROR, or nullptr for a grant
  } cases[] = {
      {"bought", Script::Complete, "PurchaseComplete", nullptr},
      {"cancelled", Script::Cancel, "PurchaseFail", engine::LocalPurchaseService::kCancelled},
      {"declined", Script::Fail, "PurchaseFail", engine::LocalPurchaseService::kDeclined},
      {"empty receipt", Script::EmptyReceipt, "PurchaseFail", StorePurchases::kEmptyReceipt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    service->QueueScript(c.script);
    Buy(c.popup);
    EXPECT_EQ(world->EventParam("PURCHASE_CLICKED", "PRODUCT_ID"), kPack);
    if (c.error) {
      EXPECT_EQ(world->EventParam("PURCHASE_FAILED", "ERROR"), c.error);
      EXPECT_EQ(world->EventParam("PURCHASE_FAILED", "PRODUCT_ID"), kPack);
      EXPECT_EQ(world->CountEvents("PURCHASE_COMPLETE"), 0);
      EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500);
      EXPECT_FALSE(ServerDataExtension::IsAdsRemove());
    } else {
      // Offline: the signed receipt is checked locally and the pack granted on Continue.
      EXPECT_EQ(world->CountEvents("PURCHASE_FAILED"), 0);
      EXPECT_EQ(world->EventParam("PURCHASE_COMPLETE", "PRODUCT_ID"), kPack);
      EXPECT_EQ(world->EventParam("PURCHASE_COMPLETE", "TRANSACTION_HASH")->size(), 16u);
      EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500 + PackCoins());
      EXPECT_TRUE(ServerDataExtension::IsAdsRemove());
      EXPECT_TRUE(world->HasLog("Local receipt check: genuine, product golden_ticket_pack_01, transaction " +
                                *world->EventParam("PURCHASE_COMPLETE", "TRANSACTION_HASH")));
    }
    EXPECT_EQ(PendingCount(), 0u);
    ExpectNoReceiptLeak();
  }
}

TEST_F(StorePurchase, TheConfirmationSheetBuysOrCancels) {
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", nullptr);
  for (bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "buy" : "cancel");
    Start();
    engine::LocalPurchaseSettings settings = service->Settings();
    settings.confirm = engine::LocalPurchaseSettings::Confirm::Sheet;
    service->ApplySettings(settings);
    StoreWindow::Open();
    world->RunSeconds(1.0f);
    ASSERT_TRUE(world->Tap(kPackPath));
    ASSERT_TRUE(RunUntil([&] { return world->Exists("PurchaseSheet/Backdrop/Card/BuyBtn"); }, 120));
    const char* popup = buy ? "PurchaseComplete" : "PurchaseFail";
    // Above the loading popup, so its buttons take the tap.
    ASSERT_TRUE(world->Tap(buy ? "PurchaseSheet/Backdrop/Card/BuyBtn" : "PurchaseSheet/Backdrop/Card/CancelBtn"));
    ASSERT_TRUE(RunUntil([&] { return world->IsOpen(popup); }, 120));
    EXPECT_FALSE(world->Exists("PurchaseSheet"));
    EXPECT_EQ(world->CountEvents("PURCHASE_COMPLETE"), buy ? 1 : 0);
  }
}

TEST_F(StorePurchase, LocalReceiptsAreSignedAndEditsAreRefused) {
  Start();
  std::optional<engine::PurchaseAnswer> answer;
  service->Buy(kPack, [&](const engine::PurchaseAnswer& a) { answer = a; });
  world->host().RunFrames(1);
  ASSERT_TRUE(answer && answer->complete);
  EXPECT_TRUE(service->CheckReceipt(kPack, answer->receipt));
  EXPECT_FALSE(service->CheckReceipt("maxlume_themestore_pack_03", answer->receipt));
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string r = answer->receipt;
    r.replace(r.find(from), from.size(), to);
    return r;
  };
  EXPECT_FALSE(service->CheckReceipt(kPack, edited(answer->transactionId, "00000000-0000-4000-8000-000000000000")));
  EXPECT_FALSE(service->CheckReceipt(kPack, edited("LocalStore", "OtherStore")));
  EXPECT_FALSE(service->CheckReceipt(kPack, "not json"));
  // Another data folder has another signing key.
  testsupport::TempDir other("fennick-store-key");
  engine::LocalPurchaseSettings settings = service->Settings();
  settings.keyFile = other.path() / "purchase-key";
  EXPECT_FALSE(engine::LocalPurchaseService(settings).CheckReceipt(kPack, answer->receipt));
}

// A pack entry fills itself from the catalogue 0.1 s after the store opens (coins with thousands
// separators, lives as a duration, boosters as x and a count, x-1 for a kind the pack lacks) and
// shows the purchase service's price once the product has been fetched.
TEST_F(StorePurchase, PackEntriesShowTheCatalogueAndTheFetchedPrice) {
  using Veskato::Scripts::CommonUI::Popups::StoreItem;
  using Veskato::Scripts::CommonUI::Popups::StoreItemPowerUps;
  Start();
  auto remote = FirebaseData::Data();
  for (auto& pack : remote.CoinStoreData.StoreProducts) {
    if (pack.ProductIndex != kPack) continue;
    pack.RewardsData.RewardsData.clear();
    for (auto [kind, count] : {std::pair{Kind::Coins, 12500}, std::pair{Kind::Life, 7200}}) {
      ServerDataExtension::PowerUpData reward;
      reward.PowerUpTypes = kind;
      reward.Count = count;
      pack.RewardsData.RewardsData.push_back(reward);
    }
  }
  FirebaseData::SetData(remote);
  auto settings = service->Settings();
  for (auto& product : settings.catalogue)
    if (product.id == kPack) product.localizedPrice = "EUR 5,49";
  service->ApplySettings(settings);

  ASSERT_NE(StoreWindow::Open(), nullptr);
  engine::GameObject* row = nullptr;
  ASSERT_TRUE(world->RunUntil([&] { return (row = engine::FindByPath("Popups/Store/Panel/Items/Item1")); }, 30));
  auto* entry = row->GetComponent<StoreItem>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->IsInitialized());
  world->RunSeconds(0.2f);
  ASSERT_TRUE(entry->IsInitialized());
  EXPECT_EQ(entry->CoinText->text, "12,500");
  ASSERT_EQ(entry->Rows.size(), 1u);  // lives only: the pack holds no booster
  EXPECT_EQ(entry->Rows[0].PowerUpCountText->text, "2h");
  EXPECT_EQ(entry->LocalizePrice, "EUR 5,49");
  EXPECT_EQ(entry->PackPriceText->text, "EUR 5,49");
  EXPECT_TRUE(world->HasLog("Purchase Loaded: EUR 5,49"));

  entry->Rows.push_back(StoreItemPowerUps{Kind::Undo, entry->Rows[0].PowerUpCountText});
  entry->SetData();
  EXPECT_EQ(entry->Rows[1].PowerUpCountText->text, "x-1");
  StoreItemPowerUps half{Kind::Life, entry->Rows[0].PowerUpCountText};
  half.SetData(1800);
  EXPECT_EQ(half.PowerUpCountText->text, "30m");

  // An entry for a product the catalogue lacks keeps its texts.
  entry->ProductId = "no_such_pack";
  entry->CoinText->text = "kept";
  entry->Init();
  EXPECT_EQ(entry->CoinText->text, "kept");
  EXPECT_TRUE(world->HasLog("PackDetails Not Found!"));
}

TEST_F(StorePurchase, BackendVerdicts) {
  Backend backend;
  BackendServer& server = backend.server;
  for (bool genuine : {true, false}) {
    SCOPED_TRACE(genuine ? "genuine" : "not genuine");
    server.SetPurchaseGenuine(genuine);
    server.ClearRequests();
    Start();
    Buy(genuine ? "PurchaseComplete" : "PurchaseFail");
    auto requests = server.RequestsTo("/analytics/purchaseHistory");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].Field("gameData")->find(R"("PurchaseStoreSpecificID":"golden_ticket_pack_01")"),
              std::string::npos);
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), genuine ? 500 + PackCoins() : 500);
    EXPECT_EQ(ServerDataExtension::IsAdsRemove(), genuine);
    if (!genuine) {
      EXPECT_EQ(world->EventParam("PURCHASE_FAILED", "ERROR"), StorePurchases::kVerificationFailed);
    }
    // A verdict either way ends the purchase.
    EXPECT_EQ(PendingCount(), 0u);
    ExpectNoReceiptLeak();
  }
}

// A paid purchase without a verdict is kept, verified once the backend answers (at the next start
// after a failed answer, within the run once the connection is back) and granted once only.
TEST_F(StorePurchase, UnverifiedPurchaseIsVerifiedLaterAndGrantedOnce) {
  struct Case {
    const char* name;
    bool backendFails;  // else the device is offline
  } cases[] = {
      {"the backend fails", true},
      {"no connection", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir data("fennick-store-pending");
    Backend backend;
    BackendServer& server = backend.server;
    if (c.backendFails) server.SetMode(BackendServer::Mode::Fail);
    Start(data.path().string(), /*online=*/c.backendFails);
    Buy("PurchaseFail");
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500);
    ASSERT_EQ(PendingCount(), 1u);
    ExpectNoReceiptLeak();
    if (c.backendFails) {
      EXPECT_EQ(world->EventParam("PURCHASE_FAILED", "ERROR"), StorePurchases::kVerificationFailed);
      EXPECT_TRUE(world->HasLog(
          "Purchase kept for verification later: product golden_ticket_pack_01, transaction " +
          StorePurchases::TransactionHash(StorePurchases::Instance()->Pending()[0].PurchaseDetails.TransactionID)));
      // Next start, backend well: verified and granted without a popup.
      server.SetMode(BackendServer::Mode::Normal);
      server.ClearRequests();
      Start(data.path().string());
    } else {
      EXPECT_EQ(server.RequestCount("/analytics/purchaseHistory"), 0u);
      engine::Reachability::SetOverride(true);  // the connection comes back
    }
    ASSERT_TRUE(RunUntil([&] { return PendingCount() == 0; }));
    world->RunSeconds(0.5f);
    EXPECT_EQ(server.RequestCount("/analytics/purchaseHistory"), 1u);
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500 + PackCoins());
    EXPECT_TRUE(ServerDataExtension::IsAdsRemove());
    EXPECT_EQ(world->CountEvents("PURCHASE_COMPLETE"), 1);

    // And once only.
    server.ClearRequests();
    Start(data.path().string());
    world->RunSeconds(2.0f);
    EXPECT_EQ(server.RequestCount("/analytics/purchaseHistory"), 0u);
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 500);
    world.reset();  // before its data folder and backend go
  }
}

}  // namespace
