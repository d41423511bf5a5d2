/*
 * Keeps the lives count and its countdown text in step with the trusted clock. Each OnTimeUpdate
 * runs TimeHandle, which checks the unlimited period first and the refill second, and both send
 * their text through LivesTimeUpdate. Nothing counts down in memory: the state is worked out from
 * stored start stamps, so time spent with the game closed counts too. Taking the first life from a
 * full set writes the stamp from which the refill runs.
 */
#include "src/playerdata/UserLifeHandle.h"

#include <cmath>
#include <cstdio>

#include "src/common/LogData.h"
#include "src/common/TimeHelper.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/UnbiasedTime.h"
#include "src/playerdata/UserDataHandle.h"

namespace {
using SDE = ServerDataExtension;

std::string TwoDigits(long long a, long long b) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", a, b);
  return buf;
}
}  // namespace

// Minutes are not wrapped into hours: 3725 seconds give "62:05". Negative input shows as "00:00".
std::string UserLifeHandle::RefillText(long long seconds) {
  if (seconds < 0) seconds = 0;
  return TwoDigits(seconds / 60, seconds % 60);
}

// 3725 seconds give "01:02:05", while 3599 still give "59:59".
std::string UserLifeHandle::UnlimitedText(long long seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  if (hours == 0) return TwoDigits(seconds / 60, seconds % 60);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, (seconds / 60) % 60, seconds % 60);
  return buf;
}

void UserLifeHandle::OnEnable() {
  UnbiasedTime::Instance();  // the clock ticks once it exists
  UnbiasedTime::OnTimeUpdate.Subscribe(this, [this] { TimeHandle(); });
  Tobrel::UserDataHandle::OnUserDataReceive.Subscribe(this, [this] { OnUserDataReceived(); });
}

void UserLifeHandle::OnDisable() {
  UnbiasedTime::OnTimeUpdate.Unsubscribe(this);
  Tobrel::UserDataHandle::OnUserDataReceive.Unsubscribe(this);
}

void UserLifeHandle::Update() {
#ifdef FENNICK_DEV
  if (engine::Input::GetKeyDown(engine::Key::M)) DeductLives();
  if (engine::Input::GetKeyDown(engine::Key::N)) SDE::AddInfinite(PowerUpType::Life, 60);
  if (engine::Input::GetKeyDown(engine::Key::B)) AddLives(1);
#endif
}

void UserLifeHandle::RaiseCount(int lives) {
  if (OnLivesCountUpdate.HasListeners()) OnLivesCountUpdate.Invoke(lives);
}

void UserLifeHandle::DeductLives() {
  if (SDE::IsInfinite(PowerUpType::Life) || SDE::GetCurrentLives() <= 0) return;
  // Must run before the deduction, while the count is still at the maximum. A life taken from a
  // partly filled set leaves the running refill period alone.
  if (SDE::IsMaxLife()) SDE::SetLivesExpirationTime(TimeHelper::CurrentTime());
  SDE::DeductLives(1);
  const int lives = SDE::GetCurrentLives();
  if (lives == 0) LogData::Log("Lives EMPTY");
  RaiseCount(lives);
  // Refreshes the countdown at once instead of at the next clock tick.
  TimeHandle();
}

void UserLifeHandle::AddLives(int amount) {
  SDE::AddLives(amount);
  if (SDE::IsMaxLife() && !SDE::IsInfinite(PowerUpType::Life)) LivesTimeUpdate(std::string());
  RaiseCount(SDE::GetCurrentLives());
}

void UserLifeHandle::LivesUpdate(int lives) {
  LogData::Log("Lives updated: Lives = " + std::to_string(lives));
  RaiseCount(lives);
}

void UserLifeHandle::TimeHandle() {
  if (!RemoteValues::IsGameStarted()) return;
  // Goes first, so when the unlimited period ends in this tick, the refill check that follows can
  // already show its own countdown.
  LoadInfiniteLives();
  LoadLives();
}

void UserLifeHandle::OnUserDataReceived() {
  LivesTimeUpdate(std::string());
  if (!SDE::IsMaxLife()) LoadLives();
  if (SDE::IsInfinite(PowerUpType::Life)) LoadInfiniteLives();
}

void UserLifeHandle::LivesTimeUpdate(std::optional<std::string> text) {
  if (SDE::IsMaxLife() && !SDE::IsInfinite(PowerUpType::Life)) text = "FULL";
  const std::string shown = text.value_or(std::string());
  if (OnLivesTimeUpdate.HasListeners()) OnLivesTimeUpdate.Invoke(shown);
}

void UserLifeHandle::LoadLives() {
  auto* data = SDE::Current();
  if (!data || SDE::IsMaxLife()) return;
  const int max = RemoteValues::InitialLives();
  const int period = RemoteValues::RefillLifeSecond();
  // Without a stamp or a positive period there is nothing to count from, so lives are filled up.
  // This also keeps zero out of the division below.
  if (data->LivesExpirationTime.empty() || period <= 0) {
    SDE::SetLives(max);
    return;
  }
  const DateTime now = UnbiasedTime::TrustedNow();
  // Despite its name, LivesExpirationTime holds the start of the refill period, so the difference
  // is the time already waited.
  double elapsed = now.SecondsSince(TimeHelper::ReadTime(data->LivesExpirationTime));
  if (elapsed < 0) {
    // A stamp in the future (the clock went back): the period starts again from now.
    SDE::SetLivesExpirationTime(TimeHelper::ToText(now));
    elapsed = 0;
  }
  // Whole periods only: with a period of 1800, 4000 seconds restore 2 lives, and 500 restore none
  // and leave 1300, shown as "21:40".
  const auto restored = static_cast<long long>(elapsed / period);
  // Checked every frame: logged when the count changes.
  static long long lastLogged = -1;
  if (restored != lastLogged) LogData::Log("Lives Restore : " + std::to_string(restored));
  lastLogged = restored;
  if (restored <= 0) {
    const double remaining = period - std::fmod(elapsed, static_cast<double>(period));
    if (!SDE::IsInfinite(PowerUpType::Life)) LivesTimeUpdate(RefillText(static_cast<long long>(remaining)));
    return;
  }
  long long lives = data->TotalLives + restored;
  std::optional<std::string> text;
  if (lives > max) {
    lives = max;
  } else {
    text = RefillText(period);
  }
  // Time already elapsed in a period is dropped: the next life takes a full period.
  SDE::SetLives(static_cast<int>(lives), TimeHelper::ToText(now));
  LivesTimeUpdate(text);
  RaiseCount(static_cast<int>(lives));
}

void UserLifeHandle::LoadInfiniteLives() {
  auto* data = SDE::Current();
  if (!data) return;
  auto* entry = data->FindPowerUpData(PowerUpType::Life);
  if (!entry || !entry->IsUnlimited || entry->TotalDurationInSecounds == 0) return;
  const DateTime now = UnbiasedTime::TrustedNow();
  if (entry->ExpirationTime.empty()) {
    // An empty stamp reads as now, so the period would never run out: it starts now.
    entry->ExpirationTime = TimeHelper::ToText(now);
    SDE::SaveData();
  }
  // Rounded down, so a started second does not count yet: 10.9 seconds into a 60-second period
  // leaves 50.
  const auto passed = static_cast<long long>(std::floor(now.SecondsSince(TimeHelper::ReadTime(entry->ExpirationTime))));
  const long long left = entry->TotalDurationInSecounds - passed;
  if (left <= 0) {
    SDE::ResetPowerUpToDefault(PowerUpType::Life);
    SDE::SaveData();
    LivesTimeUpdate(std::nullopt);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", left / 3600, (left / 60) % 60, left % 60);
  LogData::Log(std::string("Infinite Remaining Lives Time : ") + buf);
  LivesTimeUpdate(UnlimitedText(left));
}
