#pragma once
// Seams between the level's turn flow and the game systems that fill them in when they start:
// sounds, the result popups, the booster tutorial, the tournament. An empty hook does nothing (or
// answers as its comment says).
#include <functional>
#include <string_view>

struct LevelFlowHooks {
  // Sounds of the level game.
  static inline std::function<void(std::string_view)> PlaySound;
  static inline std::function<void(std::string_view)> PlayOneShot;
  static inline std::function<void(std::string_view)> StopSound;
  static inline std::function<void(std::string_view, float)> SetVolume;

  // Result popups. Each answers whether it opened its popup; empty: the popup is opened by its
  // class name and nothing more is set up on it.
  static inline std::function<bool(int stars, int score)> ShowWinPopup;  // MenuWin
  static inline std::function<bool()> ShowExtraTurnOffer;                // ExtraTurnOffer
  static inline std::function<bool()> ShowEndGame;                       // EndGame
  static inline std::function<bool()> ShowMenuFail;                      // MenuFail

  // The in-level booster panel is on screen. Empty: it is not.
  static inline std::function<bool()> IsBoosterPanelShown;
  // Starts the tutorial of one booster (its PowerUpType value).
  static inline std::function<void(int kind)> SetPowerUpTutorial;
  // Ends the booster tutorial (the tutorial step back to None, the panel's pointer hidden).
  static inline std::function<void()> ClosePowerUpTutorial;
  // The booster buttons' counts, the undo button's state, the level's "ball potted" message.
  static inline std::function<void()> RefreshBoosterCounts;
  static inline std::function<void()> RefreshUndoStatus;
  static inline std::function<void()> ShowBallPottedMessage;
  // Undo puts the balls potted in a wrong pocket back on the table. Empty: they stay potted.
  static inline std::function<void()> PutBackWrongPots;

  // The backend's record that a level was played in this session.
  static inline std::function<void()> MarkLevelPlayed;

  // A tournament is running. Empty: none is.
  static inline std::function<bool()> IsTournamentActive;
  // The stars of a won level counted for the tournament (added to its collect count).
  static inline std::function<void(int)> AddStarCollectCount;

  static void Reset() {
    PlaySound = nullptr;
    PlayOneShot = nullptr;
    StopSound = nullptr;
    SetVolume = nullptr;
    ShowWinPopup = nullptr;
    ShowExtraTurnOffer = nullptr;
    ShowEndGame = nullptr;
    ShowMenuFail = nullptr;
    IsBoosterPanelShown = nullptr;
    SetPowerUpTutorial = nullptr;
    ClosePowerUpTutorial = nullptr;
    RefreshBoosterCounts = nullptr;
    RefreshUndoStatus = nullptr;
    ShowBallPottedMessage = nullptr;
    PutBackWrongPots = nullptr;
    MarkLevelPlayed = nullptr;
    IsTournamentActive = nullptr;
    AddStarCollectCount = nullptr;
  }
};
