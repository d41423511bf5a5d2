/*
 * Builds and runs the leaderboard window, its rows, the pinned copy of the player's row, the
 * reward claim and the rules text. An answer arrives through TournamentDataSetup;
 * GetTournamentData rebuilds the rows from it and sets the static targetObject, which
 * ScrollViewVisibility watches. Once a tournament is over, leaving the window can send an
 * acknowledgement through TournamentAPIRequest, and prizes are queued after the backend confirms
 * the finished board. The leaderboard's button paths end in TournamentStepOver or reopen the
 * window, so the dashboard sequence is not left waiting.
 */
#include "src/ui/TournamentWindows.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseData.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/TournamentManager.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI {

using engine::Color;

namespace {

// Distance between row centres. Rows are built 10 lower than this, so a height of 108 leaves a gap
// of 10. SlideEnd's 118 and 236 equal one and two of these distances and have to change with it.
constexpr float kRowHeight = 118;
constexpr int kGiftSlots = 3;

// Ranks count from 1 and the list from 0, so rank 1 reads entry 0. A rank outside the list is
// logged and gives null, which callers must test. The pointer leads into the configuration itself,
// so use it at once rather than keep it.
const std::vector<ServerDataExtension::PowerUpData>* RankRewards(int rank) {
  const auto& list = FirebaseData::Data().TournamentData.tournamentRewards;
  if (rank < 1 || rank > static_cast<int>(list.size())) {
    LogData::LogError("[Tournament] No rewards configured for rank " + std::to_string(rank));
    return nullptr;
  }
  return &list[static_cast<std::size_t>(rank - 1)].Data;
}

const char* RewardSprite(ServerDataExtension::PowerUpType kind) {
  switch (kind) {
    case ServerDataExtension::PowerUpType::Coins:
      return "Coin";
    case ServerDataExtension::PowerUpType::Life:
      return "Heart";
    default:
      return "Star";
  }
}

// Called for ranks 1 to 3; whatever is neither 1 nor 2 gets the third colour.
Color MedalColor(int rank) {
  if (rank == 1) return Color::FromBytes(255, 200, 40);
  if (rank == 2) return Color::FromBytes(200, 200, 210);
  return Color::FromBytes(205, 127, 50);
}

TournamentManager* Manager() { return TournamentManager::Instance(); }

// The setting holds one id, so a claim for a new tournament replaces the previous one. An empty id
// counts as unclaimed whatever is stored.
bool AlreadyClaimed(const std::string& id) {
  return !id.empty() && engine::SettingsStore::Current().GetString(TournamentManager::ClaimedTournamentKey) == id;
}

std::string ScoreText(double score) {
  // The JSON writer prints a whole double with a trailing ".0", which is cut off here: 12 becomes
  // "12.0" and is shown as "12", while 12.5 stays as it is.
  nlohmann::json j = score;
  std::string s = j.dump();
  if (s.size() > 2 && s.substr(s.size() - 2) == ".0") s.resize(s.size() - 2);
  return s;
}

}  // namespace

// For Life the count is a duration and goes through FormatTime; other kinds read as a quantity, so
// 5 gives "x5".
std::string RewardText(int kind, int count) {
  if (kind == static_cast<int>(ServerDataExtension::PowerUpType::Life))
    return Veskato::Extends::FormatTime(count, true);
  return "x" + std::to_string(count);
}

// ---- rows

Tournament_Player* Tournament_Player::Build(engine::Transform& parent, const std::string& name, float y) {
  // Serves the list rows and the pinned copy alike. The node name matters for the latter:
  // Tournament::Init finds it as "ShowObject".
  engine::GameObject* go = UiBuild::Node(parent, name, {0, y}, {900, kRowHeight - 10});
  auto* row = go->AddComponent<Tournament_Player>();
  row->backgroundImage = go->AddComponent<engine::Image>();
  row->userRank = UiBuild::Label(go->transform(), "Rank", "", 44, {-380, 0}, {100, 90}, Color::FromBytes(40, 40, 60));
  row->rankImage = UiBuild::Icon(go->transform(), "Medal", "Star", {-380, 0}, {90, 90});
  row->userName = UiBuild::Label(go->transform(), "Name", "", 40, {-120, 0}, {380, 90}, Color::FromBytes(40, 40, 60));
  row->userScore = UiBuild::Label(go->transform(), "Score", "", 40, {150, 0}, {160, 90}, Color::FromBytes(40, 40, 60));
  row->giftIcon = UiBuild::Icon(go->transform(), "Gift", "Star", {360, 0}, {80, 80}, Color::FromBytes(230, 80, 120));
  engine::GameObject* tip = UiBuild::Node(go->transform(), "GiftToolTip", {200, 90}, {420, 110});
  tip->AddComponent<engine::Image>()->color = Color::FromBytes(255, 250, 230);
  // The slots sit at x -130, 0 and 130 and start hidden. SetGiftData shows those it has a reward
  // for and finds their parts by the names "Icon" and "Text".
  for (int i = 0; i < kGiftSlots; ++i) {
    engine::GameObject* slot = UiBuild::Node(tip->transform(), "Gift" + std::to_string(i),
                                             {-130.0f + 130.0f * static_cast<float>(i), 0}, {120, 100});
    UiBuild::Icon(slot->transform(), "Icon", "Star", {-25, 0}, {60, 60});
    UiBuild::Label(slot->transform(), "Text", "", 30, {30, 0}, {70, 60}, Color::FromBytes(40, 40, 60));
    slot->SetActive(false);
    row->totalGiftElements.emplace_back(slot);
  }
  tip->SetActive(false);
  row->giftToolTip = tip;
  if (row->giftIcon) {
    auto* button = row->giftIcon->gameObject().AddComponent<engine::Button>();
    InterfaceData::SetEvents(button, [row] { row->GiftButton(); });
  }
  return row;
}

// Ranks 1 to 3 get a medal and a gift button. For other ranks both are switched off and the
// rewards are not looked up, since RankRewards would log an error for a rank without an entry.
void Tournament_Player::SetPlayerData(const TournamentPlayerDetail& detail, bool IsPlayer) {
  if (backgroundImage)
    backgroundImage->color = IsPlayer ? Color::FromBytes(255, 230, 140) : Color::FromBytes(235, 235, 245);
  InterfaceData::SetTexts(userName.get(), IsPlayer ? std::string("You") : detail.name);
  InterfaceData::SetTexts(userRank.get(), std::to_string(detail.rank));
  InterfaceData::SetTexts(userScore.get(), ScoreText(detail.score));
  const bool top = detail.rank >= 1 && detail.rank <= 3;
  if (rankImage) {
    rankImage->gameObject().SetActive(top);
    if (top) rankImage->color = MedalColor(detail.rank);
  }
  if (giftIcon) giftIcon->gameObject().SetActive(top);
  if (top) SetGiftData(detail.rank);
}

void Tournament_Player::SetGiftData(int rank) {
  const auto* rewards = RankRewards(rank);
  if (!rewards) return;
  // Stops at the shorter of the two lists: with four rewards and three slots the fourth is not
  // shown. If no sprite is found, the icon keeps the one it has.
  for (std::size_t i = 0; i < rewards->size() && i < totalGiftElements.size(); ++i) {
    engine::GameObject* slot = totalGiftElements[i].get();
    if (!slot) continue;
    slot->SetActive(true);
    const auto& reward = (*rewards)[i];
    if (auto* icon = UiBuild::Find<engine::Image>(slot->transform(), "Icon"))
      if (const engine::Sprite* s = engine::RenderSystem::Get().sprites().Get(RewardSprite(reward.PowerUpTypes)))
        icon->sprite = s;
    InterfaceData::SetTexts(UiBuild::Find<engine::Text>(slot->transform(), "Text"),
                            RewardText(static_cast<int>(reward.PowerUpTypes), reward.Count));
  }
}

void Tournament_Player::GiftButton() {
  if (giftToolTip) giftToolTip->SetActive(!giftToolTip->activeSelf());
}

// ---- pinned own row

ScrollViewVisibility::Placement ScrollViewVisibility::Place(float y, float H, float h, float e) {
  Placement p;
  // y is the row's centre measured from the middle of the viewport, H the viewport height and h
  // the row height. The row counts as visible while more than e of it overlaps the viewport: with
  // H 1120, h 108 and e 0 that means y between -614 and 614.
  const bool visible = e - H / 2 - h / 2 < y && y < H / 2 + h / 2 - e;
  p.pinnedShown = !visible;
  // Holds the pinned copy flush with the edge the row is leaving, at 506 or -506 for the sizes
  // above. The position is set as soon as the row begins to slip out, so the copy is already in
  // place when it is shown at 614.
  if (y >= H / 2 - h / 2) {
    p.moved = true;
    p.y = H / 2 - h / 2;
  } else if (y <= h / 2 - H / 2) {
    p.moved = true;
    p.y = h / 2 - H / 2;
  }
  return p;
}

void ScrollViewVisibility::Awake() {
  if (!scrollRect) scrollRect = gameObject().GetComponent<engine::ScrollRect>();
  if (scrollRect) scrollRect->onValueChanged.AddListener(this, [this](engine::Vector2) { CheckObjectVisibility(); });
}

// Runs on scrolling and once after the rows are built. When the player has no row on the board
// there is nothing to stand in for, so the pinned copy is hidden.
void ScrollViewVisibility::CheckObjectVisibility() {
  if (!targetObject || !showObject) {
    if (showObject) showObject->gameObject().SetActive(false);
    return;
  }
  auto* viewport = gameObject().GetComponent<engine::RectTransform>();
  auto* row = targetObject->gameObject().GetComponent<engine::RectTransform>();
  if (!viewport || !row) return;
  // Going through the world position includes the content's current scroll offset; the row's own
  // local position would not change while scrolling.
  const float y = transform().InverseTransformPoint(targetObject->position()).y;
  const Placement p = Place(y, viewport->sizeDelta().y, row->sizeDelta().y, offset);
  showObject->gameObject().SetActive(p.pinnedShown);
  if (p.moved)
    if (auto* pinned = showObject->gameObject().GetComponent<engine::RectTransform>())
      pinned->SetAnchoredPosition({0, p.y});
}

// Resting height of the pinned copy after a rank-up: two row distances up for rank 1, one for rank
// 2, the middle for the rest.
float ScrollViewVisibility::SlideEnd(int rank) {
  if (rank == 1) return 236;
  if (rank == 2) return 118;
  return 0;
}

// The rank-up flag is a one-time cue. It is cleared whether or not a slide starts, so the next
// opening does not play it again; the coroutine itself does not read it.
void ScrollViewVisibility::CheckPlayerPosition() {
  if (TournamentManager::isUserRankUp) {
    LogData::Log("Rank Up");
    StartCoroutine(BringChildIntoViewSlide());
  }
  TournamentManager::isUserRankUp = false;
}

engine::Routine ScrollViewVisibility::BringChildIntoViewSlide() {
  if (!targetObject || !content) co_return;
  co_await engine::WaitSeconds{0.001f};
  // Tested again because new data can clear targetObject and destroy the rows during the wait.
  if (!targetObject || !content) co_return;
  const engine::Vector3 row = targetObject->localPosition();
  const engine::Vector3 view = transform().localPosition();
  // Cancels both the row's place in the content and the board's place in its parent, which puts
  // the row at the parent's origin. With the board at y -40 and the row at -649, the content goes
  // to 689 and the row ends at 40 inside the board.
  content->SetLocalPosition({-(view.x + row.x), -(view.y + row.y), 0});
  if (scrollRect) {
    // Rows near the top or bottom would drag the content past its end; clamping to 0..1 brings it
    // back.
    const engine::Vector2 n = scrollRect->normalizedPosition();
    scrollRect->SetNormalizedPosition({std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
  }
  co_await engine::WaitSeconds{0.001f};
  RankUpAnimation();
}

// The pinned copy plays the climb while the real row is switched off, so the player is not seen
// twice. It starts at -236, waits 0.3 seconds, rises to 236 in 0.5 and then settles through
// ReachTarget; for rank 2 that last step goes from 236 down to 118.
void ScrollViewVisibility::RankUpAnimation() {
  if (!showObject || !targetObject) return;
  engine::Transform& pinned = showObject->transform();
  const engine::Vector3 start = pinned.localPosition();
  pinned.SetLocalPosition({start.x, -236, start.z});
  // A scroll during the slide would run CheckObjectVisibility, which moves and hides the same
  // pinned copy. ReachTarget turns scrolling back on at the end.
  if (scrollRect) scrollRect->SetEnabled(false);
  targetObject->gameObject().SetActive(false);
  showObject->gameObject().SetActive(true);
  const float end = SlideEnd(TournamentManager::GetSelfPlayer().userRank);
  // The window can be gone before the tween completes, so the callback tests a Ref instead of
  // using this directly.
  engine::Ref<ScrollViewVisibility> self(this);
  engine::Tweens::DOLocalMoveY(pinned, 236, 0.5f)
      .SetDelay(0.3f)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self, end] {
        if (self) self->ReachTarget(end, 0.3f);
      });
  LogData::Log("RankUpAnimation " + std::to_string(pinned.localPosition().y) +
               std::to_string(targetObject->localPosition().y));
}

// Second leg of the slide. Its completion undoes what RankUpAnimation set up: scrolling returns,
// the real row reappears and the pinned copy is hidden.
void ScrollViewVisibility::ReachTarget(float endPos, float timeDuration) {
  if (!showObject) return;
  engine::Ref<ScrollViewVisibility> self(this);
  engine::Tweens::DOLocalMoveY(showObject->transform(), endPos, timeDuration)
      .SetDelay(0.1f)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self] {
        if (!self) return;
        LogData::Log("Completed");
        if (self->scrollRect) self->scrollRect->SetEnabled(true);
        if (targetObject) targetObject->gameObject().SetActive(true);
        if (self->showObject) self->showObject->gameObject().SetActive(false);
      });
}

// ---- leaderboard

void Tournament::Init() {
  Popups::Popup::Init();
  engine::Transform& root = transform();
  if (!content)
    if (engine::Transform* t = root.Find("Panel/Board/Content")) content = t;
  if (!continueButton) continueButton = UiBuild::Find<engine::Button>(root, "Panel/ContinueBtn");
  if (!infoButton) infoButton = UiBuild::Find<engine::Button>(root, "Panel/InfoBtn");
  if (!tournamentName) tournamentName = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!tournamentTime) tournamentTime = UiBuild::Find<engine::Text>(root, "Panel/Time");
  if (!tournamentCompleteMessage) tournamentCompleteMessage = UiBuild::Find<engine::Text>(root, "Panel/Message");
  if (engine::Transform* pinned = root.Find("Panel/Board/ShowObject"))
    showObject = pinned->gameObject().GetComponent<Tournament_Player>();
  if (!scrollView) scrollView = UiBuild::Find<ScrollViewVisibility>(root, "Panel/Board");
  // The window fills the pinned row with data while the scroll view shows, hides and moves it, so
  // both must hold the same object.
  if (scrollView) scrollView->showObject = showObject;
  if (continueButton) {
    // Stays hidden until TouramentEnd finds a prize to claim and swaps it in for the close button.
    continueButton->gameObject().SetActive(false);
    InterfaceData::SetEvents(continueButton.get(), [this] { RewardPopupOpen(); });
  }
  InterfaceData::SetEvents(infoButton.get(), [this] { InfoBtnClick(); });
}

void Tournament::OnEnable() {
  Popups::Popup::OnEnable();
  if (MenuManager* menu = MenuFlow::Menu()) {
    // Keeps one leaderboard or rules popup open at a time. This window and popups that are already
    // closing are skipped.
    for (auto& open : menu->popupStack) {
      Popups::Popup* p = open.get();
      if (!p || p == this || p->IsClosing()) continue;
      if (dynamic_cast<Tournament*>(p) || dynamic_cast<InfoRules*>(p)) p->Close();
    }
  }
  // Data reaches the window through this event, so the window has to be enabled before the event
  // is invoked; ShowAgain shows the popup first for that reason.
  TournamentDataSetup.Subscribe(this, [this](const TournamentData& data) { GetTournamentData(data); });
}

void Tournament::OnDisable() {
  // The countdown writes to this window's text and the subscription captures this, so both end
  // before the base class does its part.
  timerTweener.Kill();
  TournamentDataSetup.Unsubscribe(this);
  Popups::Popup::OnDisable();
}

void Tournament::AfterShowAnimation() {
  Popups::Popup::AfterShowAnimation();
  // The slide begins once the window has finished its own animation. With no scroll view to
  // consume the rank-up cue, it is dropped here so that it does not linger until a later opening.
  if (scrollView)
    scrollView->CheckPlayerPosition();
  else
    TournamentManager::isUserRankUp = false;
  // Closing goes through TournamentReset because a finished tournament may first have to be
  // acknowledged to the backend.
  InterfaceData::SetEvents(closeButton.get(), [this] {
    TournamentReset();
    MenuFlow::Sound("ButtonClick");
  });
}

// Counts active children, because GetTournamentData switches old rows off before destroying them;
// they drop out of the count even while still attached.
int Tournament::RowCount() const {
  if (!content) return 0;
  int n = 0;
  for (engine::Transform* child : content->children())
    if (child && child->gameObject().activeSelf()) ++n;
  return n;
}

// May run again while the window is open. Old rows, the pinned copy and targetObject are cleared
// before new rows are made, otherwise the scroll view could go on watching a row that is being
// destroyed.
void Tournament::GetTournamentData(const TournamentData& data) {
  tournamentId_ = data.data.tournament._id;
  InterfaceData::SetTexts(tournamentName.get(), data.data.tournament.tournamentName);
  if (data.data.tournament.isActive) {
    timerTweener.Kill();
    InterfaceData::SetTexts(tournamentCompleteMessage.get(), "Resets In");
    if (TournamentManager* manager = Manager())
      timerTweener = manager->StartTimer(data.data.timeDifferenceInSeconds, tournamentTime.get(), "");
    else
      InterfaceData::SetTexts(tournamentTime.get(), TournamentManager::TimeText(data.data.timeDifferenceInSeconds));
  } else {
    TouramentEnd(data);
  }
  const auto& users = data.data.getLeaderBoard.users;
  LogData::Log("ALL USER : " + std::to_string(users.size()) + " players");
  // A window that receives the data again shows each row once.
  if (content) {
    // Walks a copy, since destroying children may change the content's own list.
    const std::vector<engine::Transform*> old = content->children();
    for (engine::Transform* child : old) {
      if (!child) continue;
      child->gameObject().SetActive(false);
      engine::Destroy(&child->gameObject());
    }
  }
  if (showObject) showObject->gameObject().SetActive(false);
  ScrollViewVisibility::targetObject.reset();
  if (!content) return;
  // The content height decides whether there is anything to scroll: ten players need 1180, more
  // than the board's 1120, while nine need 1062 and fit.
  if (auto* rect = content->gameObject().GetComponent<engine::RectTransform>())
    rect->SetSizeDelta({920, kRowHeight * static_cast<float>(users.size())});
  const std::string self = TournamentManager::StoredUserId();
  for (std::size_t i = 0; i < users.size(); ++i) {
    const User& u = users[i];
    TournamentPlayerDetail detail{u.userName, u.userRank, u.score, u.userRank >= 1 && u.userRank <= 3};
    // Centres start half a row below the top edge and then follow at full distances: -59, -177,
    // -295. The top anchors set next make these offsets count from the content's upper edge.
    Tournament_Player* row =
        Tournament_Player::Build(*content, std::to_string(i), -kRowHeight / 2 - kRowHeight * static_cast<float>(i));
    if (auto* rect = row->gameObject().GetComponent<engine::RectTransform>()) {
      rect->SetAnchorMin({0.5f, 1});
      rect->SetAnchorMax({0.5f, 1});
    }
    // Without a stored id no row is taken for the player's, not even one whose own id is empty.
    const bool own = !self.empty() && u.userId == self;
    row->SetPlayerData(detail, own);
    if (own) {
      ScrollViewVisibility::targetObject = &row->transform();
      if (showObject) showObject->SetPlayerData(detail, true);
    }
  }
  // Comes after the loop because it needs the new targetObject to decide whether the pinned copy
  // is shown.
  if (scrollView) scrollView->CheckObjectVisibility();
}

// Offers the prize to ranks 1 to 3, unless the manager's kept answer already marks the board as
// completed or this tournament's id was claimed. The close button then gives way to Continue,
// which leads the winner into the claim. StoreUserRank carries the rank over to RewardPopupOpen.
void Tournament::TouramentEnd(const TournamentData& data) {
  TournamentManager* manager = Manager();
  const int rank = TournamentManager::GetSelfPlayer().userRank;
  const bool acknowledged =
      manager && manager->tournamentTempData && manager->tournamentTempData->data.getLeaderBoard.IsLeaderboardCompleted;
  if (rank >= 1 && rank <= 3 && !acknowledged && !AlreadyClaimed(data.data.tournament._id)) {
    StoreUserRank = rank;
    if (continueButton) continueButton->gameObject().SetActive(true);
    if (closeButton) closeButton->gameObject().SetActive(false);
  }
  InterfaceData::SetTexts(tournamentCompleteMessage.get(), "Tournament has ended.");
  InterfaceData::SetTexts(tournamentTime.get(), "");
}

// Brings the leaderboard back after a failed acknowledgement and refills it from the manager's
// kept answer, so the player can try again. If the popup cannot be shown, the dashboard step is
// ended instead.
void Tournament::ShowAgain() {
  MenuManager* menu = MenuFlow::Menu();
  if (menu && menu->ShowPopup<Tournament>()) {
    if (TournamentManager* m = Manager(); m && m->tournamentTempData)
      TournamentDataSetup.Invoke(*m->tournamentTempData);
    return;
  }
  TournamentStepOver();
}

// Closes at once when the tournament still runs, when nobody can take the request, or when the
// finished board is already settled. Otherwise the backend is asked first and the window stays
// open until the reply: success ends the dashboard step, failure reopens the window.
void Tournament::TournamentReset() {
  TournamentManager* manager = Manager();
  const bool active = TournamentManager::tournamentData && TournamentManager::tournamentData->data.tournament.isActive;
  const bool collected = manager && manager->IsEventFinished && TournamentManager::tournamentData &&
                         TournamentManager::tournamentData->data.getLeaderBoard.IsLeaderboardCompleted;
  if (active || !manager || !TournamentManager::TournamentAPIRequest.HasListeners()) {
    Close([] { TournamentStepOver(); });
    return;
  }
  if ((manager->IsEventFinished && manager->IsEventEnded) || collected) {
    // Nothing left to acknowledge: closing must not ask again.
    Close([] {
      LogData::Log("Finished And Collected.");
      TournamentStepOver();
    });
    return;
  }
  MenuFlow::SetInput(false);
  // Raised before the request so that it is in force while the request is handled, and taken back
  // if the request fails.
  TournamentManager::isRewardCollected = true;
  engine::Ref<Tournament> self(this);
  TournamentManager::TournamentAPIRequest.Invoke([self](bool ok) {
    MenuFlow::SetInput(true);
    auto after = [ok] {
      if (ok) {
        TournamentStepOver();
        LogData::Log("TOURNAMENT RESET SUCCESS!");
      } else {
        TournamentManager::isRewardCollected = false;
        ShowAgain();
        LogData::Log("TOURNAMENT RESET FAILED!");
      }
    };
    // If the window vanished while waiting, the follow-up runs directly; tying it to Close alone
    // would leave the dashboard step unfinished.
    if (self)
      self->Close(after);
    else
      after();
  });
}

void Tournament::RewardPopupOpen() {
  // Rank and id are copied out because the callbacks below run after this window has closed and
  // must not touch its fields.
  const int rank = StoreUserRank;
  const std::string id = tournamentId_;
  Close([rank, id] {
    MenuFlow::Sound("ButtonClick");
    TournamentManager* manager = Manager();
    if (!manager || (manager->IsEventFinished && manager->IsEventEnded)) {
      TournamentStepOver();
      LogData::Log("Finished And Collected.");
      return;
    }
    MenuManager* menu = MenuFlow::Menu();
    // The request is sent from the callback given to the loading popup, not straight away. If that
    // popup cannot be shown nothing is sent, and the dashboard step ends here.
    if (!menu || !menu->ShowPopup<Popups::Loading>([rank, id] {
          TournamentManager::isRewardCollected = true;
          TournamentManager::TournamentAPIRequest.Invoke([rank, id](bool ok) {
            // The answer itself follows this completion: decide once it has been read.
            engine::Engine::Current().dispatcher().Enqueue([rank, id, ok] { OnAcknowledged(rank, id, ok); });
          });
        })) {
      TournamentStepOver();
    }
  });
}

// Takes a request that succeeded and a board marked completed as two separate conditions; both are
// needed before a prize is handed out. In the other cases the flag is reset and the leaderboard
// returns for another try.
void Tournament::OnAcknowledged(int rank, const std::string& id, bool ok) {
  MenuManager* m = MenuFlow::Menu();
  if (m)
    if (auto* loading = m->GetPopupOpened<Popups::Loading>()) loading->Close();
  const bool completed = TournamentManager::tournamentData &&
                         TournamentManager::tournamentData->data.getLeaderBoard.IsLeaderboardCompleted;
  if (ok && completed) {
    TournamentReward* reward = m ? m->ShowPopup<TournamentReward>() : nullptr;
    // The order of these tests matters. SetData queues the rewards itself, so the claim check has
    // to come before it, and the id is stored after SetData succeeds, so a rank without configured
    // rewards does not use up the claim.
    if (reward && !AlreadyClaimed(id) && reward->SetData(rank)) {
      engine::SettingsStore::Current().SetString(TournamentManager::ClaimedTournamentKey, id);
    } else if (reward) {
      reward->Close([] { TournamentStepOver(); });
    } else {
      TournamentStepOver();
    }
    LogData::Log("TOURNAMENT RESET SUCCESS!");
    return;
  }
  // Nothing is granted until the backend acknowledged the finished board.
  TournamentManager::isRewardCollected = false;
  ShowAgain();
  LogData::Log("TOURNAMENT RESET FAILED!");
}

void Tournament::InfoBtnClick() {
  if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<InfoRules>();
}

void Tournament::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {1000, 1650};
  layout.header = "STAR RUSH";
  MenuPopupTemplate::Register<Tournament>(layout, [](engine::Transform& panel) {
    UiBuild::Label(panel, "Message", "Resets In", 40, {0, 650}, {700, 60}, Color::FromBytes(90, 90, 110));
    UiBuild::Label(panel, "Time", "", 48, {0, 590}, {700, 70}, Color::FromBytes(200, 60, 60));
    engine::GameObject* board = UiBuild::Node(panel, "Board", {0, -40}, {920, 1120});
    board->AddComponent<engine::Image>()->color = Color::FromBytes(215, 215, 230);
    board->AddComponent<engine::RectMask2D>();
    auto* scroll = board->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::GameObject* rows = UiBuild::Node(board->transform(), "Content", {0, 0}, {920, 10});
    auto& rect = UiBuild::Rect(rows);
    // Anchored and pivoted at the top, the content grows downwards when GetTournamentData sets its
    // height, and the first row stays at the board's upper edge.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
    scroll->content = &rect;
    // A child of the board rather than of the content, so it does not scroll away with the rows.
    Tournament_Player* pinned = Tournament_Player::Build(board->transform(), "ShowObject", -501);
    pinned->gameObject().SetActive(false);
    auto* visibility = board->AddComponent<ScrollViewVisibility>();
    visibility->content = &rect;
    UiBuild::TextButton(panel, "InfoBtn", "i", {400, 650}, {100, 100}, Color::FromBytes(70, 130, 200));
    UiBuild::TextButton(panel, "ContinueBtn", "Continue", {0, -720}, {520, 150}, Color::FromBytes(46, 139, 87));
  });
}

// ---- reward claim

void TournamentReward::Init() {
  Popups::Popup::Init();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(transform(), "Panel/ContinueBtn");
  // The slots are found by the names "0" to "2" given in RegisterTemplate, which keeps their order
  // equal to the order of the rewards.
  if (RewardIcon.empty())
    for (int i = 0; i < kGiftSlots; ++i)
      if (engine::Transform* t = transform().Find("Panel/Rewards/" + std::to_string(i)))
        RewardIcon.emplace_back(&t->gameObject());
}

// Shows the prize of a rank and also queues it, so a second call would queue it again. Returns
// false, with nothing queued and the slots hidden, when the rank has no rewards.
bool TournamentReward::SetData(int RankReward) {
  engine::Ref<TournamentReward> self(this);
  InterfaceData::SetEvents(ContinueBtn.get(), [self] {
    if (!self) return;
    MenuFlow::OneShot("Claim reword");
    self->Close([] {
      TournamentStepOver();
      ServerDataExtension::RestoreQueueRewards();
      ServerDataExtension::SaveData();
    });
  });
  for (auto& icon : RewardIcon)
    if (icon) icon->SetActive(false);
  const auto* rewards = RankRewards(RankReward);
  if (!rewards) return false;
  // Queued and saved before the player presses Claim; the button's handler later calls
  // RestoreQueueRewards and saves again. The whole list is queued, even rewards beyond the three
  // slots that can be shown.
  for (const auto& reward : *rewards) ServerDataExtension::AddToQueueRewards(&reward);
  ServerDataExtension::SaveData();
  for (std::size_t i = 0; i < rewards->size() && i < RewardIcon.size(); ++i) {
    engine::GameObject* icon = RewardIcon[i].get();
    if (!icon) continue;
    icon->SetActive(true);
    const auto& reward = (*rewards)[i];
    if (auto* image = UiBuild::Find<engine::Image>(icon->transform(), "Icon"))
      if (const engine::Sprite* s = engine::RenderSystem::Get().sprites().Get(RewardSprite(reward.PowerUpTypes)))
        image->sprite = s;
    InterfaceData::SetTexts(UiBuild::Find<engine::Text>(icon->transform(), "Text"),
                            RewardText(static_cast<int>(reward.PowerUpTypes), reward.Count));
  }
  return true;
}

void TournamentReward::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1000};
  layout.header = "Congratulations!";
  // Without a close button, the player leaves through Claim and its handler.
  layout.closeButton = false;
  MenuPopupTemplate::Register<TournamentReward>(layout, [](engine::Transform& panel) {
    engine::GameObject* rewards = UiBuild::Node(panel, "Rewards", {0, 60}, {800, 260});
    for (int i = 0; i < kGiftSlots; ++i) {
      engine::GameObject* slot = UiBuild::Node(rewards->transform(), std::to_string(i),
                                               {-260.0f + 260.0f * static_cast<float>(i), 0}, {240, 240});
      UiBuild::Icon(slot->transform(), "Icon", "Star", {0, 30}, {150, 150});
      UiBuild::Label(slot->transform(), "Text", "", 44, {0, -90}, {240, 60}, Color::FromBytes(40, 40, 60));
      slot->SetActive(false);
    }
    UiBuild::TextButton(panel, "ContinueBtn", "Claim", {0, -320}, {520, 150}, Color::FromBytes(46, 139, 87));
  });
}

// ---- rules

void InfoRules::Init() {
  Popups::Popup::Init();
  if (!titleText) titleText = UiBuild::Find<engine::Text>(transform(), "Panel/Header");
  if (!descriptionText) descriptionText = UiBuild::Find<engine::Text>(transform(), "Panel/Rules");
  if (!extraFadeImage) extraFadeImage = UiBuild::Find<engine::Image>(transform(), "Fade");
}

void InfoRules::Start() {
  // With no answer kept yet, the title stays as the layout's header.
  if (TournamentManager::tournamentData)
    InterfaceData::SetTexts(titleText.get(), TournamentManager::tournamentData->data.tournament.tournamentName);
}

void InfoRules::AfterShowAnimation() {
  Popups::Popup::AfterShowAnimation();
  if (extraFadeImage) Own(engine::Tweens::DOFade(*extraFadeImage, 0.5f, 0.2f).SetUpdate(true));
}

// Despite the name, this fades the image out: its alpha goes to 0, undoing the 0.5 set after the
// show animation.
void InfoRules::FadeInImage() {
  if (extraFadeImage) Own(engine::Tweens::DOFade(*extraFadeImage, 0.0f, 0.4f));
}

void InfoRules::ClosePopup() { Close(); }

void InfoRules::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1100};
  layout.header = "STAR RUSH";
  MenuPopupTemplate::Register<InfoRules>(layout, [](engine::Transform& panel) {
    UiBuild::Label(panel, "Rules",
                   "Win levels to collect stars. Every star counts for the leaderboard. "
                   "When the tournament ends, the top three players win rewards.",
                   42, {0, 0}, {780, 600}, Color::FromBytes(40, 40, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI
