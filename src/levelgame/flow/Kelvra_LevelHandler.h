#pragma once
// Lays out a level when the level scene is created: picks the level, spawns the table and its
// features, the cue ball and the object balls, plays the balls' entry, takes the level's life
// and announces the level configured, after which input is switched on. Every step runs on a
// fixed delay after the scene's creation (scaled game time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "src/common/SingletonBehaviour.h"
#include "src/levelgame/flow/LevelData.h"
#include "src/levelgame/flow/TextureData.h"
#include "src/playerdata/ServerDataExtension.h"

namespace engine {
class ParticleSystem;
}
class Kelvra_PositionHandle;
class Kelvra_Pots;
class Kelvra_TableHandler;

struct PrefabData {
  engine::Resources::Factory Ball;  // an object ball: body, sphere, renderer, behaviour, shadow, guard
  engine::Resources::Factory Coins3D;
  engine::Ref<engine::GameObject> WhiteBall;       // the scene's cue ball
  std::vector<engine::Resources::Factory> Tables;  // by TableID
};

class Kelvra_LevelHandler : public SingletonBehaviour<Kelvra_LevelHandler> {
 public:
  // Distance (x, y and z) a randomly placed ball keeps from every other ball.
  static constexpr float kRandomClearance = 0.7f;
  static constexpr int kMaxPlacementTries = 200;

  std::shared_ptr<const LevelHandle::LevelData> CurrentTableData;
  int CurrentEntry = -1;  // CurrentTableData's place in Levels
  LevelHandle::TextureData CurrentTextureData = LevelHandle::TextureData::Default();
  engine::Ref<engine::Transform> _TableTransform;
  bool is_game_configure = false;
  PrefabData Prefabs;
  engine::Resources::Factory WallObstacle;
  std::vector<engine::Ref<engine::GameObject>> WallSpawnObstacles;
  bool IsLegnthBooster = false;
  engine::Ref<engine::ParticleSystem> prebooster_particles;
  static inline engine::Event<> OnLevelConfigureComplete;
  std::vector<int> StoreBallIndex;
  bool IsStripTextureUse = false;
  std::vector<engine::Ref<Kelvra_PositionHandle>> HighlightsBallWrongPocketsLists;
  engine::Ref<Kelvra_Pots> HighlightPockets;
  std::vector<int> HighlightedPocketIndexes;

  // The level played: the one just won when this load replays it, read once at load.
  static inline std::function<bool()> IsReplay;
  bool isGameRestart = false;
  // The level's levels list and its texts for the heads-up display.
  std::vector<std::shared_ptr<const LevelHandle::LevelData>> Levels;
  std::string TableText, LevelText, BallText;

  // The cue ball's authored start on the table plane.
  engine::Vector3 GetWhiteBallPosition() const;
  // Balls of the level that are not obstacle balls.
  int GetBallCount() const;
  int GetSpawnBallCounts() const { return GetBallCount(); }

  // Colour index of the next object ball (and the texture list it uses).
  int PickColourIndex();
  const std::string& PickTexture(int colour, int ballTextureIndex);

  // Highlighted-pocket levels: one pocket lit after the entry animation; balls potted elsewhere
  // are listed (once each) as wrong pots.
  void SetHighlightPockets();
  bool HighlightPocketGame() const;
  bool IsHighlightPocketsGameEnable(int easePocketId) const;
  int HighlightPocketsIndex() const;
  void AddToList(int id) { HighlightedPocketIndexes.push_back(id); }
  void RemoveFromList();
  void AddWrongBalls(Kelvra_PositionHandle* ball);
  void RemoveWrongBall() { HighlightsBallWrongPocketsLists.clear(); }

  // Booster buttons of the level (and the shuffle control).
  void LightingStrike();
  void UseLegnthBooster();
  void Undo();
  void BallInHand();
  void Shuffle();
  // The level-configured handler: feature flags, booster tutorials, input on.
  void CheckInGameBoosters();
  void CheckPowerUpTutorial(PowerUpType kind, bool isTutorialComplete);
  // The aim line has shown its longer reach.
  void AimAssistAnimation();
  // Turn complete: the longer aim line lasts one shot.
  void ResetData();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The common gate of the booster buttons: false (after the diagnostics) when busy or disabled.
  bool BoosterGate() const;
  // Below the booster's unlock level: the floating text and false.
  bool Unlocked(PowerUpType kind, const char* what) const;
  void UseBooster(PowerUpType kind, std::function<void()> action);
  void BuildModeObjects();
  void LevelInitialisation();
  void SpawnTable();
  void SpawnWallObstacles(Kelvra_TableHandler& table);
  void SpawnBalls();
  void AddCueBall();
  void GenerateBalls();
  engine::Vector3 PlaceBall(size_t index, engine::Transform& ball, std::vector<engine::Vector3>& fixed);
  engine::GameObject* CreateObjectBall(size_t index, const LevelHandle::TableBall& data, Kelvra_TableHandler& table);
  engine::Routine EntryAnimation();
  engine::Routine LeaveUnplayableLevel();
  void InterfaceStart();
  void ShowCueBall();
  void OnLevelConfigured();
  int CurrentLevelNumber() const;
};
