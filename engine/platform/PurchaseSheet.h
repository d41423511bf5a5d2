#pragma once
// The local purchase service's confirmation sheet: product, price, Buy and Cancel, on its own
// canvas above the game. Answers once: true for Buy, false for Cancel.
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace engine {

class PurchaseSheet : public Component {
 public:
  static constexpr const char* kObjectName = "PurchaseSheet";
  static constexpr int kSortingOrder = 32100;

  static PurchaseSheet* Open(const std::string& title, const std::string& price, std::function<void(bool)> answer);
  // As the buttons do; the sheet closes.
  void Answer(bool buy);

 private:
  std::function<void(bool)> answer_;
};

}  // namespace engine
