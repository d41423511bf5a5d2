#pragma once
// The shared picture table (booster, gift, coin-stack and reward pictures, the settings switch
// pictures and the music, sound and vibration icons), held by one long-lived RewardHandler, and
// BoosterReward, the view of one reward.
#include <vector>

#include "engine/core/Core.h"
#include "src/playerdata/ServerDataExtension.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

struct BoosterSprites {
  std::vector<const engine::Sprite*> x128, x256, x512;  // one per booster kind
};

struct SpriteData {
  BoosterSprites BoostersSprite;
  const engine::Sprite* BoosterCounterBlank = nullptr;
  const engine::Sprite* BoosterCounterPlus = nullptr;
  std::vector<const engine::Sprite*> CoinStacks;
  std::vector<const engine::Sprite*> GiftBox;
  BoosterSprites GiftSprite;
  std::vector<const engine::Sprite*> RewardSprite;  // by reward kind (PowerUpType value)
  const engine::Sprite* EnableControlHandleSprite = nullptr;
  const engine::Sprite* DisableControlHandleSprite = nullptr;
  const engine::Sprite* EnableControlBGSprite = nullptr;
  const engine::Sprite* DisableControlBGSprite = nullptr;
  std::vector<const engine::Sprite*> MusicIcon, SoundIcon, VibrationIcon;  // 0 on, 1 off

  // The table made from the sprite catalogue.
  static SpriteData FromCatalogue();
};

struct GetSprite {
  // Reward picture `index` of the shared table; null when out of range.
  static const engine::Sprite* GetRewardSprite(int index);
};

namespace Tobrel::Scripts::CommonUI {

class RewardHandler : public engine::Component {
 public:
  static RewardHandler* Instance() { return instance_.get(); }
  // The first one lives across scene loads; a later one destroys itself.
  static RewardHandler* Create();

  ::SpriteData SpriteData;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<RewardHandler> instance_;
};

// One reward: its kind, picture and count (or unlimited period).
class BoosterReward : public engine::Component {
 public:
  int Index = 0;
  engine::Ref<engine::Image> RewardIconImg;
  engine::Ref<engine::Text> RewardCountTxt;

  void SetRewardData(const ServerDataExtension::PowerUpData* data);
};

}  // namespace Tobrel::Scripts::CommonUI
