#pragma once
// A tooltip over one pocket of the level's table: a ring over the pocket (under a dimming mask
// that can be left off), a header, notes and an icon, and a close button. Hidden until shown.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class Image;
struct Sprite;
class Text;
}  // namespace engine

class Kelvra_ToolTips : public engine::Component {
 public:
  engine::Ref<engine::Animator> animators;   // the panel's opening
  engine::Ref<engine::GameObject> MaskArea;  // the ring over the pocket, a child of the mask
  engine::Ref<engine::Text> HeaderText, NotesText;
  engine::Ref<engine::Image> Icon;
  std::vector<engine::Ref<engine::GameObject>> Pockets;  // the table's pockets, taken at scene start
  std::vector<engine::Vector3> Offsets;                  // not read

  // The panel on a canvas of its own, above the level's interface, hidden.
  static Kelvra_ToolTips* Build();

  // Shows the tooltip: the ring over `pocketPosition` + `offset` (world units), the mask shown or
  // hidden by `maskActive`, the texts, and `sprite` as the icon when one is given.
  void SetToolTip(const std::string& header, const std::string& notes, engine::Vector3 pocketPosition,
                  engine::Vector3 offset, int pocketId, bool maskActive, const engine::Sprite* sprite);
  // The close button: hides the ring and the panel.
  void CloseToolTips();

  void Start() override;

 private:
  bool shown_ = false;  // shown before its first frame: Start leaves it up
};
