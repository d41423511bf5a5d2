#pragma once
// What the local advert network puts on screen: a full-screen placard for a shown advert (title,
// countdown, a close button once the countdown has ended; a tap anywhere else is a click), and a
// banner strip at the bottom. Both sit on their own canvases above every interface of the game
// and survive scene loads. Times are real time.
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace engine {

class Text;

class AdvertPlacard : public Component {
 public:
  static constexpr const char* kObjectName = "AdvertPlacard";
  static constexpr int kSortingOrder = 32000;

  struct Callbacks {
    std::function<void()> countdownDone;
    std::function<void()> clicked;
    std::function<void()> closed;
  };

  // `title` names the format ("Rewarded advert"); `countdownLabel` prefixes the seconds left.
  static AdvertPlacard* Open(const std::string& title, const std::string& network, const std::string& countdownLabel,
                             double seconds, bool autoClose, double closeDelay, Callbacks callbacks);

  bool IsComplete() const { return complete_; }
  // Closes as the close button would (also before the countdown has ended); once.
  void Close();
  void Click();

  void Update() override;

 private:
  void Build(const std::string& title, const std::string& network);
  void ShowCountdown();

  std::string countdownLabel_;
  double remaining_ = 0;
  double closeIn_ = -1;
  bool autoClose_ = true;
  double closeDelay_ = 0;
  bool complete_ = false;
  bool closed_ = false;
  Callbacks callbacks_;
  Ref<Text> countdown_;
  Ref<GameObject> closeButton_;
};

class AdvertBannerStrip : public Component {
 public:
  static constexpr const char* kObjectName = "AdvertBanner";
  static constexpr int kSortingOrder = 31000;

  static AdvertBannerStrip* Create(const std::string& network, bool atTop, std::function<void()> clicked);
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetBackground(Color color);

 private:
  std::function<void()> clicked_;
  Ref<GameObject> strip_;
};

}  // namespace engine
