/*
 * Keeps the level's score and shows banners for special shots. Shot handlers raise counters in
 * playerProgression and queue a banner; the points reach PlayerScore when PerformScoreCalculations
 * next multiplies the counters, adds the streak and circle parts and passes the sum to the
 * PlayingScore bar. SavePlayerScore and LoadPlayerScore work as a stack of snapshots. Banners run
 * as separate routines that share animationQueue for what to show and PositionIndex for the free
 * places on screen.
 */
#include "src/levelgame/flow/ScoreManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ShotHooks.h"

namespace {

using engine::Vector3;

ScoreManager::BannerAnimation PopBanner(const char* name) {
  engine::AnimationClip clip(name, 1.2f);
  clip.Scale(0, Vector3{0, 0, 0})
      .Scale(0.2f, Vector3{1.1f, 1.1f, 1}, engine::Ease::OutBack)
      .Scale(0.3f, Vector3{1, 1, 1})
      .Scale(1.0f, Vector3{1, 1, 1})
      .Scale(1.2f, Vector3{0, 0, 0}, engine::Ease::InBack);
  return {clip};
}

// Any banner with text shows the animation's name.
engine::GameObject* PlainBanner(engine::Transform* parent) {
  engine::GameObject* go = engine::CreateUiObject("ShotBanner", parent);
  // BannerRoutine looks for this Text and writes the clip's name into it.
  auto* label = go->AddComponent<engine::Text>();
  label->fontSize = 64;
  label->alignment = engine::TextAnchor::MiddleCenter;
  static_cast<engine::RectTransform&>(go->transform()).SetSizeDelta({800, 140});
  return go;
}

}  // namespace

void ScoreManager::Awake() {
  // The first manager keeps the slot; a later one does not replace it.
  if (!instance_) instance_ = this;
  // Defaults for an empty list. The order is fixed by the indices 0 to 3 that the shot handlers
  // pass to TriggerAnimation.
  if (ShotAnimation.empty())
    ShotAnimation = {PopBanner("Combo Shot"), PopBanner("Multi Shot"), PopBanner("Cushion Shot"),
                     PopBanner("Long Shot")};
  // Streak 2 lands at index 0 and streak 8 at index 6, matching the n - 2 used by
  // CalculateStreakScore.
  if (StrikeAnimation.empty())
    for (int n = 2; n <= 8; ++n) StrikeAnimation.push_back(PopBanner(("Streak x" + std::to_string(n)).c_str()));
}

void ScoreManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

// Fills in the totals from counters and multipliers. TotalStreakScore is not computed here but
// added as it stands, because CalculateStreakScore builds it up over time. With 3 pocket points at
// 100, 2 moves left at 50 and a streak total of 30, the result is 300 + 100 + 30 = 430.
int ScoreManager::ComputeScore(const ScoreProgression& c, const ScoreMultipliers& m, FinalScoreDetails& d) {
  d.TotalPocketScore = c.PocketPoints * m.PocketPointsMultiplier;
  d.TotalRemainingMovesScore = c.RemainingMoves * m.RemainingMovesMultiplier;
  d.TotalComboShotScore = c.ComboShotPoints * m.ComboShotPointsMultiplier;
  d.TotalMultiShotScore = c.MultiShotPoints * m.MultiShotMultiplier;
  d.TotalCushionShotScore = c.CushionShotPoints * m.CushionShotMultiplier;
  d.TotalLongShotScore = c.LongShotPoints * m.LongShotMultiplier;
  return d.TotalPocketScore + d.TotalRemainingMovesScore + d.TotalComboShotScore + d.TotalMultiShotScore +
         d.TotalCushionShotScore + d.TotalLongShotScore + d.TotalStreakScore;
}

// Both arguments replace the stored counters, so callers pass running totals and not increases.
void ScoreManager::CalculateFinalScore(int pocketPoints, int remainingMoves) {
  playerProgression.PocketPoints = pocketPoints;
  playerProgression.RemainingMoves = remainingMoves;
  PerformScoreCalculations();
  UpdateUI();
}

void ScoreManager::PerformScoreCalculations() {
  PlayerScore = ComputeScore(playerProgression, playerScoreMultipliers, playerFinalScoreDetails) + CircleScore;
  if (PlayingScore* bar = PlayingScore::Instance()) bar->SetProgressBar(PlayerScore);
}

// Gives a quarter of the pocket multiplier per rank, with ranks outside 0 to 4 clamped: at a
// multiplier of 100, rank 3 gives 75. A new rank replaces the earlier score. CircleScore lies
// outside the snapshots, so LoadPlayerScore leaves it as it is.
void ScoreManager::SetCircleScore(int rank) {
  constexpr int kRanks = 4;
  rank = std::clamp(rank, 0, kRanks);
  CircleScore = playerScoreMultipliers.PocketPointsMultiplier * rank / kRanks;
  PerformScoreCalculations();
}

void ScoreManager::UpdateUI() {
  engine::Text* ui = PlayerScoreUi.get();
  if (!ui) return;
  const auto& c = playerProgression;
  const auto& d = playerFinalScoreDetails;
  auto line = [](const char* a, int x, const char* b, int y) {
    return std::string(a) + std::to_string(x) + " & " + b + std::to_string(y) + "\n\n";
  };
  std::string text;
  text += line("PocketPoints: ", c.PocketPoints, "TotalPocketScore: ", d.TotalPocketScore);
  text += line("RemainingMoves: ", c.RemainingMoves, "TotalRemainingMovesScore: ", d.TotalRemainingMovesScore);
  text += line("ComboShotPoints: ", c.ComboShotPoints, "TotalComboShotScore: ", d.TotalComboShotScore);
  text += line("MultiShotPoints: ", c.MultiShotPoints, "TotalMultiShotScore: ", d.TotalMultiShotScore);
  text += line("CushionShotPoints: ", c.CushionShotPoints, "TotalCushionShotScore: ", d.TotalCushionShotScore);
  text += line("LongShotPoints: ", c.LongShotPoints, "TotalLongShotScore: ", d.TotalLongShotScore);
  text += "TotalStreakScore: " + std::to_string(d.TotalStreakScore) + "\n\n";
  text += "Player score : " + std::to_string(PlayerScore) + " ";
  ui->SetText(std::move(text));
}

void ScoreManager::LogShot(const char* kind, int count) {
  LogData::Log(std::string("Shot Detected: ") + kind + " | Updated Points: " + std::to_string(count));
}

void ScoreManager::HandleComboShot() {
  // The counter is raised first, so the log shows the new value. The score itself changes at the
  // next PerformScoreCalculations.
  LogShot("Combo Shot", ++playerProgression.ComboShotPoints);
  TriggerAnimation(0, ShotAnimation);
}

void ScoreManager::HandleMultiShot() {
  isMultiShot = true;
  LogShot("Multi Shot", ++playerProgression.MultiShotPoints);
  TriggerAnimation(1, ShotAnimation);
}

void ScoreManager::HandleCushionShot() {
  LogShot("Cushion Shot", ++playerProgression.CushionShotPoints);
  TriggerAnimation(2, ShotAnimation);
}

void ScoreManager::HandleLongShot() {
  LogShot("Long Shot", ++playerProgression.LongShotPoints);
  TriggerAnimation(3, ShotAnimation);
}

// A streak of n is worth n(n-1)/2 times the base multiplier, and each call adds just the step from
// n - 1 to n. With a base of 10, streak 2 adds 10, streak 3 adds 30 - 10 = 20 and streak 4 adds 60
// - 30 = 30, 60 in all. This relies on one call per streak step, in order.
void ScoreManager::CalculateStreakScore(int n) {
  if (n < 2) {
    LogData::LogWarning("Strike status: Invalid streak count.");
    return;
  }
  const int m = playerScoreMultipliers.BaseStreakMultiplier;
  const int current = n * (n - 1) / 2 * m;
  const int previous = (n - 1) * (n - 2) / 2 * m;
  playerFinalScoreDetails.TotalStreakScore += current - previous;
  TriggerAnimation(n - 2, StrikeAnimation);
  LogData::Log("Strike status: Current Streak Score: " + std::to_string(current) + ", " +
                    "Previous Streak Score: " + std::to_string(previous) + ", " +
                    "Total Streak Score: " + std::to_string(playerFinalScoreDetails.TotalStreakScore));
}

// Both lists grow together here and shrink together in LoadPlayerScore, so their last entries
// belong to the same moment.
void ScoreManager::SavePlayerScore() {
  lastProgression.push_back(playerProgression.Copy());
  lastFinalScoreDetails.push_back(playerFinalScoreDetails.Copy());
  LogData::Log("Player progression has been saved.");
}

void ScoreManager::LoadPlayerScore() {
  if (!lastProgression.empty() && !lastFinalScoreDetails.empty()) {
    playerProgression = lastProgression.back();
    playerFinalScoreDetails = lastFinalScoreDetails.back();
    lastProgression.pop_back();
    lastFinalScoreDetails.pop_back();
    LogData::Log("Player progression has been loaded.");
  } else {
    LogData::LogWarning("No saved player score to load.");
  }
  // Recalculates from the restored counters, so the bar can also move down and lose stars.
  PerformScoreCalculations();
}

void ScoreManager::TriggerAnimation(int dataIndex, const std::vector<BannerAnimation>& list) {
  // Queued before the routine starts, so the queue size that sets the delay includes this banner:
  // with one queued the wait is one kBannerStagger, with two it is twice that.
  animationQueue.push_back(dataIndex);
  StartCoroutine(BannerRoutine(list));
}

// The list is taken by value because the routine outlives the call that started it, and data
// points into this copy across the waits.
engine::Routine ScoreManager::BannerRoutine(std::vector<BannerAnimation> list) {
  co_await engine::WaitRealSeconds{kBannerStagger * static_cast<float>(animationQueue.size())};
  while (PositionIndex.empty()) co_await engine::NextFrame{};
  // The queue may have been emptied during the waits. From this check to the pop nothing suspends,
  // so the entry cannot vanish in between.
  if (animationQueue.empty()) co_return;
  const int index = animationQueue.front();
  animationQueue.pop_front();
  const int slot = PositionIndex.front();
  PositionIndex.erase(PositionIndex.begin());

  engine::Transform* parent = ShotPlacement ? ShotPlacement.get() : nullptr;
  LogData::Log("ShotPlacement  Trigger: " + std::to_string(parent ? parent->childCount() : 0));
  engine::GameObject* banner = ShotAnimator ? ShotAnimator(parent) : PlainBanner(parent);
  // Once a slot is taken, the exits below must hand it back, or later banners would run out of
  // places and keep waiting. Sorting makes the lowest free slot the next one used.
  auto returnSlot = [this, slot] {
    PositionIndex.push_back(slot);
    std::sort(PositionIndex.begin(), PositionIndex.end());
  };
  if (!banner) {
    returnSlot();
    co_return;
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&banner->transform()))
    rect->SetAnchoredPosition({0, static_cast<float>(slot) * kBannerSpacing});
  banner->transform().SetLocalScale(Vector3{kBannerScale, kBannerScale, kBannerScale});

  // A streak longer than the banner list shows the list's last banner.
  const BannerAnimation* data = nullptr;
  // With the seven default streak banners, a streak of 12 asks for index 10 and gets index 6.
  if (!list.empty()) data = &list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
  auto* player = banner->GetOrAddComponent<engine::SkeletonAnimation>();
  if (auto* label = banner->GetComponent<engine::Text>(); label && data && !data->empty())
    label->SetText(data->front().name);
  if (LevelFlowHooks::PlayOneShot)
    LevelFlowHooks::PlayOneShot("Shot perform");
  else
    ShotHooks::Play("Shot perform");

  engine::Ref<engine::GameObject> ref(banner);
  // Starts true, so a banner with no clip, or whose clip does not start, is removed at once
  // instead of being waited for without end. The callback shares ownership, so the flag stays
  // valid if the routine ends first.
  auto done = std::make_shared<bool>(true);
  if (data && !data->empty()) {
    player->AddAnimation(data->front());
    player->SetUnscaledTime(true);
    *done = !player->SetAnimation(0, data->front().name, false, [done] { *done = true; });
  }
  while (!*done && ref) co_await engine::NextFrame{};
  // Returned even if the banner was destroyed from elsewhere during the wait.
  returnSlot();
  if (ref) engine::Destroy(ref.get());
}

// In builds with FENNICK_DEV, releasing B or N previews shot or streak banners. Both keys advance
// the same index, and the remainder wraps it to the list's length.
void ScoreManager::Update() {
#ifdef FENNICK_DEV
  if (engine::Input::GetKeyUp(engine::Key::B) && !ShotAnimation.empty())
    TriggerAnimation(TestAnimationIndex++ % static_cast<int>(ShotAnimation.size()), ShotAnimation);
  if (engine::Input::GetKeyUp(engine::Key::N) && !StrikeAnimation.empty())
    TriggerAnimation(TestAnimationIndex++ % static_cast<int>(StrikeAnimation.size()), StrikeAnimation);
#endif
}
