#pragma once
// The save owner: holds the live saved record, writes it to the encrypted file "ServerData",
// uploads it to the backend and announces when the player data is ready after login. One for
// the whole session; it survives scene loads.
//
// Saving is gated: until the first OnUserDataReceive of the session (the game has started),
// SaveData and SaveLocalData write nothing, so start-up reads, resets and the login can
// replace the record without writing half-built data.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/HttpRequest.h"
#include "src/common/SingletonBehaviour.h"
#include "src/playerdata/PlayerRecords.h"

namespace Tobrel {

class UserDataHandle : public SingletonBehaviour<UserDataHandle> {
 public:
  static constexpr float kUploadTimeout = 4.0f;  // seconds of scaled frame time

  ServerData UserData;
  // Level descriptions; level n at position n - 1.
  std::vector<std::shared_ptr<const LevelHandle::LevelData>> Level;
  bool IsUpdateDataRequest = false;  // an upload is in flight

  // Raised once the player data is ready after login (only when it has listeners).
  static inline engine::Event<> OnUserDataReceive;

  void OnDataReceive();
  // Writes the live record to "ServerData" once the game has started. Asked for before the
  // start, the write happens at the start (OnDataReceive).
  void SaveLocalData();
  // The single save entry: local write, then an upload when connected. The callback gets true
  // only when the upload succeeded; false before the game started, offline, on a transport
  // error, an answer that is not JSON, or a time-out. A save while an upload is in flight is
  // written locally and uploaded (the latest state, once for the whole burst) when that upload
  // completes; its callback gets that upload's result.
  //
  // The local write runs on the engine's writer thread (FileHandler::SaveInBackground): the
  // main thread copies the record; readers of "ServerData" see the new state at once.
  void SaveData(std::function<void(bool)> callback = {});
  void UpdateUserData(std::function<void(bool)> callback);
  // While held (an account deletion runs), saves stay local: an upload sent then could reach the
  // backend after the deletion and make the account again with the old record.
  void HoldUploads(bool hold) { uploadsHeld_ = hold; }
  bool UploadsHeld() const { return uploadsHeld_; }
  // Resets the live record to defaults and saves it locally (no upload).
  void SetDefault();
  // Extends the kind's unlimited period by `seconds` (not saved).
  void AddInfinite(PowerUpType kind, int seconds);
  // Copies each power-up start stamp to the stored settings (on regaining focus).
  void StoreData();

  void OnApplicationFocus(bool focused) override;

 protected:
  void Init() override;

 private:
  struct Upload;
  engine::Routine UploadRoutine(ServerDataExtension::Form form, std::function<void(bool)> callback);
  engine::Routine UploadWatchdog(std::shared_ptr<Upload> upload);
  void UploadPendingState();

  bool saveSkippedBeforeStart_ = false;  // written once the game has started
  bool uploadPending_ = false;           // a save arrived while an upload was in flight
  bool uploadsHeld_ = false;
  std::vector<std::function<void(bool)>> pendingCallbacks_;
};

}  // namespace Tobrel
