#pragma once
// One level on the map: its number, the point the avatar stands on, the number label, star
// pictures and base picture, and the locked look. A tap opens the level start popup (for the
// current level whatever the pin).
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::Map {

class LevelPin : public engine::Component {
 public:
  int number = 1;
  engine::Ref<engine::Transform> avatarPivot;
  engine::Ref<engine::Text> numberLabel;
  std::vector<engine::Ref<engine::Image>> Stars;
  engine::Ref<engine::Image> LevelBase;
  bool isLocked = false;

  // The pin's tap: a locked pin asks for the current level, an open one for its own number.
  void MouseDown();
  void Lock();
  void UnLock();
  // Shows the stars a best score earns on this pin's level (earned stars full, the rest outlined).
  void SetScore(int score);
  // Stars a score earns on level `number` (1-based) by the level's thresholds; 0 for an unknown level.
  static int StarsFor(int number, int score);
  // The layout's numbering: number = position among its siblings + 1, object "Level_<n>", label n.
  void Renumber();
};

}  // namespace Tobrel::Scripts::Map
