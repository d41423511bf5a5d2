#pragma once
// The map: pins up to the current level are open, the rest locked; a marker sits on the current
// pin, the avatar hops there from the previous pin (1 s), and the scroll view is told where the
// current pin is. Tapping any pin opens the level start popup for the current level; past the
// last level a tap opens the all-levels-done popup. Everything follows from the current level
// index, clamped to 1 .. levels + 1, each time the map loads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
struct Sprite;
}

namespace Tobrel::Scripts::Map {

class LevelPin;

class MapManager : public SingletonBehaviour<MapManager> {
 public:
  static constexpr float kAvatarHop = 1.0f;  // seconds (real time)
  static constexpr const char* kOpenLevelKey = "OpenLevel";

  engine::Ref<engine::Transform> avatar;
  std::vector<engine::Ref<LevelPin>> openedLevels;
  std::function<void(int)> OnAvatarComplete;
  engine::Resources::Factory circlePrefab;
  engine::Ref<engine::Transform> levelsGrid;
  // Index 0: the locked look, 1: the open look.
  std::vector<const engine::Sprite*> LevelBaseSprite, StarSprite;
  std::vector<engine::Color> LevelBaseColor;
  std::vector<std::string> Level_No_Txt_Mat;

  // The current pin's position (x, y), raised once when the map starts.
  static inline engine::Event<engine::Vector2> OnLastLevelPosition;

  void OpenLevel(int number);
  // Moves the avatar's local position to the pin's avatar point over `duration` seconds (at once
  // for 0), then runs the action.
  void MoveAvatarToLevel(LevelPin* pin, float duration, std::function<void()> onComplete);
  void AvatarComplete(int number);

  // The marker made from circlePrefab at map start (empty before).
  engine::GameObject* Marker() const { return marker_.get(); }
  // The avatar has reached the current pin.
  bool AvatarArrived() const { return arrived_; }

  void Start() override;

 private:
  engine::Ref<engine::GameObject> marker_;
  bool arrived_ = false;
};

}  // namespace Tobrel::Scripts::Map
