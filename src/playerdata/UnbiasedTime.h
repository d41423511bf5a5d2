#pragma once
// The global trusted clock: device time corrected by the trusted-time plugin's offset. Drives
// the lives timer and every stored time stamp. Ticks once per second of real time (also at time
// scale 0) and raises OnTimeUpdate when the trusted second changed.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Core.h"
#include "src/common/DateTime.h"
#include "src/playerdata/CustomFixedUpdate.h"

class UnbiasedTime : public engine::Component {
 public:
  // The clock; made on first use on a persistent object "UnbiasedTimeSingleton". Null without
  // an engine.
  static UnbiasedTime* Instance();
  static inline engine::Event<> OnTimeUpdate;

  // Trusted now (UTC).
  DateTime Now() const;
  // Trusted now from the global clock when it can exist, else device time.
  static DateTime TrustedNow();

  void UpdateTimeOffset();
  bool IsUsingSystemTime() const;
  void StartNowEvent() { OnTimeUpdate.Invoke(); }
  void SessionStart();
  void SessionEnd();

  std::int64_t timeOffset = 0;  // seconds: device time minus trusted time
  int StorePreviousSecoundCount = -1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Tick();
  std::optional<CustomFixedUpdate> m_FixedUpdate;
};

namespace Tobrel::Scripts::CommonData {

// The common-data clock: a scene component that stamps new power-up entries. Ticks late in the
// frame once the game has started.
class UnbiasedTime : public engine::Component {
 public:
  // The clock placed in the loaded scene, or null (no lazy creation).
  static UnbiasedTime* Instance();
  static inline engine::Event<> OnTimeUpdate;
  static inline engine::Event<> OnGMAUpdate;

  DateTime Now() const;

  std::int64_t timeOffset = 0;
  bool IsOn = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Tick();
  std::optional<CustomFixedUpdate> m_FixedUpdate;
  int _storePreviousSecondCount = -1;
  bool _isGMAUpdate = false;
};

}  // namespace Tobrel::Scripts::CommonData
