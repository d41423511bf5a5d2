/*
 * Builds a popup's object tree from a layout and keeps the names of the registered classes. The
 * factory made by Register runs Build first, then adds the popup component, then runs the finish
 * step, so the component's set-up finds the panel, the close button and the animator in place.
 * Object and event names are the contract with Popup, whose lookups and RegisterEvent calls use
 * the same strings. Validate builds the listed templates for inspection and then throws them away.
 */
#include "src/ui/PopupTemplate.h"

#include <memory>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/StaticData.h"
#include "src/ui/Loading.h"
#include "src/ui/LoadingAd.h"
#include "src/ui/MessagePopup.h"

namespace Tobrel::Scripts::CommonUI::PopupTemplate {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Created on first use, so Remember works however early a registration runs. The set drops
// repeated names and gives Registered() a sorted list.
std::set<std::string>& Names() {
  static std::set<std::string> names;
  return names;
}

const engine::Sprite* SpriteNamed(std::string_view name) {
  auto& sprites = engine::RenderSystem::Get().sprites();
  return sprites.Has(name) ? sprites.Get(name) : nullptr;
}

// With the anchors on opposite corners the size delta is added to the parent's size, so zero makes
// both equal: under a 1080 by 1920 parent the rect is 1080 by 1920.
void Stretch(RectTransform& r) {
  r.SetAnchorMin({0, 0});
  r.SetAnchorMax({1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({0, 0});
  r.SetSizeDelta({0, 0});
}

engine::Text* AddText(GameObject& parent, std::string name, std::string text, float size, Vector2 at, Vector2 box) {
  GameObject* go = engine::CreateUiObject(std::move(name), &parent.transform());
  auto* rect = engine::AsRect(go->transform());
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(box);
  auto* label = go->AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = engine::Color::black();
  // Text lies over images and buttons; as a raycast target it would take their taps.
  label->raycastTarget = false;
  return label;
}

std::shared_ptr<const engine::AnimationClip> ShowClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimationClip>("popup_show", kShowDuration);
    c->Scale(0, {0.7f, 0.7f, 1}, engine::Ease::OutBack, "Panel")
        .Scale(kShowDuration, {1, 1, 1}, engine::Ease::Linear, "Panel");
    // AfterShowAnimation, at 0.25 s, is what clears IsPopupProcessing, so the show clip must keep
    // that event at its end.
    c->Event(0, "ShowAnimationSound").Event(kShowDuration, "AfterShowAnimation");
    return c;
  }();
  return clip;
}

// Both clips carry the name popup_hide, so Close plays either alike; the end event picks the
// delay. Counted from the start of the hide, the object lasts 0.2 + 1.0 = 1.2 s normally and 0.2 +
// 0.1 = 0.3 s with staticHide.
std::shared_ptr<const engine::AnimationClip> HideClip(bool staticHide) {
  auto make = [](bool isStatic) {
    auto c = std::make_shared<engine::AnimationClip>("popup_hide", kHideDuration);
    c->Scale(0, {1, 1, 1}, engine::Ease::InBack, "Panel")
        .Scale(kHideDuration, {0, 0, 1}, engine::Ease::Linear, "Panel");
    c->Event(0, "CloseAnimationSound")
        .Event(kHideDuration, isStatic ? "AfterHideStaticAnimation" : "AfterHideAnimation");
    return c;
  };
  static auto normal = make(false);
  static auto still = make(true);
  return staticHide ? still : normal;
}

}  // namespace

GameObject* Build(std::string_view className, engine::Transform* parent, const PopupLayout& layout) {
  GameObject* root = engine::CreateUiObject(std::string(className), parent);
  Stretch(*engine::AsRect(root->transform()));
  root->AddComponent<engine::CanvasGroup>();
  // Invisible but still hit by taps, so they stop here until FinishClose turns off the group's
  // blocksRaycasts.
  if (layout.blocksScene) {
    auto* blocker = root->AddComponent<engine::Image>();
    blocker->color = engine::Color::clear();
  }

  GameObject* panel = engine::CreateUiObject("Panel", &root->transform());
  auto* panelRect = engine::AsRect(panel->transform());
  if (layout.fullScreenPanel) {
    Stretch(*panelRect);
  } else {
    panelRect->SetSizeDelta(layout.panelSize);
  }
  auto* image = panel->AddComponent<engine::Image>();
  image->sprite = layout.fullScreenPanel ? nullptr : SpriteNamed("Panel");
  image->type = engine::Image::Type::Sliced;
  image->color = layout.panelColor;

  // The default 900 by 1000 panel gives top 500, so the header sits at y 410 and the texts are 820
  // wide. Full screen uses top 200, which puts the header at 110, and width 900.
  float top = layout.fullScreenPanel ? 200 : layout.panelSize.y / 2;
  float width = layout.fullScreenPanel ? 900 : layout.panelSize.x - 80;
  // Empty text makes no object, so a lookup of Panel/Header or Panel/Body can come back null.
  if (!layout.header.empty()) AddText(*panel, "Header", layout.header, 64, {0, top - 90}, {width, 110});
  if (!layout.body.empty()) AddText(*panel, "Body", layout.body, 44, {0, 0}, {width, 400});
  if (layout.closeButton) {
    GameObject* close = engine::CreateUiObject("CloseBtn", &panel->transform());
    auto* rect = engine::AsRect(close->transform());
    // Pinned to the panel's top right corner, so the offset holds for any panel size.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({-60, -60});
    rect->SetSizeDelta({130, 130});
    auto* icon = close->AddComponent<engine::Image>();
    icon->sprite = SpriteNamed("Cross");
    // The cross is drawn white: tinted so it shows on the light panels.
    icon->color = engine::Color::FromBytes(196, 52, 52);
    close->AddComponent<engine::Button>();
  }

  // Without an animator Close finds no hide state and finishes within the same call.
  if (layout.animated) {
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddClip(ShowClip());
    animator->AddClip(HideClip(layout.staticHide));
  }
  return root;
}

void Remember(std::string_view className) { Names().insert(std::string(className)); }

std::vector<std::string> Registered() { return {Names().begin(), Names().end()}; }

std::vector<std::string> Validate(const std::vector<std::string>& classNames) {
  std::vector<std::string> problems;
  auto report = [&problems](std::string line) {
    engine::Log::Error("[MenuManager] " + line);
    problems.push_back(std::move(line));
  };
  // Built under a switched-off holder, so nothing of the template runs.
  GameObject* holder = GameObject::Create("PopupTemplateCheck");
  holder->SetActive(false);
  for (const std::string& name : classNames) {
    std::string path = std::string("Popups/") + name;
    if (!engine::Resources::Exists(path)) {
      report("Popup template missing: " + path);
      continue;
    }
    GameObject* go = engine::Resources::Instantiate(path, &holder->transform());
    Popups::Popup* popup = go ? go->GetComponent<Popups::Popup>() : nullptr;
    if (!popup) {
      report("Popup template without a popup: " + path);
    } else {
      auto* animator = go->GetComponent<engine::Animator>();
      if (!animator || !animator->HasState("popup_show") || !animator->HasState("popup_hide"))
        report("Popup template without popup_show/popup_hide (it shows and hides at once): " + path);
    }
  }
  // The instances hang under the holder and go with it before the result is returned.
  engine::Engine::Current().DestroyImmediate(holder);
  return problems;
}

void RegisterFrameworkPopups() {
  PopupLayout loading;
  loading.fullScreenPanel = true;
  loading.panelColor = {0.09f, 0.11f, 0.16f, 1};
  loading.body = "Loading...";
  loading.closeButton = false;
  loading.staticHide = true;
  // The finish step turns the body white because AddText makes black labels, which would be hard
  // to read on this dark panel.
  Register<Popups::Loading>(loading, [](Popups::Loading& p) {
    p.IsBackBtnEnabled = false;
    p.fade = false;
    if (engine::Transform* body = p.transform().Find("Panel/Body"))
      if (auto* text = body->gameObject().GetComponent<engine::Text>()) text->color = engine::Color::white();
  });

  PopupLayout loadingAd;
  loadingAd.panelSize = {700, 400};
  loadingAd.body = "Please wait...";
  loadingAd.closeButton = false;
  loadingAd.staticHide = true;
  Register<Popups::LoadingAd>(loadingAd, [](Popups::LoadingAd& p) { p.IsBackBtnEnabled = false; });

  PopupLayout message;
  message.panelSize = {900, 700};
  message.header = StaticData::MessageHeaderText;
  // A single space is not empty, so Build still creates the Body label.
  message.body = " ";
  Register<Popups::MessagePopup>(message, [](Popups::MessagePopup& p) {
    if (engine::Transform* header = p.transform().Find("Panel/Header"))
      p.HeaderTxt = header->gameObject().GetComponent<engine::Text>();
  });
}

}  // namespace Tobrel::Scripts::CommonUI::PopupTemplate
