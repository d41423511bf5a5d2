/*
 * Builds the launch screen in code and hands its widgets to a GameLaunchHandle, which drives them
 * afterwards. The services come first, then camera, canvas and widgets, and last the
 * LaunchTrigger, whose Start leads to the onboarding sequence through
 * GameLaunchHandle::Instance(). By that time the widget references have to be filled in. A final
 * warm-up pass moves one-time costs ahead of the first frame.
 */
#include "src/startup/LaunchScene.h"

#include "engine/crypto/Cipher.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "src/playerdata/UnbiasedTime.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/startup/GameServices.h"
#include "src/startup/LaunchTrigger.h"
#include "src/ui/UiBuild.h"

namespace {

using engine::Color;
using engine::GameObject;

// The slider sits on the bar object and drives the nested Fill rectangle. Both Fill Area and Fill
// are stretched, so the bar's size is set in one place, on the outer node.
engine::Slider* BuildBar(engine::Transform& parent) {
  GameObject* bar = UiBuild::Node(parent, "LoadingSlider", {0, -520}, {800, 60});
  auto* back = bar->AddComponent<engine::Image>();
  auto& sprites = engine::RenderSystem::Get().sprites();
  // The atlas is asked with Has first, so a missing Pill leaves a null sprite instead of a failed
  // lookup; the fill below shares whatever was found here.
  back->sprite = sprites.Has("Pill") ? sprites.Get("Pill") : nullptr;
  back->type = engine::Image::Type::Sliced;
  back->color = Color(0, 0, 0, 0.5f);
  GameObject* area = UiBuild::Node(bar->transform(), "Fill Area", {0, 0}, {0, 0});
  UiBuild::Stretch(UiBuild::Rect(area));
  GameObject* fill = UiBuild::Node(area->transform(), "Fill", {0, 0}, {0, 0});
  UiBuild::Stretch(UiBuild::Rect(fill));
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->sprite = back->sprite;
  fillImage->type = engine::Image::Type::Sliced;
  fillImage->color = Color::FromBytes(255, 200, 60);
  auto* slider = bar->AddComponent<engine::Slider>();
  // The bar only displays progress, so the player must not be able to drag it.
  slider->interactable = false;
  slider->fillRect = &UiBuild::Rect(fill);
  slider->SetMinValue(0);
  // The range matches the summed step weights: steps 0 to 3 give 0.1 + 0.05 + 0.05 + 0.2 = 0.4,
  // and step 6 brings the sum to 1, a full bar. Changing the weights' total means changing this
  // maximum.
  slider->SetMaxValue(1);
  // Starts empty without telling value listeners, since no progress has been made yet.
  slider->SetValueWithoutNotify(0);
  return slider;
}

}  // namespace

void LaunchScene::Build() {
  EnsureGameServices();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = Color::FromBytes(14, 40, 32);
  cam->transform().SetPosition({0, 0, -10});

  engine::Canvas* canvas = engine::CreateCanvas("LaunchCanvas");
  engine::Transform& root = canvas->transform();
  GameObject* bg = UiBuild::Node(root, "Background", {0, 0}, {0, 0});
  UiBuild::Stretch(UiBuild::Rect(bg));
  bg->AddComponent<engine::Image>()->color = Color::FromBytes(18, 70, 52);
  UiBuild::Icon(root, "Logo", "BallIcon8", {0, 470}, {260, 260});
  UiBuild::Label(root, "Title", "<b>Fennick</b>", 140, {0, 160}, {1000, 220});
  UiBuild::Label(root, "Subtitle", "trick-shot billiards", 52, {0, 20}, {1000, 90}, Color(1, 1, 1, 0.8f));

  GameObject* holder = GameObject::Create("GameLaunchHandle");
  auto* launch = holder->AddComponent<GameLaunchHandle>();
  launch->ProcessText = UiBuild::Label(root, "ProcessText", "", 46, {0, -420}, {1000, 120});
  launch->LoadingSlider = BuildBar(root);
  launch->Strings = {"Line up, aim true and clear the table!", "Every pocket counts. Ready for the next trick shot?",
                     "Welcome back! The table is waiting."};

  GameObject* controls = UiBuild::Node(root, "UserControlBtn", {0, -560}, {1000, 700});
  const Color green = Color::FromBytes(46, 139, 87);
  // Play shares its space with the two login buttons. Taking positions as centres, Play covers 60
  // to 240 in height, Sign in 175 to 325 and Guest -5 to 145, so Play must not be shown together
  // with either of them.
  launch->PlayBtn = UiBuild::TextButton(controls->transform(), "PlayBtn", "Play", {0, 150}, {600, 180}, green);
  launch->GoogleLoginBtn = UiBuild::TextButton(controls->transform(), "GoogleLoginBtn", "Sign in", {0, 250}, {600, 150},
                                               Color::FromBytes(52, 101, 164));
  launch->GuestLoginBtn =
      UiBuild::TextButton(controls->transform(), "GuestLoginBtn", "Guest", {0, 70}, {600, 150}, green);
  // Both login buttons start switched off on their own, so showing the group brings up Play alone
  // unless the login pair is enabled.
  launch->GoogleLoginBtn->gameObject().SetActive(false);
  launch->GuestLoginBtn->gameObject().SetActive(false);
  launch->UserAgreementText = UiBuild::Label(controls->transform(), "UserAgreementText", "By playing you agree to our",
                                             38, {0, -80}, {900, 70});
  launch->PrivacyBtn = UiBuild::TextButton(controls->transform(), "PrivacyBtn", "Privacy Policy", {-210, -170},
                                           {380, 90}, Color(0, 0, 0, 0.35f));
  launch->TermsBtn =
      UiBuild::TextButton(controls->transform(), "TermsBtn", "Terms", {210, -170}, {380, 90}, Color(0, 0, 0, 0.35f));
  // Hides the whole group while the steps run. The children keep their own active flags, which
  // take effect once the group is switched on.
  controls->SetActive(false);
  launch->UserControlBtn = controls;

  GameObject* settings = UiBuild::Node(root, "SettingBtn", {-90, -90}, {130, 130});
  auto& settingsRect = UiBuild::Rect(settings);
  // Both anchors sit at the top right corner, so the icon keeps its distance from that corner at
  // any canvas size. With a centred pivot, the offset of 90 and half the width, 65, leave a margin
  // of 25.
  settingsRect.SetAnchorMin({1, 1});
  settingsRect.SetAnchorMax({1, 1});
  auto* settingsImage = settings->AddComponent<engine::Image>();
  auto& sprites = engine::RenderSystem::Get().sprites();
  settingsImage->sprite = sprites.Has("Settings") ? sprites.Get("Settings") : nullptr;
  launch->SettingBtn = settings->AddComponent<engine::Button>();

  // The common-data clock lives with the launch scene: it stamps the power-up entries the start-up
  // builds (the first-run and reset defaults).
  GameObject::Create("UnbiasedTime")->AddComponent<Tobrel::Scripts::CommonData::UnbiasedTime>();
  GameObject::Create("LaunchTrigger")->AddComponent<LaunchTrigger>();
  PrepareFirstFrames();
}

// Belongs at the end of Build: only widgets already on the canvas are laid out and drawn here, and
// one added later would load its glyphs in a visible frame.
void LaunchScene::PrepareFirstFrames() {
  // The screen laid out and drawn once, not presented: the faces its texts use open and their
  // glyphs load here. The game builds this scene before its first frame.
  engine::UiSystem::Get().Layout();
  engine::RenderSystem& render = engine::RenderSystem::Get();
  // Layout has to come first so that the draw uses final rectangles; when the renderer is not
  // drawing, this part is skipped.
  if (render.drawing()) render.DrawFrame();
  // The cipher library's start, which the first saved file would pay in a launch step.
  engine::Cipher::Prepare();
  // The physics world's pools, which the first level would otherwise set up in its first frame.
  engine::Physics::world();
}
