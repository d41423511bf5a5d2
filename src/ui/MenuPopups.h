#pragma once
// The menu popups of the game (level start, win, out-of-shots, fail, all-levels-done, update,
// privacy, tournament introduction): their templates and their seams into the level game.
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "src/ui/PopupTemplate.h"

// Registers every menu popup template (once per process; later calls do nothing new).
void RegisterMenuPopups();
// Fills the level game's result-popup hooks with the win, out-of-shots and fail popups.
void InstallMenuPopupHooks();

namespace MenuPopupTemplate {

// The content of a message window: the layout's body text set dark in the panel's upper half and a
// "ContinueBtn" below it.
void MessageContent(engine::Transform& panel);

// Registers "Popups/<T::ClassName>": the common tree, then `content` adds the popup's own
// children under "Panel", then the popup component is added, so its set-up at creation (Init)
// finds every child by path before OnEnable runs.
template <class T>
void Register(Tobrel::Scripts::CommonUI::PopupLayout layout, std::function<void(engine::Transform& panel)> content,
              std::function<void(T&)> finish = {}) {
  namespace ui = Tobrel::Scripts::CommonUI;
  engine::Resources::Register(std::string("Popups/") + T::ClassName,
                              [layout, content, finish](engine::Transform* parent) -> engine::GameObject* {
                                engine::GameObject* root = ui::PopupTemplate::Build(T::ClassName, parent, layout);
                                if (content)
                                  if (engine::Transform* panel = root->transform().Find("Panel")) content(*panel);
                                T* popup = root->AddComponent<T>();
                                if (finish) finish(*popup);
                                return root;
                              });
  ui::PopupTemplate::Remember(T::ClassName);
}

}  // namespace MenuPopupTemplate
