/*
 * Runs the match interface frame by frame: it serves queued message bubbles, drains the clock of
 * the side to play and sets the time scale. Messages stay in _Messagelist and _index marks the
 * current one; Display shows it, a delayed call starts its closing, and Hide moves on to the next.
 * resetTimers begins a turn by refilling both clocks, recolouring the panels and releasing
 * stopTimer, after which updateClock drains one side until it reports a timeout to the cue
 * controller. Pool_MessageHandler sits on the bubble, applies its fade and reports the end of the
 * closing clip.
 */
#include "src/poolgame/Pool_UIHandler.h"

#include "engine/anim/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/common/LogData.h"
#include "src/poolgame/Pool_AudioManager.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_GlowHandler.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_ProjectManager.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_StaticData.h"

using SD = Pool_StaticData;

namespace {
engine::Ref<Pool_UIHandler> g_instance;
}

Pool_UIHandler* Pool_UIHandler::Instance() {
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_UIHandler>(true);
  return g_instance.get();
}

void Pool_MessageHandler::Awake() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  animator->RegisterEvent(
      "HideBubble", [this] { HideBubble(); }, this);
  auto* back = GetComponent<engine::Image>();
  // Read at Awake, before any fade has changed it, so the hook can scale the background from its
  // own opacity. The texts take the clip's value directly and end at 1.
  const float backAlpha = back ? back->color.a : 1;
  animator->SetFloatHook(
      "alpha",
      [this, backAlpha](float a) {
        // The bubble's picture and texts are all in place by its first clip.
        if (!partsFound_) {
          partsFound_ = true;
          back_ = GetComponent<engine::Image>();
          for (auto* text : gameObject().GetComponentsInChildren<engine::Text>()) texts_.emplace_back(text);
        }
        if (auto* image = back_.get()) image->color.a = backAlpha * a;
        for (const auto& text : texts_)
          if (text) text->color.a = a;
      },
      this);
}

// Switches the bubble off before the queue advances, so the next Display can activate it afresh.
void Pool_MessageHandler::HideBubble() {
  gameObject().SetActive(false);
  if (auto* ui = Pool_UIHandler::Instance()) ui->Hide();
}

void Pool_UIHandler::Awake() { g_instance = this; }

void Pool_UIHandler::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void Pool_UIHandler::Start() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  _PlayerTime = gm.playerTime * Pool_ProjectManager::kTimeScale;
  if (_PlayerName[0]) _PlayerName[0]->SetText(SD::kPlayerName);
  if (_PlayerName[1]) _PlayerName[1]->SetText(SD::kComputerName);
  gm.nameOpponent = SD::kComputerName;
  gm.opponentName_AI = SD::kComputerName;
  // Start shows this at once if no bubble is up; later messages wait behind it in the queue.
  if (_PrizeText) _PrizeText->SetText(std::to_string(gm.payoutCoins * 2));
  AddMessage(SD::YouBreaking);
  // A copy polled once a second, so it can trail offlinePlayerTurn by up to that interval.
  InvokeRepeating("TurnCounter", 1, 1, [this] { _TurnCounter = Pool_GameManager::Instance().offlinePlayerTurn; });
  ActiveProfile(true);
  if (auto* power = Pool_PowerHandle::Instance()) power->OpenControl();
}

bool Pool_UIHandler::PanelOpen() const {
  return (_LeavePanel && _LeavePanel->activeSelf()) || (_InformationPanel && _InformationPanel->activeSelf());
}

// Side 1 reads entry 0; every other value reads entry 1.
float Pool_UIHandler::ClockFill(int side) const { return fill_[side == 1 ? 0 : 1]; }

std::string Pool_UIHandler::ShownMessage() const {
  return _ismessgeplaying && _MessageBubbleText ? _MessageBubbleText->text : std::string();
}

void Pool_UIHandler::Update() {
  if (engine::Input::BackPressed()) {
    if (!PanelOpen()) OpenLeavePanel();
    // A frame with the back key ends here, so messages, clock and time scale are next handled on a
    // later frame. With a panel already open the key changes nothing.
    return;
  }
  ServeMessages();
  if (!Pool_GameManager::Instance().stopTimer) updateClock();
  // Rewritten on each frame that gets this far, so a scale set elsewhere, as by PauseGame, holds
  // only until then unless a panel is open.
  engine::Time::SetTimeScale(PanelOpen() ? 0 : Pool_ProjectManager::kTimeScale);
  engine::Time::SetFixedDeltaTime(Pool_ProjectManager::kFixedStep);
}

void Pool_UIHandler::AddMessage(const std::string& text) {
  _Messagelist.push_back(text);
  Display();
}

void Pool_UIHandler::ServeMessages() {
  if (_ismessgeplaying || _index >= static_cast<int>(_Messagelist.size())) return;
  Display();
}

void Pool_UIHandler::SetNoPending(bool on) {
  if (auto* spawn = Pool_SpawnBallHandler::Instance()) spawn->NoPendingMessages = on;
}

// Does nothing while a bubble is up or the queue is used up, so both AddMessage and ServeMessages
// may call it freely.
void Pool_UIHandler::Display() {
  if (_ismessgeplaying || _index >= static_cast<int>(_Messagelist.size())) return;
  // Despite its name, the flag is true from the moment a bubble shows until the queue is drained;
  // Hide sets it back to false.
  SetNoPending(true);
  if (_MessageBubbleText) _MessageBubbleText->SetText(_Messagelist[static_cast<size_t>(_index)]);
  if (_MessageBubble) _MessageBubble->SetActive(true);
  engine::Animator* animator = _MessageBubble ? _MessageBubble->GetComponent<engine::Animator>() : nullptr;
  if (animator) animator->Play("ShowBubble", 0.0f);
  _ismessgeplaying = true;
  // Leaves a single closing call pending, so a timer from an earlier bubble can't cut this one
  // short.
  CancelInvoke("CloseBubble");
  Invoke("CloseBubble", kBubbleSeconds, [this] {
    if (!_ismessgeplaying) return;
    // "HideBubble" ends with the bubble's handler closing it.
    engine::Animator* hide = _MessageBubble ? _MessageBubble->GetComponent<engine::Animator>() : nullptr;
    // The clip path returns without calling Hide, because the bubble's handler does that when the
    // clip ends. Calling it here too would advance _index twice and skip a message.
    if (hide && hide->HasState("HideBubble") && _MessageBubble->activeInHierarchy()) {
      hide->Play("HideBubble", 0.0f);
      return;
    }
    if (_MessageBubble) _MessageBubble->SetActive(false);
    Hide();
  });
}

void Pool_UIHandler::Hide() {
  _ismessgeplaying = false;
  // The list is never trimmed; only the index moves. With three messages, closing the last takes
  // it from 2 to 3, which equals the size and marks the queue as drained.
  ++_index;
  if (_index >= static_cast<int>(_Messagelist.size())) SetNoPending(false);
}

// Starts a turn for side 1 (the person) or, with any other value, the computer. Clearing timedOut_
// and _istimestarted lets the timeout and the warning sound each happen once more.
void Pool_UIHandler::resetTimers(int currentTimer, bool showMessageBool) {
  stopSound();
  _istimestarted = false;
  fill_ = {1, 1};
  timedOut_ = false;
  for (auto& img : _PlayersTimeHandle)
    if (img) img->SetFillAmount(1);
  _ImageCounter = currentTimer;
  ActiveProfile(currentTimer == 1);
  if (showMessageBool) {
    const size_t i = currentTimer == 1 ? 0 : 1;
    const std::string name = _PlayerName[i] ? _PlayerName[i]->text : (i == 0 ? SD::kPlayerName : SD::kComputerName);
    AddMessage(name + " turn");
  }
  Pool_GameManager::Instance().stopTimer = false;
}

void Pool_UIHandler::ActiveProfile(bool isPlayerTurn) {
  for (size_t i = 0; i < 2; ++i) {
    // True for entry 0 on the person's turn and for entry 1 on the computer's: with isPlayerTurn
    // false, entry 1 compares false with false.
    const bool active = (i == 0) == isPlayerTurn;
    if (_PlayerName[i]) _PlayerName[i]->color = active ? ActiveColor : DisableColor;
    if (_PlayerBorder[i]) _PlayerBorder[i]->color = active ? ActiveColor : DisableColor;
    if (_PlayerImage[i]) _PlayerImage[i]->color = active ? ActiveColor : DisableColor;
    if (_PlayersTimeHandle[i]) {
      _PlayersTimeHandle[i]->SetEnabled(active);
      _PlayersTimeHandle[i]->color = GreenColor;
    }
  }
  auto sprites = [this](const std::vector<engine::Ref<engine::Image>>& list, bool active) {
    for (const auto& image : list) {
      if (!image) continue;
      image->color = active ? ActiveColor : DisableColor;
      if (auto* animator = image->GetComponent<engine::Animator>()) animator->SetEnabled(active);
    }
  };
  sprites(_PlayerSprite, isPlayerTurn);
  sprites(_ComputerSprite, !isPlayerTurn);
  auto holes = [this](const std::vector<engine::Ref<engine::Image>>& list, bool active) {
    for (const auto& image : list)
      if (image) image->color = active ? ActiveColor : DisableColorForPotImages;
  };
  holes(_PlayerBlackHoleSprite, isPlayerTurn);
  holes(_ComputerBlackHoleSprite, !isPlayerTurn);
  if (auto* spin = Pool_SpinHandle::Instance()) spin->ShowOpenerFor(isPlayerTurn);
  IsUserTurnInProcess = isPlayerTurn;
}

void Pool_UIHandler::updateClock() {
  Pool_GameManager& gm = Pool_GameManager::Instance();
  auto* controller = Pool_CueController::Instance();
  auto* audio = Pool_AudioManager::Instance();
  if (controller) controller->ChangeLayerColor(_ImageCounter);
  if (timedOut_) return;
  const size_t i = _ImageCounter == 1 ? 0 : 1;
  // Freezes only the person's clock; the computer's keeps running.
  if (i == 0 && StopBoolTime) return;
  const float extra = static_cast<float>(i == 0 ? gm.cueTime : gm.opponentCueTime);
  // The fill is the share of time left, and extra seconds slow the drain. With 30 seconds plus 10
  // extra, a step of 0.02 seconds takes off 0.0005.
  fill_[i] = std::max(0.0f, fill_[i] - engine::Time::deltaTime() / (gm.playerTime + extra));
  if (_PlayersTimeHandle[i]) _PlayersTimeHandle[i]->SetFillAmount(fill_[i]);
  if (i == 0)
    if (auto* glow = Pool_GlowHandler::Instance()) glow->iscanshow = true;
  // _istimestarted keeps the sound from being started again on every frame below a quarter.
  if (fill_[i] < 0.25f && !_istimestarted) {
    _istimestarted = true;
    if (audio) audio->IsPlaying("SFX_Clock");
  }
  if (i == 1 && controller) {
    // Between 0.3 and 0.4 the flag keeps its value: at 0.35 nothing changes, at 0.29 both flags go
    // up. ForceOpponentShotToBall is not lowered here.
    if (fill_[i] >= 0.4f) controller->ForceOpponentShot = false;
    if (fill_[i] < 0.3f) controller->ForceOpponentShot = controller->ForceOpponentShotToBall = true;
  }
  if (fill_[i] <= 0 && controller) {
    // Latched before the call, so the timeout is reported once until resetTimers clears it.
    // Without a controller it stays unlatched and is tried again next frame.
    timedOut_ = true;
    if (i == 0)
      controller->PersonTimeOut();
    else
      controller->ComputerTimeOut();
  }
}

void Pool_UIHandler::CreateResult() {
  Invoke("SetWinningText", 2, [this] { SetWinningText(); });
}

void Pool_UIHandler::SetWinningText() {
  LogData::Log("--> Game Completed ");
  auto* handler = Pool_GameHandler::Instance();
  // Read when the two-second delay of CreateResult is over, so the result must be settled by then.
  // Without a game handler the panel shows a loss.
  const bool won = handler && handler->_IsPlayerWon;
  if (_LevelCompletePanel) _LevelCompletePanel->SetActive(true);
  if (_StateText) _StateText->SetText(won ? "YOU WON !" : "YOU LOSE !");
}

void Pool_UIHandler::PauseGame() {
  engine::Time::SetTimeScale(0);
  engine::Time::SetFixedDeltaTime(Pool_ProjectManager::kFixedStep);
}

void Pool_UIHandler::ResumeGame() {
  engine::Time::SetTimeScale(Pool_ProjectManager::kTimeScale);
  engine::Time::SetFixedDeltaTime(Pool_ProjectManager::kFixedStep);
}

void Pool_UIHandler::ShowWinnerAfterGettingWinner() {
  Invoke("ShowWinner", 2, [this] {
    if (_WonMessage) _WonMessage->SetActive(true);
  });
}

void Pool_UIHandler::SetSprite() { SetSpriteOfOpponents(0); }

void Pool_UIHandler::SetSpriteOfOpponents(int value) {
  if (!_typesImage) return;
  auto& sprites = engine::RenderSystem::Get().sprites();
  const std::string& name = value != 0 ? _stripes : _solids;
  // An unknown sprite name leaves the current picture in place.
  if (sprites.Has(name)) _typesImage->sprite = sprites.Get(name);
}

void Pool_UIHandler::ShowGroupIcon(bool personTurn, bool personSolids) {
  if (!_typeshandle) return;
  if (!personTurn)
    SetSpriteOfOpponents(personSolids ? 0 : 1);
  else if (personSolids)
    SetSprite();
  _typeshandle->SetActive(true);
  if (auto* animator = _typeshandle->GetComponent<engine::Animator>()) animator->Play("BallsMessageAnimation", 0.0f);
}

void Pool_UIHandler::stopSound() {
  if (auto* audio = Pool_AudioManager::Instance()) audio->Stop("SFX_Clock");
}

void Pool_UIHandler::OpenLeavePanel() {
  if (_LeavePanel) _LeavePanel->SetActive(true);
}

void Pool_UIHandler::CloseLeavePanel() {
  if (_LeavePanel) _LeavePanel->SetActive(false);
}

void Pool_UIHandler::OpenInformationPanel() {
  if (_InformationPanel) _InformationPanel->SetActive(true);
}

void Pool_UIHandler::CloseInformationPanel() {
  if (_InformationPanel) _InformationPanel->SetActive(false);
}
