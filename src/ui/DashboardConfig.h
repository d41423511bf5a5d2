#pragma once
// Map-entry set-up of the dashboard (the advert-revival allowance counts per map visit, queued
// rewards are applied) and its settings and message buttons.
#include "engine/core/Core.h"

namespace Tobrel::Scripts::CommonUI {

class DashboardConfig : public engine::Component {
 public:
  static DashboardConfig* Instance() { return instance_.get(); }
  int CurrnescreenIndex = 0;

  void OnSettingBtnClick();
  void OnMessageBtnClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<DashboardConfig> instance_;
};

}  // namespace Tobrel::Scripts::CommonUI
