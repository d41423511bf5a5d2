#pragma once
// Builds popup templates in code and registers them as "Popups/<Class>".
//
// The common tree, under the manager:
//   <Class>             stretched over the manager; CanvasGroup, Animator, the popup component,
//                       and a clear full-screen image that keeps taps off the scene (not for overlaps)
//     Panel             the window (Image); the animations scale it
//       Header          Text, when the layout gives a header
//       Body            Text, when the layout gives a body
//       CloseBtn        Button, when the layout wants one (the popup's closeButton)
// The animator holds "popup_show" (events ShowAnimationSound, AfterShowAnimation) and
// "popup_hide" (CloseAnimationSound, then AfterHideAnimation or AfterHideStaticAnimation).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "src/ui/Popup.h"

namespace Tobrel::Scripts::CommonUI {

struct PopupLayout {
  engine::Vector2 panelSize{900, 1000};
  bool fullScreenPanel = false;
  engine::Color panelColor = engine::Color::white();
  std::string header;
  std::string body;
  bool closeButton = true;
  bool animated = true;
  bool staticHide = false;  // the hide ends with AfterHideStaticAnimation (destroyed after 0.1 s)
  bool blocksScene = true;  // overlap popups leave the popup below reachable
};

namespace PopupTemplate {

constexpr float kShowDuration = 0.25f;
constexpr float kHideDuration = 0.2f;

// The common tree under parent, without a popup component. A popup component added to the root
// afterwards finds its animator and its close button by itself.
engine::GameObject* Build(std::string_view className, engine::Transform* parent, const PopupLayout& layout);
void Remember(std::string_view className);
// Every class registered through Register.
std::vector<std::string> Registered();

template <class T>
void Register(PopupLayout layout, std::function<void(T&)> finish = {}) {
  engine::Resources::Register(std::string("Popups/") + T::ClassName,
                              [layout, finish](engine::Transform* parent) -> engine::GameObject* {
                                engine::GameObject* root = Build(T::ClassName, parent, layout);
                                T* popup = root->AddComponent<T>();
                                if (finish) finish(*popup);
                                return root;
                              });
  Remember(T::ClassName);
}

// Checks each class's template without running it: it exists, builds a popup, and has both
// animation states (a template without them shows and hides at once). One line per problem,
// each also logged as an error.
std::vector<std::string> Validate(const std::vector<std::string>& classNames);

// Registers the framework's own popups: Loading, LoadingAd and MessagePopup.
void RegisterFrameworkPopups();

}  // namespace PopupTemplate

}  // namespace Tobrel::Scripts::CommonUI
