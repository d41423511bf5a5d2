// General helpers that need the interface toolkit, links and the JSON text helpers.
#include <nlohmann/json.hpp>

#include "UiGameFixture.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "src/common/Extends.h"
#include "src/common/LinkOpener.h"
#include "src/common/StaticData.h"

namespace uitest {
namespace {

using engine::Vector3;
using Veskato::Extends;

// Replaces the launcher for links with one that records them, so no test opens a browser.
class ExtendsTest : public SessionTest {
 protected:
  std::vector<std::string> opened;
  void SetUp() override {
    SessionTest::SetUp();
    engine::UrlOpener::SetLauncher([this](const std::string& url) {
      opened.push_back(url);
      // Reports the link as opened.
      return true;
    });
  }
  void TearDown() override {
    // The launcher holds a pointer to this fixture, so it has to be removed before the fixture is
    // gone.
    engine::UrlOpener::SetLauncher(nullptr);
    SessionTest::TearDown();
  }
};

TEST_F(ExtendsTest, OpenUrlMarksTheRedirectOnlyForLinksThatOpen) {
  Extends::OpenURL("https://example.com/privacy");
  EXPECT_TRUE(Tobrel::ProcessConfig::IsUserRedirect);
  // Cleared by hand, otherwise the flag from the good link would hide what the bad ones do.
  Tobrel::ProcessConfig::IsUserRedirect = false;
  // Two schemes that aren't accepted, an address containing a space, and an empty one.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.com/a b", ""}) {
    SCOPED_TRACE(bad);
    Extends::OpenURL(bad);
    EXPECT_FALSE(Tobrel::ProcessConfig::IsUserRedirect);
  }
  // The refused links never got as far as the launcher.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(ExtendsTest, LinkTappedTwiceQuicklyOpensOnce) {
  engine::Canvas* hud = engine::CreateCanvas("Hud");
  engine::GameObject* go = engine::CreateUiObject("Link", &hud->transform());
  engine::AsRect(go->transform())->SetSizeDelta({400, 100});
  go->AddComponent<engine::Image>();
  go->AddComponent<LinkOpener>()->URL = "mailto:support@example.com";
  host->RunFrames(1);
  ASSERT_TRUE(engine::Click("Hud/Link"));
  host->RunFrames(1);
  ASSERT_TRUE(engine::Click("Hud/Link"));
  host->RunFrames(1);
  // The second tap fell one frame after the first, while the press animation was running. Once
  // that has ended, the same link opens again.
  EXPECT_EQ(opened.size(), 1u);
  RunSeconds(0.4f);
  EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1)) << "the press animation ends at scale 1";
  ASSERT_TRUE(engine::Click("Hud/Link"));
  host->RunFrames(1);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ExtendsTest, ShowHideAndCanvasHelpers) {
  engine::GameObject* go = engine::CreateUiObject("Thing");
  Extends::SetDisable(go);
  EXPECT_FALSE(Extends::IsActive(go));
  Extends::SetEnable(&go->transform());
  EXPECT_TRUE(Extends::IsActive(&go->transform()));
  // The cast picks the overload for objects, as a bare null pointer would fit the one for
  // transforms equally well. Null counts as inactive.
  EXPECT_FALSE(Extends::IsActive(static_cast<engine::GameObject*>(nullptr)));

  Extends::AddCanvas(&go->transform(), 7);
  auto* canvas = go->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingLayerName, "Popup");
  EXPECT_EQ(canvas->sortingOrder, 7);

  EXPECT_FALSE(Extends::IsLevelEditor()) << "level-editor features are for developer builds";
  EXPECT_EQ(Extends::GetCamera(), nullptr);

  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
  // Makes index 1 a valid position to write to.
  line->SetPositionCount(2);
  Extends::LinePosition(line, {1, 2, 3}, 1);
  // The helper keeps x and y but puts its own fixed z in place of the 3 passed in.
  EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, -0.11f));
}

TEST_F(ExtendsTest, JsonFieldsAsText) {
  auto json = nlohmann::json::parse(R"({"status":"Success","count":12,"empty":{},"data":{"isNewUser":true},)"
                                    R"("user":{"gameData":{"level":3}},"blank":{"gameData":{}}})");
  // A string comes back without its quotes and a number as its digits. An empty object is treated
  // like a missing field.
  EXPECT_EQ(Extends::GetJsonData(json, "status"), "Success");
  EXPECT_EQ(Extends::GetJsonData(json, "count"), "12");
  EXPECT_EQ(Extends::GetJsonData(json, "empty"), std::nullopt);
  EXPECT_EQ(Extends::GetJsonData(json, "missing"), std::nullopt);
  EXPECT_TRUE(Extends::IsNewUser(json));
  // Without the field, or with an array instead of an object at the root, the answer is false and
  // nothing is thrown.
  EXPECT_FALSE(Extends::IsNewUser(nlohmann::json::parse(R"({"data":{}})")));
  EXPECT_FALSE(Extends::IsNewUser(nlohmann::json::parse("[]")));
  // Returns the nested gameData object as compact JSON text, looked up under the given key.
  EXPECT_EQ(Extends::GetGameDataString(json, "user"), R"({"level":3})");
  EXPECT_EQ(Extends::GetGameDataString(json, "blank"), std::nullopt);

  // Switched on so that the message about the missing key is written and can be captured.
  LogData::IsLogEnable = true;
  LogCapture log;
  EXPECT_EQ(Extends::GetGameDataString(json, "nobody"), std::nullopt);
  EXPECT_TRUE(log.Has("NullException : Provided Keys : nobody Not Found in JsonObject "));
}

TEST_F(ExtendsTest, GameDataFlagAndNumbers) {
  auto& store = engine::SettingsStore::Current();
  // Starts from a missing key, whatever the store held before.
  store.DeleteKey(StaticData::GameDataStore);
  EXPECT_FALSE(Extends::IsGameData());
  store.SetInt(StaticData::GameDataStore, 2);
  // Just any stored number isn't enough: 2 still reads as no game data, unlike the value
  // SetGameData writes.
  EXPECT_FALSE(Extends::IsGameData());
  Extends::SetGameData();
  EXPECT_TRUE(Extends::IsGameData());
  store.DeleteKey(StaticData::GameDataStore);

  Extends::TrustedNowPacked = [] { return std::int64_t{42}; };
  // The text "None" yields the current time from the hook, here a fixed 42. Other text is parsed
  // as a number, and the next value needs all 64 bits.
  EXPECT_EQ(Extends::LongConversion("None"), 42);
  EXPECT_EQ(Extends::LongConversion("-8585000000000000000"), -8585000000000000000LL);
  // The hook is static and would otherwise keep answering 42 in later tests.
  Extends::TrustedNowPacked = nullptr;
  EXPECT_EQ(Extends::ToMoney(1234567), "1,234,567");
  // 7322 is 2 * 3600 + 2 * 60 + 2. The short form keeps the hours and drops the rest.
  EXPECT_EQ(Extends::FormatTime(7322, true), "2h");
  EXPECT_EQ(Extends::FormatTime(7322, false), "02:02:02");
  // Nothing is left once the quotes and braces are removed, and that is reported as no value, not
  // as an empty string.
  EXPECT_EQ(Extends::RemoveCharacters("\"{}\""), std::nullopt);
}

TEST_F(ExtendsTest, PressAnimationOnAnyElement) {
  engine::GameObject* go = engine::CreateUiObject("Pressed");
  Extends::OnClick(&go->transform(), 0.2f);
  host->RunFrames(3);
  // Three frames are well inside the 0.2 seconds, so the scale is caught on its way.
  EXPECT_TRUE(engine::Tweens::IsTweening(&go->transform()));
  EXPECT_NE(go->transform().localScale(), Vector3(1, 1, 1));
  // Works at time scale 0 (real time).
  engine::Time::SetTimeScale(0);
  RunSeconds(0.3f);
  // Restored before the checks, since the time scale is shared by the whole engine.
  engine::Time::SetTimeScale(1);
  EXPECT_FALSE(engine::Tweens::IsTweening(&go->transform()));
  EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace uitest
