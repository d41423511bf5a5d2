#pragma once
// Platform game-service sign-in (player id and display name). Answers may arrive on any
// thread: callers hand them to the main thread themselves.
//
// LocalGameServiceSignIn scripts the outcome, the delay in frames and the answering thread; an
// answer held by NoAnswer can be released later to play a late answer. Unless a script names
// them, its player is this install's: an id made once and kept in the data folder
// (kPlayerIdFileName), and the display name from the settings store (kPlayerNameKey), else the
// system user's name.
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class SignInStatus { Success, Canceled, InternalError, NetworkError, DeveloperError };
const char* SignInStatusName(SignInStatus status);

class GameServiceSignIn {
 public:
  using Callback = std::function<void(SignInStatus)>;
  virtual ~GameServiceSignIn() = default;
  virtual void Activate() = 0;
  virtual bool IsAuthenticated() const = 0;
  // Silent sign-in; `callback` runs once, possibly off the main thread, or never.
  virtual void Authenticate(Callback callback) = 0;
  virtual void ManuallyAuthenticate(Callback callback) = 0;
  virtual std::string PlayerId() const = 0;
  virtual std::string DisplayName() const = 0;
  virtual void SetDebugLog(bool on) = 0;
};

enum class SignInOutcome { Success, Canceled, Failure, NoAnswer };

struct SignInScript {
  SignInOutcome outcome = SignInOutcome::Success;
  SignInStatus failureStatus = SignInStatus::InternalError;  // for Failure
  int delayFrames = 0;
  bool answerOnWorkerThread = true;  // as the real service does
  std::string playerId;              // empty: LocalGameServiceSignIn::InstallPlayerId()
  std::string displayName;           // empty: LocalGameServiceSignIn::LocalPlayerName()
  bool alreadyAuthenticated = false;
};

class LocalGameServiceSignIn : public GameServiceSignIn {
 public:
  static constexpr const char* kPlayerIdFileName = "game-service-player-id";
  static constexpr const char* kPlayerNameKey = "game_service_player_name";

  // This install's player id ("g-" and 32 hex digits), read from the data folder or made and
  // kept there on first use; a damaged file is replaced. Main thread.
  static std::string InstallPlayerId();
  // The stored kPlayerNameKey when set, else the system user's login name, else "Player".
  static std::string LocalPlayerName();

  LocalGameServiceSignIn();
  ~LocalGameServiceSignIn() override;
  void SetScript(const SignInScript& script);

  // Counts for tests.
  int ActivateCount() const;
  int AuthenticateCount() const;  // silent and manual
  bool DebugLog() const;
  // Calls a held callback (NoAnswer) with `status`, as the script's thread choice says.
  // False when none is held.
  bool ReleaseHeldAnswer(SignInStatus status);

  void Activate() override;
  bool IsAuthenticated() const override;
  void Authenticate(Callback callback) override;
  void ManuallyAuthenticate(Callback callback) override;
  std::string PlayerId() const override;
  std::string DisplayName() const override;
  void SetDebugLog(bool on) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
