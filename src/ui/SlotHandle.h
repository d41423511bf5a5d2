#pragma once
// The level scene's coin and lives overlay, shown over the result popups: a coin slot and a lives
// slot with the count, the countdown and the plus / unlimited icons. Both slots start hidden.
#include "engine/core/Core.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SlotHandle : public engine::Component {
 public:
  static constexpr int kSortingOrder = 200;  // above the popups

  static SlotHandle* Instance() { return instance_.get(); }
  // Builds the overlay in the active scene (its own canvas); the existing one when there is one.
  static SlotHandle* Create();

  engine::Ref<engine::GameObject> CoinContent;
  engine::Ref<engine::Text> CoinText;
  engine::Ref<engine::GameObject> LivesContent;
  engine::Ref<engine::Text> LivesCountText, LivesTimerText;
  engine::Ref<engine::GameObject> LifePlusIcon, LifeInfiniteIcon;
  engine::Ref<engine::Button> LifeBtn;

  engine::Text* AddCoin();
  void RemoveCoin();
  void AddLives();
  void RemoveLives();
  // Writes the saved lives count (not the argument).
  void LiveUpdate(int count);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<SlotHandle> instance_;
};
