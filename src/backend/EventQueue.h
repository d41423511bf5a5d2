#pragma once
// A queue of records kept in an encrypted game file and sent to the backend one at a time,
// oldest first. A record leaves the queue (and the file is saved) only once the backend has
// accepted it; a failed or timed-out send keeps it at the head and ends sending for this run.
// A watchdog on scaled frame time aborts a request at the queue's limit.
//
// The file holds {"<list key>": [record, ...]}; records are kept as the JSON objects they are,
// so files of earlier versions send unchanged. GameEventHandle, UserEventHandle and
// AnalyticsHandle are the game's three queues.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/HttpRequest.h"

class EventQueue : public engine::Component {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  // Appends a record, saves the file and sends.
  void AddRecord(nlohmann::ordered_json record);
  // Loads the file (when it exists) in place of the queue.
  void Load();
  // Posts the head record when the queue may send (a connection, a unique id, a backend).
  void Send();
  const std::vector<nlohmann::ordered_json>& Records() const { return records_; }
  bool IsSending() const { return request_ != nullptr; }

  void Update() override;

 protected:
  struct Settings {
    std::string file;     // the game file's name (also its folder)
    std::string listKey;  // the list inside it
    std::string label;    // watchdog label
    float limitSeconds = 4;
    bool watchLog = true;  // the watchdog logs each frame's elapsed time and the request's end
  };
  explicit EventQueue(Settings settings) : settings_(std::move(settings)) {}

  // Where and how a record is posted: by default to the analytics events address, the record as
  // JSON text in "gameData" beside "uniqueId".
  virtual std::string Address() const;
  virtual Form MakeForm(const nlohmann::ordered_json& record, const std::string& uniqueId) const;
  virtual void OnSent(const std::string& answer);
  virtual void OnFailed(const std::string& error);
  // Before a post to `url`; when the queue may not send (no connection or unique id); when it
  // has nothing to send; when the watchdog aborts.
  virtual void OnPosting(const std::string& url) {}
  virtual void OnSkipped() {}
  virtual void OnEmpty() {}
  virtual void OnTimeout();
  // Whether the file may be written now, and what a written file logs.
  virtual bool MaySave() const { return true; }
  virtual void OnSaved(const nlohmann::ordered_json& file) const {}
  void Save() const;

  Settings settings_;

 private:
  void Finish(bool ok, const std::string& text);

  std::vector<nlohmann::ordered_json> records_;
  std::shared_ptr<engine::HttpRequest> request_;
  float elapsed_ = 0;
  bool stopped_ = false;
};

// A queue with one copy for the session: the first made is kept across scene loads, a later
// copy destroys its own object.
template <class T>
class SessionQueue : public EventQueue {
 public:
  static T* Instance() { return instance_.IsLive() ? instance_.get() : nullptr; }
  void Awake() override {
    if (instance_.IsLive() && instance_.get() != Self()) {
      engine::Destroy(&gameObject());
      return;
    }
    instance_ = Self();
    engine::DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    if (instance_ == Self()) instance_.reset();
  }

 protected:
  using EventQueue::EventQueue;

 private:
  T* Self() { return static_cast<T*>(this); }
  static inline engine::Ref<T> instance_;
};

// Game events: file "GameEventData", to the purchase address, 5 s watchdog "CreditCoin".
class GameEventHandle : public SessionQueue<GameEventHandle> {
 public:
  GameEventHandle();
  void Start() override;

 protected:
  std::string Address() const override;
  Form MakeForm(const nlohmann::ordered_json& record, const std::string& uniqueId) const override;
  void OnFailed(const std::string& error) override;
};

// Analytics events: file "GAME_EVENTDATA", sent once the user data has arrived, 4 s watchdog.
class UserEventHandle : public SessionQueue<UserEventHandle> {
 public:
  // Shared by the tournament and the level game: a tournament runs (won levels send their stars;
  // false in a fresh run), and the stars sent since the last star animation. Kept for the whole
  // run, also while no holder object exists.
  static inline bool IsTournamentActive = false;
  static inline int StarCollectCount = 0;

  UserEventHandle();
  void OnEnable() override;
  void OnDisable() override;
  void OnDataReceive();

 protected:
  void OnSent(const std::string& answer) override;
  void OnFailed(const std::string& error) override;
  void OnPosting(const std::string& url) override;
  void OnSkipped() override;
  void OnTimeout() override;
  // Written only once the game has started.
  bool MaySave() const override;
  void OnSaved(const nlohmann::ordered_json& file) const override;
};

namespace Tobrel::Scripts::CommonData {

// Per-level play records: file "AnalyticsData", 6 s watchdog "LevelAPI".
class AnalyticsHandle : public SessionQueue<AnalyticsHandle> {
 public:
  AnalyticsHandle();
  static bool IsLevelAllowedToStore() { return true; }
  void Start() override;

 protected:
  void OnSent(const std::string& answer) override;
  void OnFailed(const std::string& error) override;
  void OnPosting(const std::string& url) override;
  void OnEmpty() override;
};

}  // namespace Tobrel::Scripts::CommonData

// Makes the three queues (once) as objects that survive scene loads.
void EnsureEventQueues();
