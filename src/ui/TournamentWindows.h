#pragma once
// The star tournament's windows: the leaderboard `Tournament` with its rows, the reward claim
// `TournamentReward` and the rules `InfoRules`. They show what TournamentManager fetched and
// send the acknowledgement that ends a finished tournament.
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "src/backend/TournamentData.h"
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI {

struct TournamentPlayerDetail {
  std::string name;
  int rank = 0;
  double score = 0;
  bool medal = false;  // ranks 1 to 3 show a medal and a gift
};

// One leaderboard row.
class Tournament_Player : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroundImage, rankImage, giftIcon;
  engine::Ref<engine::GameObject> giftToolTip;
  engine::Ref<engine::Text> userName, userRank, userScore;
  std::vector<engine::Ref<engine::GameObject>> totalGiftElements;

  void SetPlayerData(const TournamentPlayerDetail& detail, bool IsPlayer);
  void SetGiftData(int rank);
  void GiftButton();

  // A row under `parent` at `y`, named `name`.
  static Tournament_Player* Build(engine::Transform& parent, const std::string& name, float y);
};

// Keeps the pinned own row on screen while the own row is scrolled out of the viewport.
class ScrollViewVisibility : public engine::Component {
 public:
  static inline engine::Ref<engine::Transform> targetObject;  // the own row among the rows
  engine::Ref<Tournament_Player> showObject;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::ScrollRect> scrollRect;
  float offset = 100;

  struct Placement {
    bool pinnedShown = false;
    bool moved = false;
    float y = 0;  // the pinned row's anchored height when moved
  };
  // Own row at height y in the viewport (height H), rows of height h, margin e.
  static Placement Place(float y, float H, float h, float e);
  // Height where the rank-up slide leaves the pinned row: 236 for rank 1, 118 for rank 2, else 0.
  static float SlideEnd(int rank);
  void CheckObjectVisibility();
  // After the window's show animation: the rank-up slide when the rank went up.
  void CheckPlayerPosition();
  void RankUpAnimation();
  void ReachTarget(float endPos, float timeDuration);

  void Awake() override;

 private:
  engine::Routine BringChildIntoViewSlide();
};

class Tournament : public Popups::Popup {
 public:
  static constexpr const char* ClassName = "Tournament";
  static inline engine::Event<const TournamentData&> TournamentDataSetup;

  engine::Tween timerTweener;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Button> continueButton, infoButton;
  engine::Ref<engine::Text> tournamentName, tournamentTime, tournamentCompleteMessage;
  engine::Ref<Tournament_Player> showObject;  // the pinned own row
  engine::Ref<ScrollViewVisibility> scrollView;
  int StoreUserRank = 0;

  void GetTournamentData(const TournamentData& data);
  void TournamentReset();
  void RewardPopupOpen();
  void InfoBtnClick();
  // Rows shown now (the pinned row not counted).
  int RowCount() const;

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void AfterShowAnimation() override;
  static void RegisterTemplate();

 private:
  void TouramentEnd(const TournamentData& data);
  static void ShowAgain();
  static void OnAcknowledged(int rank, const std::string& id, bool ok);
  std::string tournamentId_;
};

class TournamentReward : public Popups::Popup {
 public:
  static constexpr const char* ClassName = "TournamentReward";
  engine::Ref<engine::Button> ContinueBtn;
  std::vector<engine::Ref<engine::GameObject>> RewardIcon;

  // Queues and saves the rank's rewards; the claim applies them. False (nothing queued) when the
  // remote list has no rewards for the rank.
  bool SetData(int RankReward);

  void Init() override;
  static void RegisterTemplate();
};

class InfoRules : public Popups::Popup {
 public:
  static constexpr const char* ClassName = "InfoRules";
  engine::Ref<engine::Text> titleText, descriptionText;
  engine::Ref<engine::Image> extraFadeImage;

  void FadeInImage();
  void ClosePopup();
  void Start() override;
  void Init() override;
  void AfterShowAnimation() override;
  static void RegisterTemplate();
};

// "x3", or for a Life reward its seconds in the short form ("1h", "30m", "45s").
std::string RewardText(int kind, int count);

}  // namespace Tobrel::Scripts::CommonUI
