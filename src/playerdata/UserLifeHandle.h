#pragma once
// The lives controller: takes and gives lives, refills one life per RefillLifeSecond on the
// trusted clock up to the remote InitialLives, runs unlimited-lives periods and sends the
// countdown text ("FULL" at the maximum, "MM:SS" or "HH:MM:SS" with total minutes and hours).
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

class UserLifeHandle : public SingletonBehaviour<UserLifeHandle> {
 public:
  static inline engine::Event<int> OnLivesCountUpdate;
  // The countdown text; empty when there is none to show.
  static inline engine::Event<const std::string&> OnLivesTimeUpdate;

  // One life, not during an unlimited period; starts the refill period when lives were full.
  // Does not save.
  void DeductLives();
  void AddLives(int amount);
  void LivesUpdate(int lives);
  // A trusted-clock tick (only once the game has started): unlimited check, then refill check.
  void TimeHandle();
  // Refill check (does not save).
  void LoadLives();
  // Unlimited-lives check; saves when the period ends.
  void LoadInfiniteLives();
  // Sends `text`, or "FULL" when lives are at the maximum outside an unlimited period.
  void LivesTimeUpdate(std::optional<std::string> text);

  // "MM:SS" with total minutes (no wrap at 60).
  static std::string RefillText(long long seconds);
  // "MM:SS" below an hour, else "HH:MM:SS" with total hours (no wrap at 24).
  static std::string UnlimitedText(long long seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnUserDataReceived();
  void RaiseCount(int lives);
};
