/*
 * Builds a level from its data and brings it on screen in timed steps. Awake picks the level and
 * makes the table; later calls add the balls, start the interface, show the cue ball and raise
 * OnLevelConfigureComplete, which turns input back on. Kelvra_PlayingHandler holds the shared
 * state: the table, and the lists SpawnBalls and BallRb, which grow together. The cue ball must
 * enter both lists first, because placement and the entry animation treat index 0 as the cue ball.
 */
#include "src/levelgame/flow/Kelvra_LevelHandler.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BallRenderer.h"
#include "engine/render/RenderSystem.h"
#include "src/common/EventCode.h"
#include "src/common/InputController.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/FirstBallColour.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/Kelvra_UndoHandler.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/startup/ProcessConfig.h"
#include "src/services/AnalyticsHelper.h"

using engine::Vector3;
using LevelHandle::TableMode;

namespace {

// Pads to at least two digits: 7 becomes "07", while 123 stays "123".
std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string Text(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

}  // namespace

void Kelvra_LevelHandler::Awake() {
  Init();
  // A second handler stops here, so it neither takes over the hooks nor builds another level.
  if (Instance() != this) return;
  ShotHooks::IsHighlightPocketsGameEnable = [this](int id) { return IsHighlightPocketsGameEnable(id); };
  ShotHooks::AddWrongBalls = [this](Kelvra_PositionHandle* ball) { AddWrongBalls(ball); };
  ShotHooks::AimAssistAnimation = [this] { AimAssistAnimation(); };
  LevelInitialisation();
  engine::Time::SetTargetFrameRate(60);
  std::string level = TwoDigits(CurrentLevelNumber());
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_LEVEL_STARTED, {{EVENT_CODE::LEVEL_INDEX, level}});
  // The same event again under a name of its own for the level, ending in "_07" for level 7.
  AnalyticsHelper::TriggerAnalyticsEvent(std::string(EVENT_CODE::ON_LEVEL_STARTED) + "_" + level,
                                         {{EVENT_CODE::LEVEL_INDEX, level}});
}

void Kelvra_LevelHandler::OnEnable() {
  // Both subscriptions are keyed by this handler and dropped in OnDisable, so neither event calls
  // a disabled or destroyed handler.
  OnLevelConfigureComplete.Subscribe(this, [this] { OnLevelConfigured(); });
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { ResetData(); });
}

void Kelvra_LevelHandler::OnDisable() {
  OnLevelConfigureComplete.Unsubscribe(this);
  Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this);
}

void Kelvra_LevelHandler::OnDestroy() {
  // Only the instance set the hooks in Awake, so only it may clear them. They capture this and
  // would point at a dead object if they stayed.
  if (Instance() != this) return;
  ShotHooks::IsHighlightPocketsGameEnable = nullptr;
  ShotHooks::AddWrongBalls = nullptr;
  ShotHooks::AimAssistAnimation = nullptr;
}

int Kelvra_LevelHandler::CurrentLevelNumber() const { return ServerDataExtension::CurrentLevelIndex(); }

Vector3 Kelvra_LevelHandler::GetWhiteBallPosition() const {
  if (!CurrentTableData) return {0, 0, Kelvra_GameHandler::zaxis};
  Vector3 p = CurrentTableData->WhiteBall.Position;
  return {p.x, p.y, p.z};
}

int Kelvra_LevelHandler::GetBallCount() const { return CurrentTableData ? CurrentTableData->TargetBallCount() : 0; }

engine::Routine Kelvra_LevelHandler::LeaveUnplayableLevel() {
  // Nothing can be played here: back to the map once the change into this scene is over.
  co_await engine::WaitUntil{[] { return !Tobrel::ProcessConfig::IsSceneChanging(); }};
  // LevelInitialisation switched input off, and on this path the steps leading to
  // OnLevelConfigured are never scheduled, so input is switched on here.
  if (auto* input = InputController::Instance()) input->EnableInput();
  if (auto* config = Tobrel::ProcessConfig::Instance()) config->GoToMap();
}

void Kelvra_LevelHandler::LevelInitialisation() {
  if (auto* input = InputController::Instance()) input->DisableInput();
  // The replay flag is read once, here: the level of this scene does not change afterwards.
  isGameRestart = IsReplay && IsReplay();
  // Levels already present on the handler win, then the player data's list, then the shared
  // library.
  if (Levels.empty()) {
    if (auto* owner = Tobrel::UserDataHandle::Instance(); owner && !owner->Level.empty())
      Levels = owner->Level;
    else
      Levels = LevelLibrary::Shared().Levels();
  }
  int number = CurrentLevelNumber();
  // Numbers count from 1 and entries from 0: number 5 picks entry 4, or entry 3 in a replay.
  // Number 0 gives a negative entry, which the test below catches before it is turned into an
  // unsigned index.
  int entry = number - (isGameRestart ? 2 : 1);
  if (entry < 0 || static_cast<size_t>(entry) >= Levels.size() || !Levels[static_cast<size_t>(entry)]) {
    engine::Log::Error("[GameManager] Level " + std::to_string(entry + 1) +
                       " is not available (the game has levels 1 to " + std::to_string(Levels.size()) +
                       "); nothing to play.");
    StartCoroutine(LeaveUnplayableLevel());
    return;
  }
  CurrentTableData = Levels[static_cast<size_t>(entry)];
  CurrentEntry = entry;
  TableText = "Table : " + std::to_string(CurrentTableData->TableData.TableID);
  LevelText = "Level : " + std::to_string(number);
  BallText = "Ball : " + std::to_string(GetBallCount());
  LogData::Log("[GameManager] Level Number: " + std::to_string(number - 1));
  LogData::Log("[GameManager] One Star Score: " + std::to_string(CurrentTableData->ScoreData.OneStarScore));
  SpawnTable();
  auto* playing = Kelvra_PlayingHandler::Instance();
  // SpawnTable returns no result; an unset SpawnTables is how its failure shows here, and then no
  // balls are scheduled.
  if (!playing || !playing->SpawnTables) return;
  playing->SpawnTables->OnStart();
  BuildModeObjects();
  if (auto* score = PlayingScore::Instance()) score->PositionStars();
  // First link of the timed chain. Counted from here, the balls are made at 0.5 s, the interface
  // starts at 1.5 s, the cue ball shows at 2.5 s and the level counts as configured at 2.75 s.
  Invoke("SpawnBalls", 0.5f, [this] { SpawnBalls(); });
}

void Kelvra_LevelHandler::SpawnTable() {
  const auto& data = CurrentTableData->TableData;
  auto* playing = Kelvra_PlayingHandler::Instance();
  // TableID is used directly as the index into the templates: with 3 of them, only 0 to 2 can be
  // built.
  if (data.TableID < 0 || static_cast<size_t>(data.TableID) >= Prefabs.Tables.size() ||
      !Prefabs.Tables[static_cast<size_t>(data.TableID)] || !playing) {
    engine::Log::Error("[GameManager] No table template for TableID " + std::to_string(data.TableID) + ".");
    return;
  }
  engine::GameObject* go = Prefabs.Tables[static_cast<size_t>(data.TableID)](_TableTransform.get());
  auto* table = go ? go->GetComponent<Kelvra_TableHandler>() : nullptr;
  if (!table) {
    engine::Log::Error("[GameManager] The table template " + std::to_string(data.TableID) + " made no table.");
    return;
  }
  playing->SpawnTables = table;
  SpawnWallObstacles(*table);
  LogData::Log("Set Texture Of SpawnTables");
  LogData::Log("Get Shots");
  if (ShotHooks::SetMoveCounter) ShotHooks::SetMoveCounter(static_cast<float>(CurrentTableData->Moves));
  if (ShotHooks::UpdateBallText) ShotHooks::UpdateBallText();
  // Flags are only switched on here. Wall obstacles have been dealt with by SpawnWallObstacles
  // above, and modes without a case need nothing at this point.
  for (TableMode mode : data.ActiveModes) {
    switch (mode) {
      case TableMode::Portle:
        table->IsPortleActivated = true;
        break;
      case TableMode::Wind:
        table->IsWindEnbale = true;
        break;
      case TableMode::Magnet:
        table->IsMagnetEnbale = true;
        break;
      case TableMode::Spike:
        table->IsSpikeActivated = true;
        break;
      case TableMode::MovablePocket:
        table->IsMoveablePocketActivated = true;
        table->MoveablePocketIndex = data.MovablePocketIndex;
        // An index without a layout, such as -1, activates nothing.
        if (data.MovablePocketIndex >= 0 &&
            static_cast<size_t>(data.MovablePocketIndex) < table->Moveable_Pockets_Obstacle.size())
          if (auto& layout = table->Moveable_Pockets_Obstacle[static_cast<size_t>(data.MovablePocketIndex)])
            layout->SetActive(true);
        break;
      default:
        break;
    }
  }
  // The validator needs the surface, spacing and pockets before SpawnBalls asks it to generate its
  // points half a second later.
  if (auto* validator = TablePointValidator::Instance()) {
    validator->tableSurfaceCollider = table->Surface;
    // A table the library does not know keeps the spacing the validator already has.
    validator->spacing = LevelLibrary::Shared().Table(data.TableID)
                             ? LevelLibrary::Shared().Table(data.TableID)->ValidatorSpacing
                             : validator->spacing;
    // Filled afresh, so pockets from an earlier fill do not stay in the list.
    validator->pocketPositions.clear();
    for (auto& pot : table->Pots)
      if (pot) validator->pocketPositions.emplace_back(&pot->transform());
  }
}

void Kelvra_LevelHandler::SpawnWallObstacles(Kelvra_TableHandler& table) {
  const auto& data = CurrentTableData->TableData;
  // Obstacle data alone is not enough: the level must also name the WallObstacle mode.
  if (!data.Has(TableMode::WallObstacle) || data.ObstacleData.empty()) return;
  if (!WallObstacle || !table.WallObstacleParent) {
    engine::Log::Warning("[GameManager] The level names wall obstacles but the scene has no wall obstacle template.");
    return;
  }
  for (const LevelHandle::WallObstacle& wall : data.ObstacleData) {
    engine::GameObject* go = WallObstacle(table.WallObstacleParent.get());
    if (!go) continue;
    WallSpawnObstacles.emplace_back(go);
    // The position is relative to the obstacle parent, but the rotation is set in world space.
    go->transform().SetLocalPosition(wall.Position);
    go->transform().SetRotation(engine::Quaternion::Euler(wall.Rotation));
  }
}

void Kelvra_LevelHandler::SpawnBalls() {
  // The points must exist before GenerateBalls draws from them, and the cue ball must be added
  // before the object balls to get index 0.
  if (auto* validator = TablePointValidator::Instance()) validator->GenerateSpawnPoints();
  AddCueBall();
  GenerateBalls();
  Invoke("InterfaceStart", 1.0f, [this] { InterfaceStart(); });
}

void Kelvra_LevelHandler::AddCueBall() {
  engine::GameObject* cue = Prefabs.WhiteBall.get();
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!cue || !playing) {
    engine::Log::Error("[GameManager] The scene has no cue ball.");
    return;
  }
  cue->SetTag("WhiteBall");
  auto* handle = cue->GetComponent<Kelvra_PositionHandle>();
  auto* body = cue->GetComponent<engine::Rigidbody>();
  // Both lists get an entry even when a component is missing, so one index means the same ball in
  // each.
  playing->SpawnBalls.emplace_back(handle);
  playing->BallRb.emplace_back(body);
  if (auto* shadow = cue->GetComponent<Kelvra_ShadowHandle>(); shadow && playing->SpawnTables)
    shadow->_table = &playing->SpawnTables->gameObject();
  Vector3 p = GetWhiteBallPosition();
  // The level's own z is dropped: every ball is put on the table plane.
  Vector3 at{p.x, p.y, Kelvra_GameHandler::zaxis};
  if (body) {
    body->SetPosition(at);
    body->maxAngularVelocity = 150;
  } else {
    cue->transform().SetPosition(at);
  }
  // Hidden for now; ShowCueBall has its turn two seconds later.
  if (auto* renderer = cue->GetComponent<engine::BallRenderer>()) renderer->SetEnabled(false);
  // A fixed aim turns the cue handle, not the ball. OnLevelConfigured leaves such a level's aim
  // alone.
  if (CurrentTableData->WhiteBall.IsRotationFixed)
    if (auto* controller = Kelvra_CueController::Instance(); controller && controller->_CueHandle)
      controller->_CueHandle->transform().SetRotation(engine::Quaternion::Euler(CurrentTableData->WhiteBall.Rotation));
  if (auto* validator = TablePointValidator::Instance()) validator->cueBall = &cue->transform();
}

void Kelvra_LevelHandler::GenerateBalls() {
  auto* playing = Kelvra_PlayingHandler::Instance();
  Kelvra_TableHandler* table = playing ? playing->SpawnTables.get() : nullptr;
  if (!table || !Prefabs.Ball) {
    engine::Log::Error("[GameManager] The object balls cannot be made: no table or no ball template.");
    return;
  }
  if (auto* validator = TablePointValidator::Instance()) validator->CheckPointEaseUpdate();
  // A copy, because PlaceBall removes each position it hands out and the level data must stay
  // whole.
  std::vector<Vector3> fixed = CurrentTableData->PositionData.FixedPosition;
  const auto& balls = CurrentTableData->BallData.Balls;
  for (size_t i = 0; i < balls.size(); ++i) {
    engine::GameObject* go = CreateObjectBall(i, balls[i], *table);
    // A ball that could not be made is skipped without renumbering: the third entry is still
    // "Ball_3".
    if (!go) continue;
    Vector3 p = PlaceBall(i, go->transform(), fixed);
    auto* body = go->GetComponent<engine::Rigidbody>();
    go->transform().SetPosition({p.x, p.y, Kelvra_GameHandler::zaxis});
    go->transform().SetRotation(engine::Quaternion::Euler(engine::Random::Range(-35.0f, 35.0f),
                                                          engine::Random::Range(-35.0f, 35.0f),
                                                          engine::Random::rotationUniform().z));
    if (body) {
      body->maxAngularVelocity = 150;
      body->SetIsKinematic(true);  // held in place until its entry move lets it go
    }
    // Scaled to nothing, so the ball is not seen at its final spot before its entry move.
    go->transform().SetLocalScale({0, 0, 0});
    // Set only once a ball exists; the coin handler's win test relies on it.
    playing->IsBallSpawn = true;
  }
  StartCoroutine(EntryAnimation());
}

// Makes one ball, dresses it and enters it in the shared lists. It runs before PlaceBall, which is
// why the ball's own body is already in BallRb during placement and has to be left out there.
engine::GameObject* Kelvra_LevelHandler::CreateObjectBall(size_t index, const LevelHandle::TableBall& data,
                                                          Kelvra_TableHandler& table) {
  auto* playing = Kelvra_PlayingHandler::Instance();
  engine::GameObject* go = Prefabs.Ball(nullptr);
  auto* handle = go ? go->GetComponent<Kelvra_PositionHandle>() : nullptr;
  if (!handle) {
    engine::Log::Error("[GameManager] The ball template made no ball.");
    return nullptr;
  }
  go->SetName("Ball_" + std::to_string(index + 1));
  // Each object ball gets a layer of its own: index 0 the first one, index 4 the fourth after it.
  go->SetLayer(Kelvra_StaticData::kFirstObjectBallLayer + static_cast<int>(index));
  bool obstacle = data.IsObstacleBall();
  handle->IsObstacleBall = obstacle;
  // For an obstacle ball the 0 is a filler: the lookups below take the obstacle fields instead,
  // and no colour is used up.
  int colour = obstacle ? 0 : PickColourIndex();
  const std::string& texture = obstacle ? CurrentTextureData.ObstacleBallTexture
                                        : PickTexture(colour, CurrentTableData->BallData.BallTextureIndex);
  if (auto* renderer = go->GetComponent<engine::BallRenderer>()) {
    const engine::Sprite* sprite =
        engine::RenderSystem::TryGet() ? engine::RenderSystem::Get().sprites().Get(texture) : nullptr;
    // All three texture slots get the same sprite, or null when there is no render system.
    for (const char* property : {"_MainTex", "_DetailMask", "_EmissionMap"}) renderer->SetTexture(property, sprite);
  }
  if (auto* shadow = go->GetComponent<Kelvra_ShadowHandle>()) shadow->_table = &table.gameObject();
  handle->TotalHitCounts = data.BallHitCounter;
  handle->SetBlock(data.BallHitCounter);
  handle->BallRaySprites = obstacle ? CurrentTextureData.ObstacleBallRaysTexture
                                    : CurrentTextureData.BallRaysTexture[static_cast<size_t>(colour)];
  handle->tempColor =
      obstacle ? CurrentTextureData.ObstacleBallColor : CurrentTextureData.BallColor[static_cast<size_t>(colour)];
  go->SetTag("Ball1");
  playing->SpawnBalls.emplace_back(handle);
  if (auto* undo = Kelvra_UndoHandler::Instance()) undo->Ball.emplace_back(handle);
  handle->Potes = table.Pots;
  // Obstacle balls stay out of RemainingBalls, though they are in SpawnBalls and the undo list.
  if (!obstacle) playing->RemainingBalls.emplace_back(handle);
  // Added even when the body is null, to keep step with SpawnBalls.
  playing->BallRb.emplace_back(go->GetComponent<engine::Rigidbody>());
  return go;
}

// Static levels hand out the fixed positions in order and fall back on the table's re-spot target
// when they run out. Random levels draw free points and keep the one furthest from its nearest
// ball. Whatever is taken from `fixed` is gone for the next ball.
Vector3 Kelvra_LevelHandler::PlaceBall(size_t index, engine::Transform& ball, std::vector<Vector3>& fixed) {
  auto* playing = Kelvra_PlayingHandler::Instance();
  auto* table = playing ? playing->SpawnTables.get() : nullptr;
  auto takeFixed = [&] {
    Vector3 p = fixed.front();
    fixed.erase(fixed.begin());
    return p;
  };
  if (CurrentTableData->PositionData.positionType == LevelHandle::PositionType::Static) {
    if (!fixed.empty()) return takeFixed();
    return table ? table->ReturnVector3(&ball) : Vector3{};
  }
  // Random: a free table point that keeps clear of every ball placed so far. The ball being placed
  // does not count: it still stands where the template put it.
  auto clearance = [&](Vector3 c) {
    // Stays this large when no other ball is on the table, so the first point drawn is accepted.
    float nearest = 1e9f;
    for (size_t i = 1; i < playing->BallRb.size(); ++i)
      if (auto* body = playing->BallRb[i].get(); body && &body->transform() != &ball)
        nearest = std::min(nearest, Vector3::Distance(body->transform().position(), c));
    // The cue ball is measured here by itself, as the loop above starts at index 1.
    if (auto* cue = playing->BallRb.empty() ? nullptr : playing->BallRb[0].get())
      nearest = std::min(nearest, Vector3::Distance(cue->transform().position(), c));
    return nearest;
  };
  auto* validator = TablePointValidator::Instance();
  Vector3 best;
  // Below any real distance, so the first point drawn replaces it; still negative after the loop,
  // it means that no point was drawn.
  float bestClearance = -1;
  bool accepted = false;
  // The limit on tries keeps a crowded table from looping forever. If no draw reaches
  // kRandomClearance, clearances of 0.1, 0.3 and 0.2 leave the 0.3 point as best.
  for (int tries = 0; tries < kMaxPlacementTries && validator && !accepted; ++tries) {
    Vector3 c = validator->GetPosition();
    // The zero vector stands for "none". It must be tested before z is set, because the plane's z
    // would make it differ from zero.
    if (c == Vector3{}) break;  // no free point at all
    c.z = Kelvra_GameHandler::zaxis;
    float d = clearance(c);
    if (d > bestClearance) {
      bestClearance = d;
      best = c;
    }
    accepted = d >= kRandomClearance;
  }
  if (!accepted) {
    // The table's re-spot targets step aside from other balls: take one when it keeps clearer.
    if (table) {
      Vector3 spot = table->ReturnVector3(&ball);
      // With no drawn point to compare, the table's spot is taken however close it is to other
      // balls.
      if (bestClearance < 0 || clearance(spot) > bestClearance) best = spot;
    }
    engine::Log::Warning("[GameManager] Ball " + std::to_string(index + 1) + " found no spot " +
                         std::to_string(kRandomClearance) + " clear of the others; placed at " + Text(best));
  }
  // A fixed position still in the list goes before the random result, also in a random level.
  if (!fixed.empty()) return takeFixed();
  return best;
}

// Deals out colours without repeats until all are used, then starts a new round. With 3 colours,
// balls 1 to 3 all differ and ball 4 opens the second round.
int Kelvra_LevelHandler::PickColourIndex() {
  // With an obstacle ball in the level, every target ball repeats the first colour drawn.
  if (CurrentTableData && CurrentTableData->IsObstacleBallPresent() && !StoreBallIndex.empty())
    return StoreBallIndex.front();
  const int count = static_cast<int>(CurrentTextureData.StripTexture.size());
  if (count <= 0) return 0;
  if (static_cast<int>(StoreBallIndex.size()) >= count) {
    // From the second round on, this flag goes into the texture choice, where it can tell a
    // repeated colour from its first use.
    IsStripTextureUse = true;
    StoreBallIndex.clear();
  }
  // The first draw may have been made already, for the level start popup's picture.
  if (StoreBallIndex.empty() && !IsStripTextureUse)
    if (std::optional<int> first = LevelHandle::FirstBallColour::Take(CurrentEntry, count)) {
      StoreBallIndex.push_back(*first);
      return *first;
    }
  // Uniform over the colours not used yet: one draw, never a search.
  std::vector<int> unused;
  for (int c = 0; c < count; ++c)
    if (std::find(StoreBallIndex.begin(), StoreBallIndex.end(), c) == StoreBallIndex.end()) unused.push_back(c);
  // With 4 colours and 2 and 0 used, unused is {1, 3}. It cannot be empty, as a full round was
  // cleared above, and the index relies on Range leaving out its upper bound.
  int pick = unused[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unused.size())))];
  StoreBallIndex.push_back(pick);
  return pick;
}

// Reads IsStripTextureUse, which PickColourIndex may have just changed, so for each ball the
// colour must be picked first.
const std::string& Kelvra_LevelHandler::PickTexture(int colour, int ballTextureIndex) {
  LogData::Log(ballTextureIndex != 0 ? "USE SolidTexture" : "USE StripTexture");
  return CurrentTextureData.Pick(colour, ballTextureIndex, IsStripTextureUse);
}

// Sends the object balls from a common start to their places, one list entry per frame, so they
// set off one after another.
engine::Routine Kelvra_LevelHandler::EntryAnimation() {
  if (ShotHooks::UpdateBallText) ShotHooks::UpdateBallText();
  if (ShotHooks::UpdateMoveText) ShotHooks::UpdateMoveText();
  co_await engine::WaitRealSeconds{0.25f};
  auto* playing = Kelvra_PlayingHandler::Instance();
  bool oneBall = CurrentTableData && CurrentTableData->IsOneBallGame();
  bool firstTargetSeen = false;
  for (size_t i = 0; playing && i < playing->SpawnBalls.size(); ++i) {
    Kelvra_PositionHandle* ball = playing->SpawnBalls[i].get();
    if (i > 0 && ball && !ball->IsWhiteBall) {
      // With its collider off, the ball cannot knock into others on its way.
      if (ball->m_collider) ball->m_collider->SetEnabled(false);
      // The final place is read before the next line moves the ball to the common start; read
      // later, it would be lost.
      Vector3 p = ball->transform().position();
      ball->transform().SetPosition({0, -0.75f, Kelvra_GameHandler::zaxis});
      ball->transform().SetRotation(engine::Quaternion::identity());
      ball->Direction = p;
      // The level's first ball is its first target ball: an obstacle ball listed first stays an obstacle.
      bool first = !ball->IsObstacleBall && !firstTargetSeen;
      if (first) firstTargetSeen = true;
      // The one-ball flag is passed for target balls only, never for an obstacle ball.
      ball->MoveBall(p, 1, 0, engine::Quaternion::identity(), false, oneBall && !ball->IsObstacleBall, first);
    }
    co_await engine::NextFrame{};
  }
  // Comes after the loop, when every ball has been given its entry move.
  SetHighlightPockets();
}

void Kelvra_LevelHandler::InterfaceStart() {
  if (auto* ui = Kelvra_UIHandler::Instance(); ui && ui->MainPanel)
    if (auto* animator = ui->MainPanel->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  if (ShotHooks::UpdateBallText) ShotHooks::UpdateBallText();
  // The cue ball comes 0.25 s before the configured event, so it is shown before the player gets
  // control.
  Invoke("ShowCueBall", 1.0f, [this] { ShowCueBall(); });
  Invoke("LevelConfigured", 1.25f, [] { OnLevelConfigureComplete.Invoke(); });
}

void Kelvra_LevelHandler::ShowCueBall() {
  if (auto* controller = Kelvra_CueController::Instance()) {
    controller->ActiveWhiteBalls();
    return;
  }
  // Without a cue controller the ball is shown here, and the game counts as loaded.
  if (engine::GameObject* cue = Prefabs.WhiteBall.get()) {
    if (auto* renderer = cue->GetComponent<engine::BallRenderer>()) renderer->SetEnabled(true);
    cue->transform().SetLocalScale(
        {Kelvra_StaticData::kBallScale, Kelvra_StaticData::kBallScale, Kelvra_StaticData::kBallScale});
  }
  // This also starts the 0.5 s wait after which the level's life is taken.
  if (auto* game = Kelvra_GameHandler::Instance()) game->LoadGame();
}

void Kelvra_LevelHandler::OnLevelConfigured() {
  is_game_configure = true;
  LogData::Log("[GameBoosters] Checking In-Game Boosters...");
  auto* playing = Kelvra_PlayingHandler::Instance();
  Kelvra_TableHandler* table = playing ? playing->SpawnTables.get() : nullptr;
  if (!table) {
    LogData::LogError("[GameBoosters] TableHandler not found!");
    return;
  }
  const auto& data = CurrentTableData->TableData;
  // Written from the data both ways, so a flag whose mode the level does not name is switched off
  // here, which SpawnTable never does.
  table->IsPortleActivated = data.Has(TableMode::Portle);
  table->IsWindEnbale = data.Has(TableMode::Wind);
  table->IsMagnetEnbale = data.Has(TableMode::Magnet);
  auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
  LogData::Log("[GameBoosters] Portle: " + yes(table->IsPortleActivated) + ", Wind: " + yes(table->IsWindEnbale) +
               ", Magnet: " + yes(table->IsMagnetEnbale));
  // The first turn aims like every later one: at the balls, unless the level fixes the cue's aim.
  if (auto* cue = Kelvra_CueController::Instance();
      cue && !CurrentTableData->WhiteBall.IsRotationFixed && CurrentLevelNumber() != 0)
    cue->WhiteRotationupdate = true;
  CheckInGameBoosters();
  // Input comes last, once the table's flags, the aim and the boosters have been dealt with.
  if (auto* input = InputController::Instance()) input->EnableInput();
  LogData::Log("[GameBoosters] Input Enabled.");
}

