#pragma once
// The star tournament on the map: the tournament button (caption, countdown, rank), the fetch
// through APIManager, the kept answer for the leaderboard window, rank-ups, the stars won since
// the last visit and the dashboard sequence's cue. One per map scene; its statics survive map
// reloads.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "src/backend/EventQueue.h"
#include "src/backend/TournamentData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI {

class TournamentManager : public engine::Component {
 public:
  static constexpr const char* PlayerRankKey = "PlayerRank";
  static constexpr int kMaxFlyingStars = 7;

  static TournamentManager* Instance();
  static inline std::optional<TournamentData> tournamentData;
  static inline engine::Event<std::function<void(bool)>> TournamentAPIRequest;
  static inline bool isRewardCollected = false;
  static inline bool isUserRankUp = false;
  static inline bool IsStaticEventEnded = false;
  // The event holder's flags (UserEventHandle), under the names the map code uses.
  static inline bool& IsTournamentActive = UserEventHandle::IsTournamentActive;
  static inline int& StarCollectCount = UserEventHandle::StarCollectCount;
  // The tournament whose reward was claimed last (one claim per tournament id; kept in settings).
  static constexpr const char* ClaimedTournamentKey = "TournamentClaimed";

  std::optional<TournamentData> tournamentTempData;
  std::optional<TournamentData> tournamentResultData;
  int currentSavedRank = 0;
  bool IsEventEnded = false;
  bool IsSyncing = false;
  bool IsEventFinished = false;
  bool IsTournamentNeedsToOpen = false;
  engine::Ref<engine::GameObject> TimeObject;
  engine::Ref<engine::Text> TournamentText;
  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Button> TournamentBtn;
  engine::Ref<engine::Transform> starsParent;
  engine::Ref<engine::Transform> starIcon;
  engine::Tween timerTweener;

  // Builds the button under `parent` with its manager.
  static TournamentManager* Build(engine::Transform& parent);
  // Fills the hooks of the dashboard, the level game and the player data.
  static void InstallHooks();
  // Statics back to a fresh run (tests).
  static void ResetStatics();

  static int PlayerRank();
  // Countdown text of `seconds` ("1h 2m", "2m 5s", "00m 45s", "Finished").
  static std::string TimeText(int seconds, const std::string& extra = "");
  // The own row of the last answer; an empty user when there is none.
  static User GetSelfPlayer();
  static std::string StoredUserId();

  void TournamentBtnClick(bool IsIgnoreProcess);
  void TournamentAPI(std::function<void(bool)> OnCompleteStatus);
  void TournamentResponse(bool isSuccess, const std::string& response);
  void UpdateTournmentTimeInBackground();
  void CheckTournamentInBackground();
  void CheckButtonTextStatus(bool status);
  void DisbleTournamentBtn();
  void OpenPopup();
  engine::Tween StartTimer(int totalTime, engine::Text* text, const std::string& timeExtraDes);
  void AnimateStars(int StarCount);
  void ClickSound();
  // Stars that have been made so far by AnimateStars (for the flying stars' count).
  int StarsFlown() const { return starsFlown_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  // Developer builds: the Tab key plays six flying stars.
  void Update() override;

 private:
  engine::Routine StarsRoutine(int count);
  void StartDashboard();
  void ShowNoInternet(std::function<void()> onShown, std::function<void()> onClosed);
  void SetCountdownShown(bool on);
  int starsFlown_ = 0;
  static inline engine::Ref<TournamentManager> instance_;
};

// Marks the tournament step of the dashboard sequence as over.
void TournamentStepOver();

}  // namespace Tobrel::Scripts::CommonUI
