/*
 * Gives a map pin its locked or open look and its stars, using the pictures, colours and materials
 * held by MapManager, and passes taps on to that manager. Lock and UnLock set isLocked before they
 * look the manager up, so the state is right even without one. A look missing from the manager's
 * lists leaves the pin's present one in place.
 */
#include "src/ui/map/LevelPin.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/map/MapManager.h"

namespace Tobrel::Scripts::Map {

namespace {
const engine::Sprite* Pick(const std::vector<const engine::Sprite*>& looks, size_t i) {
  return i < looks.size() ? looks[i] : nullptr;
}
}  // namespace

void LevelPin::MouseDown() {
  MapManager* map = MapManager::Instance();
  if (!map) return;
  map->OpenLevel(isLocked ? ServerDataExtension::CurrentLevelIndex() : number);
}

void LevelPin::Lock() {
  isLocked = true;
  MapManager* map = MapManager::Instance();
  if (!map) return;
  if (numberLabel && !map->Level_No_Txt_Mat.empty()) numberLabel->fontMaterial = map->Level_No_Txt_Mat[0];
  if (LevelBase) {
    if (const engine::Sprite* s = Pick(map->LevelBaseSprite, 0)) LevelBase->sprite = s;
    if (!map->LevelBaseColor.empty()) LevelBase->color = map->LevelBaseColor[0];
  }
  for (auto& star : Stars)
    if (star)
      if (const engine::Sprite* s = Pick(map->StarSprite, 0)) star->sprite = s;
}

// Does not touch the stars, which Lock sets to look 0; SetScore draws them for an open pin.
void LevelPin::UnLock() {
  isLocked = false;
  MapManager* map = MapManager::Instance();
  if (!map) return;
  if (numberLabel && map->Level_No_Txt_Mat.size() > 1) numberLabel->fontMaterial = map->Level_No_Txt_Mat[1];
  if (LevelBase) {
    if (const engine::Sprite* s = Pick(map->LevelBaseSprite, 1)) LevelBase->sprite = s;
    if (map->LevelBaseColor.size() > 1) LevelBase->color = map->LevelBaseColor[1];
  }
}

int LevelPin::StarsFor(int number, int score) {
  if (score <= 0) return 0;
  const auto& levels = LevelLibrary::Shared().Levels();
  // The range is checked before the list is indexed, and a null entry counts as unknown too. With
  // 50 levels, number 50 reads entry 49 and number 51 earns 0.
  if (number < 1 || static_cast<size_t>(number) > levels.size() || !levels[static_cast<size_t>(number) - 1]) return 0;
  const LevelHandle::LevelData& level = *levels[static_cast<size_t>(number) - 1];
  const int balls = level.StarBallCount();
  return PlayingScore::CountStars(score, ServerDataExtension::OneStarScore(balls),
                                  ServerDataExtension::TwoStarScore(balls, level.Moves),
                                  ServerDataExtension::ThreeStarScore(balls, level.Moves));
}

void LevelPin::SetScore(int score) {
  MapManager* map = MapManager::Instance();
  if (!map) return;
  const int stars = StarsFor(number, score);
  // For 2 stars, pictures 0 and 1 take look 1 and picture 2 takes look 0.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (Stars[i])
      if (const engine::Sprite* s = Pick(map->StarSprite, static_cast<int>(i) < stars ? 1 : 0)) Stars[i]->sprite = s;
}

void LevelPin::Renumber() {
  // Sibling indices start at 0, so the first child becomes level 1. A sibling that is not a pin
  // would shift the numbers of the pins after it.
  number = transform().GetSiblingIndex() + 1;
  gameObject().SetName("Level_" + std::to_string(number));
  InterfaceData::SetTexts(numberLabel.get(), number);
}

}  // namespace Tobrel::Scripts::Map
