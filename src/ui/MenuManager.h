#pragma once
// Opens popups by class from their templates "Popups/<Class>", keeps them on a stack (last on top),
// dims the scene behind them and owns the back key. Lives across scene loads; popups are its
// children, so an open popup stays open over the next scene.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"
#include "src/ui/Popup.h"

namespace engine {
class Canvas;
}

namespace Tobrel::Scripts::CommonUI {

class Fader;
namespace Popups {
class LoadingAd;
}

class MenuManager : public SingletonBehaviour<MenuManager> {
 public:
  using Popup = Popups::Popup;
  using EPopupResult = Popups::EPopupResult;

  static constexpr const char* kTemplatePrefix = "Popups/";

  engine::Ref<Fader> fader;
  std::vector<engine::Ref<Popup>> popupStack;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> loadingAds;

  // Builds the manager's object ("Popups": canvas, dimmer, advert overlay) at the root, kept across
  // loads. Returns the existing manager when there is one.
  static MenuManager* Create();

  // Opens a popup of class T (T::ClassName names its template). Null, with an error line, when the
  // template is missing or does not hold a T; callers check.
  template <class T>
  T* ShowPopup(std::function<void()> onShow = {}, std::function<void(EPopupResult)> onClose = {},
               std::function<void()> OnClose = {}) {
    Popup* p = Open(T::ClassName, std::move(onShow), std::move(onClose), std::move(OnClose),
                    [](Popup* x) { return dynamic_cast<T*>(x) != nullptr; });
    return static_cast<T*>(p);
  }
  // The same by class name, for callers that do not know the class.
  Popup* ShowPopupByName(std::string_view className, std::function<void()> onShow = {},
                         std::function<void(EPopupResult)> onClose = {}, std::function<void()> OnClose = {});

  // The message popup saying a window is not available; onClosed runs when it has closed.
  void ShowNotAvailable(std::function<void()> onClosed = {});
  static constexpr const char* kNotAvailableText = "Not available";

  // Handler of Popup::OnClosePopup.
  void ClosePopup(Popup* popup);
  void DestroySecondToLastPopup();
  template <class T>
  void DestroyIfPopupExists() {
    DestroyFirstMatching(T::ClassName, [](Popup* x) { return dynamic_cast<T*>(x) != nullptr; });
  }
  // The first popup on the stack whose class is exactly T.
  template <class T>
  T* GetPopupOpened() const {
    for (auto& r : popupStack)
      if (Popup* p = r.get(); p && typeid(*p) == typeid(T)) return static_cast<T*>(p);
    return nullptr;
  }
  // Whether a popup on the stack is a T or derives from it.
  template <class T>
  bool IsContainPopup() const {
    for (auto& r : popupStack)
      if (dynamic_cast<T*>(r.get())) return true;
    return false;
  }
  void CloseAllPopups();
  Popup* TopPopup() const;

  static int Count();
  static Popups::LoadingAd* LoadingAd();
  static void SetLoadingAdHandle(Popups::LoadingAd* popup);
  // Closes the open LoadingAd with the action.
  static void Close(std::function<void()> action);
  static void SetLoadingAd();
  static void RemoveLoadingAd();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Popup* Open(std::string_view className, std::function<void()> onShow, std::function<void(EPopupResult)> onClose,
              std::function<void()> closeAction, const std::function<bool(Popup*)>& isExpected);
  void DestroyFirstMatching(std::string_view className, const std::function<bool(Popup*)>& matches);
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void OnBackKey();
  void Prune();

  static inline engine::Ref<Popups::LoadingAd> loadingAd_;
};

}  // namespace Tobrel::Scripts::CommonUI
