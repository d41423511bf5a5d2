// The settings popup and its neighbours: the switches on a fresh install and a quick double tap,
// the support mail's encoding and its log line, the local documents and the link rules, account
// deletion offline, refused by the server and done online (wiped, logged in again, on the map),
// the leave button per scene, the exit and level-quit questions, and the pause popup.
#include <algorithm>
#include <chrono>
#include <memory>

#include "PopupFixture.h"
#include "ScriptedServices.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/AssetPath.h"
#include "src/common/ConstantSettings.h"
#include "src/common/ErrorCode.h"
#include "src/common/InputController.h"
#include "src/common/StaticData.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/Confirmation.h"
#include "src/ui/ExitGame.h"
#include "src/ui/MenuPause.h"
#include "src/ui/NoInternet.h"
#include "src/ui/Setting.h"
#include "support/BackendServer.h"

namespace {

namespace P = Tobrel::Scripts::CommonUI::Popups;

// Adds link capture and scene entry to the popup fixture. A test calls In() first, since that
// starts the game at level 6 with 500 coins; the level and coin checks further down rest on those
// numbers.
class Settings : public flowtest::PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // Links land in `opened` in the order they are sent, and the true answer tells the caller that
    // the launch worked. The launcher is process-wide and captures this fixture, so TearDown has
    // to clear it before the fixture is destroyed.
    engine::UrlOpener::SetLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override { engine::UrlOpener::SetLauncher({}); }
  // "launch" takes its own path because its opening sequence has to finish before popups can be
  // used; other scenes only need half a second to settle.
  void In(const char* scene) {
    world->StartGameAt(6, 500, 5);
    if (std::string(scene) == "launch") {
      EnterLaunch();
      return;
    }
    world->Load(scene);
    world->RunSeconds(0.5f);
  }
  // The real launch scene, held on its entry screen once its sequence is done.
  void EnterLaunch() {
    // Static, so it has to be set before the scene loads; the wait below needs the launch to stop
    // at its entry controls.
    GameLaunchHandle::AutoEnter = false;
    world->Load("launch");
    // A failed ASSERT returns from this helper only, and the calling test goes on, so a launch
    // that times out also shows up as later failures there.
    ASSERT_TRUE(world->RunUntil(
        [] {
          // The control being visible is not enough: input must be accepted and no process may
          // still be running, or the next tap could be lost.
          auto* launch = GameLaunchHandle::Instance();
          return launch && launch->UserControlBtn && launch->UserControlBtn->activeInHierarchy() &&
                 InputController::CanInput && !Tobrel::ProcessConfig::InProcess(false);
        },
        1800));
    world->FinishOpening();
  }
  P::Setting* OpenSetting() { return Open<P::Setting>(); }
  // Polls for at most 120 frames and gives false on a timeout, so callers wrap it in ASSERT_TRUE.
  bool Gone(const char* name) {
    return world->RunUntil([&] { return world->IsGone(name); }, 120);
  }
  engine::RectTransform& Handle(P::Setting& s, std::vector<engine::Ref<engine::RectTransform>>& control) {
    (void)s;
    return *control[0];
  }

  std::vector<std::string> opened;
};

TEST_F(Settings, FreshInstallShowsMusicAndSoundOnAndVibrationOff) {
  In("neutral");
  P::Setting* s = OpenSetting();
  ASSERT_NE(s, nullptr);
  world->RunSeconds(0.1f);
  // A switch's state is read from its handle: anchor x is 1 on the "on" side and 0 on the "off"
  // side.
  EXPECT_EQ(Handle(*s, s->MusicControl).anchorMin().x, 1.0f);
  EXPECT_EQ(Handle(*s, s->SoundControl).anchorMin().x, 1.0f);
  EXPECT_EQ(Handle(*s, s->VibrationControl).anchorMin().x, 0.0f);
  // The off position is made of the anchor and an offset from it, so both are checked.
  EXPECT_EQ(Handle(*s, s->VibrationControl).anchoredPosition().x, 42.0f);
}

TEST_F(Settings, ADoubleTapOnASwitchTogglesOnce) {
  In("neutral");
  P::Setting* s = OpenSetting();
  auto& store = engine::SettingsStore::Current();
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/MusicRow/Switch"));
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/MusicRow/Switch"));  // the handle still moves
  // The stored flag runs against its name: 0, the default, means music on and 1 means off. One
  // toggle gives 1, while a second one would bring it back to 0, so this value and the single
  // event together prove that the second tap was ignored.
  EXPECT_EQ(store.GetInt(StaticData::MUSIC_ENABLE, 0), 1);
  EXPECT_EQ(world->CountEvents("MUSIC_OFF"), 1);
  // The flag changes at the tap but the handle slides, so its anchor is only read after the
  // movement has had time to end.
  world->RunSeconds(0.4f);
  EXPECT_EQ(Handle(*s, s->MusicControl).anchorMin().x, 0.0f);
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/SoundRow/Switch"));
  EXPECT_EQ(store.GetInt(StaticData::SOUND_ENABLE, 0), 1);
  EXPECT_EQ(world->CountEvents("AUDIO_OFF"), 1);
  world->RunSeconds(0.4f);
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/VibrationRow/Switch"));
  EXPECT_EQ(store.GetInt(P::Setting::kVibrationKey, 0), 1);
  EXPECT_EQ(Handle(*s, s->VibrationControl).anchorMin().x, 0.0f);  // still off: nothing vibrates
}

TEST_F(Settings, SupportMailIsPercentEncodedAndTheUserIdStaysOutOfTheLog) {
  // The separators of the link stay bare while the same characters inside a value are encoded: &
  // becomes %26, + becomes %2B and a space becomes %20. A raw & in "A&B" would end the subject
  // early.
  EXPECT_EQ(P::Setting::SupportMailLink("help@fennick.example", "A&B C+D", "x y"),
            "mailto:help@fennick.example?subject=A%26B%20C%2BD&body=x%20y");
  In("neutral");
  // The id holds + and & on purpose, so its raw and encoded forms differ and a leak into the log
  // can be told from the encoded link.
  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "uid+7&x");
  // Set before the popup opens, because the share button is absent when there is no store page.
  GameDataHandle::Instance()->GameConstantData.AppURL = "https://fennick.example/app?x=1&y";
  OpenSetting();
  EXPECT_NE(menu().GetPopupOpened<P::Setting>()->UserIdText->text.find("User ID : "), std::string::npos);
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/SupportBtn"));
  world->RunSeconds(0.3f);
  ASSERT_EQ(opened.size(), 1u);
  // rfind with position 0 matches at the start only, which makes this a prefix check.
  EXPECT_EQ(opened[0].rfind("mailto:support@fennick.example?subject=", 0), 0u) << opened[0];
  // The id "uid+7&x" must arrive as uid%2B7%26x; the bare & after it is the real separator that
  // starts the body.
  EXPECT_NE(opened[0].find("%20-%20UserID%3A%20uid%2B7%26x&body=Please%20describe"), std::string::npos) << opened[0];
  EXPECT_TRUE(world->HasLog("[Setting] Support mail opened."));
  EXPECT_FALSE(world->HasLog("uid+7&x"));
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/ShareBtn"));
  world->RunSeconds(0.3f);
  ASSERT_EQ(opened.size(), 2u);
  // No recipient is given, so the player chooses one in the mail program. The store page's own ?,
  // = and & are encoded, otherwise "&y" would be read as another mail field.
  EXPECT_EQ(opened[1],
            "mailto:?subject=Share%20Fennick&body=Join%20me%20in%20Fennick%20to%20get%20exclusive%20rewards%21%20"
            "https%3A%2F%2Ffennick.example%2Fapp%3Fx%3D1%26y");
  EXPECT_EQ(world->CountEvents("INVITE_FRIEND_CLICKED"), 1);
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/CopyBtn"));
  // The clipboard gets the raw id; percent-encoding belongs to links only.
  EXPECT_EQ(engine::Clipboard::GetText(), "uid+7&x");
  EXPECT_FALSE(world->HasLog("uid+7&x"));
}

TEST_F(Settings, PrivacyAndTermsOpenAsLocalDocumentsAndEmptyLinksHideTheirButtons) {
  In("neutral");
  OpenSetting();
  EXPECT_FALSE(world->Exists("Popups/Setting/Panel/ShareBtn"));  // no store page set
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/PrivacyBtn"));
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/TermsBtn"));
  ASSERT_EQ(opened.size(), 2u);
  // The expected path is made canonical, so a symbolic link or a relative asset folder can't make
  // two names of the same file differ.
  EXPECT_EQ(opened[0],
            engine::UrlOpener::FileUrl(std::filesystem::canonical(AssetPath("docs/privacy-policy.html")).string()));
  EXPECT_NE(opened[1].find("/docs/terms.html"), std::string::npos);

  // The link rules: documents inside the assets only; no other scheme.
  const std::string inside =
      engine::UrlOpener::FileUrl(std::filesystem::canonical(AssetPath("docs/terms.html")).string());
  EXPECT_TRUE(engine::UrlOpener::IsAllowed(inside));
  // With the canonical root in front, the refused file links differ from an accepted one only in
  // the part under test.
  const std::string root = std::filesystem::canonical(AssetRoot()).string();
  // Being under the root by spelling is not enough: docs/../.. climbs out of the assets, a missing
  // document is refused, and so is an encoded zero byte after a real name. The last entry has an
  // accepted scheme but a space in its host.
  for (const std::string& refused :
       {std::string("file:///etc/passwd"), "file://" + root + "/docs/../../CMakeLists.txt",
        "file://" + root + "/docs/missing.html", "file://" + root + "/docs/terms.html%00", std::string("javascript:x"),
        std::string("ftp://example.org/a"), std::string("https://a b")})
    EXPECT_FALSE(engine::UrlOpener::IsAllowed(refused)) << refused;
  EXPECT_TRUE(engine::UrlOpener::IsAllowed("https://example.org/a"));

  ConstantSettings custom = ConstantSettings::FromJson(R"({"PrivacyURL":"https://p.example/","SupportEmail":""})");
  EXPECT_EQ(custom.PrivacyURL, "https://p.example/");
  EXPECT_EQ(ConstantSettings::ResolveLink("docs/none.html"), "");
  GameDataHandle::Instance()->GameConstantData.SupportEmail.clear();
  // The popup has to be closed and opened again for the cleared address to show, as its buttons
  // are checked on a newly opened one.
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/CloseBtn"));
  ASSERT_TRUE(Gone("Setting"));
  world->RunSeconds(1.2f);
  menu().ShowPopup<P::Setting>();
  world->FinishOpening();
  EXPECT_FALSE(world->Exists("Popups/Setting/Panel/SupportBtn"));
}

TEST_F(Settings, DeletionFailureTextFollowsTheErrorCode) {
  struct Case {
    const char* code;
    const char* header;
  } cases[] = {{ERROR_CODE::ERR_NO_INTERNET, "No Internet"},
               {ERROR_CODE::ERR_TIMEOUT, "Timed Out"},
               {ERROR_CODE::ERR_SERVER_ERROR, "Server Error"},
               {ERROR_CODE::ERR_REQUEST_IN_PROGRESS, "Please Wait"}};
  // Only the header, the first half of the returned pair, is compared; the message text can change
  // without breaking this test.
  for (const Case& c : cases) EXPECT_EQ(P::Setting::DeletionFailureText(c.code).first, c.header) << c.code;
}

TEST_F(Settings, DeletingOfflineShowsTheMessageThenTheSettingsAgain) {
  // Deletion is tested from the launch scene because the button is absent in the level and in the
  // neutral scene, where the leave button stands instead.
  In("launch");
  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "uid-1");
  OpenSetting();
  EXPECT_FALSE(world->Exists("Popups/Setting/Panel/ExitGameBtn"));
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/DeleteBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("NoInternet"); }, 120));
  world->FinishOpening();
  // The same popup serves the deletion failures, so its header is what tells being offline from a
  // refusal by the server.
  EXPECT_EQ(menu().GetPopupOpened<P::NoInternet>()->HeaderTxt->text, "No Internet");
  EXPECT_EQ(world->CountEvents("DELETE_ACCOUNT_CLICKED"), 1);
  EXPECT_EQ(engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID), "uid-1");  // nothing wiped
  ASSERT_TRUE(world->Tap("Popups/NoInternet/Panel/ContinueBtn"));
  EXPECT_TRUE(world->RunUntil([&] { return world->IsOpen("Setting"); }, 120));
}

// The same popup tests with a loopback backend that knows the player's account, held at the launch
// screen where deletion is offered.
class OnlineSettings : public Settings {
 protected:
  void SetUp() override {
    // The base SetUp is not called: this one builds its own world, and its launcher accepts links
    // without recording them, so `opened` stays empty in these tests.
    world = std::make_unique<flowtest::FlowWorld>(flowtest::FlowOptions{"", "", true});
    engine::UrlOpener::SetLauncher([](const std::string&) { return true; });
    world->StartGameAt(6, 800, 5);
    ServerDataConfig* config = ServerDataConfig::Instance();
    ASSERT_TRUE(config->UseBackend({server.BaseUrl(), ""}));
    testsupport::BackendServer::User user;
    // The server's record and the id stored on the device must be the same, or the deletion would
    // concern an account the server doesn't hold. Both are in place before the launch scene loads.
    user.uniqueId = "uid-online";
    user.id = "id-online";
    user.deviceId = config->DeviceID;
    server.AddUser(user);
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, user.uniqueId);
    EnterLaunch();
  }
  testsupport::BackendServer server;
};

TEST_F(OnlineSettings, ARefusedDeletionKeepsEverythingAndSaysWhy) {
  // The server still answers here, but with a refusal, which the game must show as a server error
  // and not as a lost connection.
  server.SetDeleteStatus("Failed");
  OpenSetting();
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/DeleteBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("NoInternet"); }, 600));
  world->FinishOpening();
  EXPECT_EQ(menu().GetPopupOpened<P::NoInternet>()->HeaderTxt->text, "Server Error");
  // Both sides are checked: the 800 coins from SetUp remain on the device and the record remains
  // on the server.
  EXPECT_EQ(ServerDataExtension::GetTotalCoins(), 800);
  EXPECT_TRUE(server.FindUserByUniqueId("uid-online").has_value());
}

TEST_F(OnlineSettings, ADeletedAccountIsWipedLoggedInAgainAndOnTheMap) {
  OpenSetting();
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/DeleteBtn"));
  // The game starts again through its launch; the player enters with Play.
  auto entryShown = [] {
    auto* launch = GameLaunchHandle::Instance();
    return launch && launch->PlayBtn && launch->PlayBtn->gameObject().activeInHierarchy() &&
           InputController::CanInput && !Tobrel::ProcessConfig::InProcess(false);
  };
  // The test already stands on the launch screen, so entryShown could be true before anything was
  // deleted. Waiting for the restart line, then two more frames, keeps the old screen from being
  // taken for the new one.
  ASSERT_TRUE(world->RunUntil([&] { return world->HasLog("Game Restart!"); }, 900));
  world->host().RunFrames(2);
  // Either outcome is accepted: the launch may go to the map by itself or stop at Play, which is
  // then tapped.
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map" || entryShown(); }, 1800));
  if (world->Scene() != "map") {
    ASSERT_TRUE(world->Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
  }
  ASSERT_TRUE(world->RunUntil([&] { return world->Scene() == "map"; }, 900));
  EXPECT_FALSE(server.FindUserByUniqueId("uid-online").has_value());
  EXPECT_EQ(server.RequestsTo("/users/removeUser").size(), 1u);
  EXPECT_TRUE(world->RunUntil([&] { return !server.RequestsTo("/users/login").empty(); }, 600));
  EXPECT_NE(engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID), "uid-online");
  // The game was started at level 6, so level 1 shows that the local progress was wiped too.
  EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 1);
  EXPECT_TRUE(world->RunUntil([&] { return world->HasLog("Game Restart!"); }, 600));
}

// Saves still going up when the player deletes the account: the one in flight lands before the
// deletion, later ones stay local, and the backend never gets the old record back.
TEST_F(OnlineSettings, SavesInFlightNeverBringADeletedAccountBack) {
  OpenSetting();
  // Each answer is held back 150 ms so that the first save is still unanswered when the delete
  // button is tapped.
  server.SetDelay(std::chrono::milliseconds(150));
  auto* owner = Tobrel::UserDataHandle::Instance();
  owner->SaveData();
  owner->SaveData();  // waits for the first, then would send the level-6 record again
  // Guards the setup: without a save in flight the rest would pass without testing anything.
  ASSERT_TRUE(owner->IsUpdateDataRequest);
  ASSERT_TRUE(world->Tap("Popups/Setting/Panel/DeleteBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->HasLog("Game Restart!"); }, 900));
  // Waits for the login and for the last upload to end, so the request list is complete for the
  // checks below.
  ASSERT_TRUE(
      world->RunUntil([&] { return !server.RequestsTo("/users/login").empty() && !owner->IsUpdateDataRequest; }, 600));
  EXPECT_TRUE(world->HasLog("Account deletion in progress: the save stays local."));

  // A local copy, so the iterators below stay valid even if the server records more requests.
  const auto requests = server.Requests();
  auto removal =
      std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/users/removeUser"; });
  ASSERT_NE(removal, requests.end());
  auto login = std::find_if(removal, requests.end(), [](const auto& r) { return r.path == "/users/login"; });
  // Only the stretch from the removal to the next login counts. Update, remove, login, update is
  // fine, since the last update belongs to the new account; remove, update, login would send the
  // old record back.
  EXPECT_TRUE(std::none_of(removal, login, [](const auto& r) { return r.path == "/users/updateUserData"; }));
  EXPECT_FALSE(server.FindUserByUniqueId("uid-online").has_value());
  EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 1);
  // The hold on uploads must end with the new login, or the new account's progress would never
  // reach the backend.
  EXPECT_FALSE(owner->UploadsHeld());
}

TEST_F(Settings, LeaveAsksToQuitTheLevelInALevelAndToExitOnTheMap) {
  struct Case {
    const char* scene;
    const char* asks;
    const char* label;
  } cases[] = {{"game", "Confirmation", "Leave Level"}, {"neutral", "ExitGame", "Exit Game"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The old world is destroyed before SetUp builds the next, so each case starts from fresh
    // state and two worlds never overlap.
    world.reset();
    SetUp();
    In(c.scene);
    OpenSetting();
    EXPECT_FALSE(world->Exists("Popups/Setting/Panel/DeleteBtn"));
    EXPECT_EQ(menu()
                  .GetPopupOpened<P::Setting>()
                  ->ExitGame->transform()
                  .Find("Label")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              c.label);
    ASSERT_TRUE(world->Tap("Popups/Setting/Panel/ExitGameBtn"));
    ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen(c.asks); }, 120));
    // Checked as soon as the question is open: the settings must have closed before it, not behind
    // it.
    EXPECT_TRUE(world->IsGone("Setting"));
  }
}

TEST_F(Settings, QuitQuestionsCloseOnceAndQuittingALevelRecordsBothEvents) {
  In("game");
  int closes = 0;
  // Starts as Yes, so the No expected below can only come from the callback.
  P::EPopupResult answer = P::EPopupResult::Yes;
  for (const char* path : {"Popups/Confirmation/Panel/CloseBtn", "Popups/Confirmation/Panel/PlayOnBtn"}) {
    SCOPED_TRACE(path);
    menu().ShowPopup<P::Confirmation>({}, [&](P::EPopupResult r) {
      ++closes;
      answer = r;
    });
    world->FinishOpening();
    ASSERT_TRUE(world->Tap(path));
    ASSERT_TRUE(Gone("Confirmation"));
    // Leaves time for a late second callback, which would push the count of closes above 2.
    world->RunSeconds(1.1f);
    EXPECT_EQ(answer, P::EPopupResult::No);
  }
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(world->CountSounds("ButtonClick"), 2);  // one per tap

  Open<P::Confirmation>();
  ASSERT_TRUE(world->Tap("Popups/Confirmation/Panel/YesBtn"));
  ASSERT_TRUE(SceneBecomes("map", 300));
  // Level 6 is written with two digits, both as the parameter here and in the name of the second
  // event.
  EXPECT_EQ(world->EventParam("ON_LEVEL_QUIT", "LEVEL_INDEX"), "06");
  EXPECT_EQ(world->CountEvents("ON_LEVEL_QUIT_06"), 1);

  // The exit question in a level goes to the map; its close button only closes.
  closes = 0;
  world->RunSeconds(1.1f);
  menu().ShowPopup<P::ExitGame>({}, [&](P::EPopupResult) { ++closes; });
  world->FinishOpening();
  ASSERT_TRUE(world->Tap("Popups/ExitGame/Panel/CloseBtn"));
  ASSERT_TRUE(Gone("ExitGame"));
  world->RunSeconds(1.1f);
  EXPECT_EQ(closes, 1);
}

TEST_F(Settings, PauseClosesBeforeItOpensTheConfirmation) {
  In("game");
  Open<P::MenuPause>();
  EXPECT_EQ(menu().GetPopupOpened<P::MenuPause>()->HeaderTxt->text, "Pause");
  ASSERT_TRUE(world->Tap("Popups/MenuPause/Panel/MusicBtn"));
  // 1 means that the music is now off, the same flag that the settings popup writes.
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::MUSIC_ENABLE, 0), 1);
  EXPECT_EQ(world->EventParam("on_music_btn", "SceneName"), "game");
  ASSERT_TRUE(world->Tap("Popups/MenuPause/Panel/MapBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("Confirmation"); }, 120));
  EXPECT_TRUE(world->IsGone("MenuPause"));
  world->FinishOpening();
  ASSERT_TRUE(world->Tap("Popups/Confirmation/Panel/YesBtn"));
  ASSERT_TRUE(SceneBecomes("map", 300));
  EXPECT_TRUE(world->IsGone("MenuPause"));
}

TEST_F(Settings, ExitButtonsLeaveTheGameOnTheMapAndTheLevelInALevel) {
  In("neutral");
  Open<P::ExitGame>();
  ASSERT_TRUE(world->Tap("Popups/ExitGame/Panel/ContinueBtn"));
  ASSERT_TRUE(Gone("ExitGame"));
  EXPECT_FALSE(world->engine().quitRequested());
  world->RunSeconds(1.1f);
  Open<P::ExitGame>();
  ASSERT_TRUE(world->Tap("Popups/ExitGame/Panel/ExitBtn"));
  // Only the request is recorded, so the process lives on and the test can continue.
  EXPECT_TRUE(world->engine().quitRequested());

  // The quit request belongs to the old world's engine; a new one is needed for the last check to
  // start from false.
  world.reset();
  SetUp();
  In("game");
  Open<P::ExitGame>();
  ASSERT_TRUE(world->Tap("Popups/ExitGame/Panel/ExitBtn"));
  EXPECT_TRUE(SceneBecomes("map", 300));
  EXPECT_FALSE(world->engine().quitRequested());
}

TEST_F(Settings, PauseResumesRestartsAndSwitchesTheSound) {
  In("game");
  Open<P::MenuPause>();
  ASSERT_TRUE(world->Tap("Popups/MenuPause/Panel/SoundBtn"));
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::SOUND_ENABLE, 0), 1);
  EXPECT_EQ(world->CountEvents("on_sound_btn"), 1);
  ASSERT_TRUE(world->Tap("Popups/MenuPause/Panel/ResumeBtn"));
  ASSERT_TRUE(Gone("MenuPause"));
  EXPECT_EQ(world->Scene(), "game");
  world->RunSeconds(1.1f);

  // Restart without a life: the pause closes, then the life shop opens.
  ServerDataExtension::SetLives(0);
  Open<P::MenuPause>();
  ASSERT_TRUE(world->Tap("Popups/MenuPause/Panel/RestartBtn"));
  ASSERT_TRUE(world->RunUntil([&] { return world->IsOpen("LifeShop"); }, 120));
  EXPECT_TRUE(world->IsGone("MenuPause"));
}

}  // namespace
