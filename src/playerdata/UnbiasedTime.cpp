/*
 * Turns the device clock into a corrected one by subtracting an offset in seconds read from
 * TrustedClockPlugin. Two components share that arithmetic: the global one, found or created on
 * demand and kept across scene loads, and the CommonData one, which is known only after its own
 * Awake. Both read the offset while starting, then feed unscaled frame time to a one-second
 * CustomFixedUpdate whose Tick raises the static OnTimeUpdate of its class. The global one also
 * follows application pauses, ending the plugin session and reading the offset again on return.
 */
#include "src/playerdata/UnbiasedTime.h"

#include "src/common/LogData.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/TrustedClockPlugin.h"
#include "src/startup/ProcessConfig.h"
#include "src/common/Extends.h"

namespace {
engine::Ref<UnbiasedTime> gGlobal;
engine::Ref<Tobrel::Scripts::CommonData::UnbiasedTime> gCommon;

// The offset is device time minus trusted time, hence the minus sign: a device showing 12:00:30
// with an offset of 30 gives 12:00:00.
DateTime Corrected(std::int64_t offsetSeconds) {
  return TrustedClockPlugin::DeviceNow().AddSeconds(-static_cast<double>(offsetSeconds));
}

std::int64_t ReadOffset(std::int64_t previous) {
  try {
    return TrustedClockPlugin::Current().GetTimeStampOffset();
  } catch (...) {
    return previous;  // a failing plugin keeps the last offset
  }
}
}  // namespace

UnbiasedTime* UnbiasedTime::Instance() {
  if (gGlobal.IsLive()) return gGlobal.get();
  auto* engine = engine::Engine::TryCurrent();
  if (!engine) return nullptr;
  // A clock already being destroyed is passed over, so a fresh one is created instead.
  if (auto* found = engine->FindObjectOfType<UnbiasedTime>(true); found && !found->IsDestroying()) {
    gGlobal = found;
    return found;
  }
  auto* go = engine::GameObject::Create("UnbiasedTimeSingleton");
  engine->DontDestroyOnLoad(go);
  gGlobal = go->AddComponent<UnbiasedTime>();
  return gGlobal.get();
}

DateTime UnbiasedTime::Now() const { return Corrected(timeOffset); }

DateTime UnbiasedTime::TrustedNow() {
  if (auto* clock = Instance()) return clock->Now();
  return TrustedClockPlugin::DeviceNow();
}

void UnbiasedTime::UpdateTimeOffset() { timeOffset = ReadOffset(timeOffset); }

bool UnbiasedTime::IsUsingSystemTime() const {
  try {
    return TrustedClockPlugin::Current().IsUsingSystemTime();
  } catch (...) {
    return true;
  }
}

void UnbiasedTime::SessionStart() {
  try {
    TrustedClockPlugin::Current().SessionStart();
  } catch (...) {
  }
}

void UnbiasedTime::SessionEnd() {
  try {
    TrustedClockPlugin::Current().SessionEnd();
  } catch (...) {
  }
}

void UnbiasedTime::Awake() {
  if (!gGlobal.IsLive()) gGlobal = this;
  // Captures nothing, so the hook stays valid after this component is gone; TrustedNow then looks
  // the clock up again.
  Veskato::Extends::TrustedNowPacked = [] { return UnbiasedTime::TrustedNow().ToBinary(); };
  SessionStart();
  UpdateTimeOffset();
}

void UnbiasedTime::Start() {
  m_FixedUpdate.emplace(1.0f, [this](float) { Tick(); });
}

void UnbiasedTime::Update() {
  if (m_FixedUpdate) m_FixedUpdate->Update(engine::Time::unscaledDeltaTime());
}

void UnbiasedTime::OnDestroy() {
  // A second instance being destroyed must not unregister the live clock.
  if (gGlobal == this) gGlobal.reset();
}

void UnbiasedTime::OnApplicationPause(bool paused) {
  if (paused) {
    SessionEnd();
  } else {
    SessionStart();
    UpdateTimeOffset();
  }
}

void UnbiasedTime::OnApplicationQuit() { SessionEnd(); }

void UnbiasedTime::Tick() {
  const int second = Now().Second();
  // The initial -1 equals no real second, so the first tick raises the event.
  if (second == StorePreviousSecoundCount) return;
  StorePreviousSecoundCount = second;
  OnTimeUpdate.Invoke();
}

namespace Tobrel::Scripts::CommonData {

UnbiasedTime* UnbiasedTime::Instance() { return gCommon.IsLive() ? gCommon.get() : nullptr; }

DateTime UnbiasedTime::Now() const { return Corrected(timeOffset); }

void UnbiasedTime::Awake() { gCommon = this; }

void UnbiasedTime::Start() {
  try {
    TrustedClockPlugin::Current().SessionStart();
  } catch (...) {
  }
  timeOffset = ReadOffset(timeOffset);
  m_FixedUpdate.emplace(1.0f, [this](float) { Tick(); });
}

void UnbiasedTime::LateUpdate() {
  if (m_FixedUpdate) m_FixedUpdate->Update(engine::Time::unscaledDeltaTime());
}

void UnbiasedTime::OnDestroy() {
  if (gCommon == this) gCommon.reset();
}

void UnbiasedTime::Tick() {
  if (!RemoteValues::IsGameStarted()) return;
  const int second = Now().Second();
  if (second == _storePreviousSecondCount) {
    LogData::Log("adjustedCurrentSecond : " + std::to_string(second));
    return;
  }
  // Stored before the stop check, so a second that passes during a stop is not raised afterwards.
  _storePreviousSecondCount = second;
  if (ProcessConfig::IsLogging || ProcessConfig::IsSigning || ProcessConfig::IsRebooting) {
    LogData::Log("Time Stopped.");
    return;
  }
  const int deviceSecond = TrustedClockPlugin::DeviceNow().Second();
  _isGMAUpdate = deviceSecond % 19 == 0 && !_isGMAUpdate;
  OnTimeUpdate.Invoke();
}

}  // namespace Tobrel::Scripts::CommonData
