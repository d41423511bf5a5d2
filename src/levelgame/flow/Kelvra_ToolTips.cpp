/*
 * Builds one tooltip panel in code and reuses it for each tip. SetToolTip activates the panel,
 * restarts its opening animation, moves a highlight ring over a point of the table and fills in
 * the texts; CloseToolTips, also bound to the OK button, only deactivates it. The shown_ flag
 * settles the order between the first SetToolTip and Start, which otherwise hides the panel.
 */
#include "src/levelgame/flow/Kelvra_ToolTips.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/ui/UiBuild.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kCanvasOrder = 30;  // above the level's interface and its tutorial screens
constexpr Vector2 kRingSize{260, 260};

// Prefers the level's own camera, since the ring is placed from table positions; the result can
// still be null, which SetToolTip checks.
engine::Camera* TableCamera() {
  auto* game = Kelvra_GameHandler::Instance();
  return game && game->main_camera ? game->main_camera.get() : engine::Camera::main();
}

}  // namespace

Kelvra_ToolTips* Kelvra_ToolTips::Build() {
  engine::Canvas* canvas = engine::CreateCanvas("ToolTipsCanvas", kCanvasOrder);
  engine::GameObject* panel = engine::CreateUiObject("ToolTips", &canvas->transform());
  UiBuild::Stretch(UiBuild::Rect(panel));
  auto* tips = panel->AddComponent<Kelvra_ToolTips>();

  // The mask dims the table around the ring; it takes the touches while it is up.
  engine::GameObject* mask = engine::CreateUiObject("Mask", &panel->transform());
  UiBuild::Stretch(UiBuild::Rect(mask));
  mask->AddComponent<engine::Image>()->color = {0, 0, 0, 0.55f};
  // Must stay a direct child of the mask: SetToolTip finds the mask as the ring's parent and
  // positions the ring in the mask's rectangle.
  engine::GameObject* ring = UiBuild::Node(mask->transform(), "MaskArea", {0, 0}, kRingSize);
  engine::Image* ringImage = UiBuild::Icon(ring->transform(), "Ring", "Ring", {0, 0}, kRingSize, {1, 0.85f, 0.3f, 1});
  // Touches on the ring go on to the mask behind it instead of stopping at the image.
  if (ringImage) ringImage->raycastTarget = false;
  ring->SetActive(false);
  tips->MaskArea = ring;

  engine::GameObject* box = UiBuild::Node(panel->transform(), "Box", {0, -420}, {900, 420});
  auto* back = box->AddComponent<engine::Image>();
  back->color = {0.12f, 0.15f, 0.24f, 0.96f};
  tips->Icon = UiBuild::Icon(box->transform(), "Icon", "Pocket", {-330, 60}, {150, 150});
  tips->HeaderText = UiBuild::Label(box->transform(), "HeaderText", "", 60, {90, 120}, {660, 90});
  tips->NotesText = UiBuild::Label(box->transform(), "NotesText", "", 40, {90, 10}, {660, 150});
  engine::Button* close =
      UiBuild::TextButton(box->transform(), "CloseBtn", "OK", {0, -140}, {300, 110}, {0.2f, 0.6f, 0.3f, 1});
  close->onClick.AddListener(tips, [tips] { tips->CloseToolTips(); });

  auto* animator = panel->AddComponent<engine::Animator>();
  engine::AnimationClip open("ToolTipOpen", 0.25f);
  // The path "Box" has to match the name of the node created above, or the clip has nothing to
  // scale.
  open.Scale(0, {0.85f, 0.85f, 1}, engine::Ease::OutBack, "Box").Scale(0.25f, {1, 1, 1}, engine::Ease::Linear, "Box");
  animator->AddClip(std::move(open));
  animator->SetDefaultState("ToolTipOpen");
  // Unscaled, because the level runs at 3x: in game time the 0.25 s opening would be over in about
  // 0.083 real seconds.
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  tips->animators = animator;
  return tips;
}

void Kelvra_ToolTips::Start() {
  if (auto* table = Kelvra_TableHandler::Instance()) Pockets = table->Pots;
  // A tip may be requested before Start runs; without the flag Start would hide it straight away.
  if (!shown_) gameObject().SetActive(false);
}

void Kelvra_ToolTips::SetToolTip(const std::string& header, const std::string& notes, Vector3 pocketPosition,
                                 Vector3 offset, int /*pocketId*/, bool maskActive, const engine::Sprite* sprite) {
  // Shown again after a close, its opening from the start.
  shown_ = true;
  gameObject().SetActive(true);
  if (animators) {
    // Switching the animator off and on restarts the opening even if the panel was already
    // showing, when SetActive(true) changes nothing.
    animators->SetEnabled(false);
    animators->SetEnabled(true);
  }
  if (MaskArea) {
    MaskArea->SetActive(true);
    engine::Transform* mask = MaskArea->transform().parent();
    // With maskActive false the ring is hidden too, as a child of the inactive mask, and the table
    // is neither dimmed nor blocked.
    if (mask) mask->gameObject().SetActive(maskActive);
    Vector2 local;
    engine::Camera* camera = TableCamera();
    if (camera && mask) {
      Vector3 screen = camera->WorldToScreenPoint(pocketPosition + offset);
      auto& maskRect = static_cast<engine::RectTransform&>(*mask);
      // Second half of the conversion from world to screen to mask coordinates. If it fails, the
      // ring stays where the last tip left it.
      if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(maskRect, {screen.x, screen.y}, nullptr,
                                                                           local))
        UiBuild::Rect(MaskArea.get()).SetAnchoredPosition(local);
    }
  }
  if (HeaderText) HeaderText->text = header;
  if (NotesText) NotesText->text = notes;
  // A null sprite keeps the icon already there, either the "Pocket" icon from Build or that of an
  // earlier tip; the texts are replaced even by empty ones.
  if (Icon && sprite) Icon->sprite = sprite;
}

void Kelvra_ToolTips::CloseToolTips() {
  if (MaskArea) MaskArea->SetActive(false);
  gameObject().SetActive(false);
}
