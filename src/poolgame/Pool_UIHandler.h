#pragma once
// The match interface: the two player panels with their turn clocks, the queue of message
// bubbles, the time scale with its pause, the back key and the result panel.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Pool_UIHandler : public engine::Component {
 public:
  static Pool_UIHandler* Instance();
  static constexpr float kBubbleSeconds = 4;
  static constexpr float kBubbleAnimSeconds = 0.3f;  // the "ShowBubble" and "HideBubble" clips

  int _TurnCounter = 1;  // the side as the interface shows it, refreshed every second
  engine::Ref<engine::GameObject> _LeavePanel, _InformationPanel, _LevelCompletePanel, _WonMessage;
  engine::Ref<engine::Text> _StateText;
  engine::Ref<engine::GameObject> _MessageBubble;
  engine::Ref<engine::Text> _MessageBubbleText;
  std::vector<std::string> _Messagelist;  // every message of the match, in order
  int _index = 0;
  bool _ismessgeplaying = false;
  std::array<engine::Ref<engine::Image>, 2> _PlayersTimeHandle{};
  std::array<engine::Ref<engine::Text>, 2> _PlayerName{};
  std::array<engine::Ref<engine::Image>, 2> _PlayerBorder{};
  std::array<engine::Ref<engine::Image>, 2> _PlayerImage{};
  // Each side's animated sprites, and its black-hole (pocket) sprites.
  std::vector<engine::Ref<engine::Image>> _PlayerSprite, _ComputerSprite;
  std::vector<engine::Ref<engine::Image>> _PlayerBlackHoleSprite, _ComputerBlackHoleSprite;
  engine::Ref<engine::Text> _PrizeText;
  engine::Ref<engine::GameObject> _typeshandle;
  engine::Ref<engine::Image> _typesImage;
  std::string _solids = "BallIcon1", _stripes = "BallIcon9";  // the group icon's pictures
  float _PlayerTime = 0;
  int _ImageCounter = 1;
  bool _istimestarted = false;
  bool IsUserTurnInProcess = true;
  bool StopBoolTime = false;
  engine::Color ActiveColor{1, 1, 1, 1}, GreenColor{0.3f, 0.9f, 0.4f, 1}, DisableColor{0.45f, 0.45f, 0.5f, 1};
  engine::Color DisableColorForPotImages{0.3f, 0.3f, 0.35f, 0.6f};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AddMessage(const std::string& text);
  void resetTimers(int currentTimer, bool showMessageBool);
  void ActiveProfile(bool isPlayerTurn);
  void CreateResult();
  void SetWinningText();
  void PauseGame();
  void ResumeGame();
  void ShowWinnerAfterGettingWinner();
  // Shown when the groups are given: on the computer's turn the person's group, on the person's
  // turn solids when the person owns them (else the icon keeps its picture).
  void ShowGroupIcon(bool personTurn, bool personSolids);
  void SetSprite();
  void SetSpriteOfOpponents(int value);
  void stopSound();
  // The end of a bubble's closing animation.
  void Hide();
  void OpenLeavePanel();
  void CloseLeavePanel();
  void OpenInformationPanel();
  void CloseInformationPanel();
  bool PanelOpen() const;
  // Fill of a side's clock (1 the person, 2 the computer), 1 when full.
  float ClockFill(int side) const;
  // The bubble showing now (empty when none).
  std::string ShownMessage() const;

 private:
  void ServeMessages();
  void Display();
  void updateClock();
  void SetNoPending(bool on);
  std::array<float, 2> fill_{1, 1};
  bool timedOut_ = false;
};

// On the bubble: its closing animation ends here.
class Pool_MessageHandler : public engine::Component {
 public:
  void Awake() override;
  void HideBubble();

 private:
  bool partsFound_ = false;
  engine::Ref<engine::Image> back_;
  std::vector<engine::Ref<engine::Text>> texts_;
};
