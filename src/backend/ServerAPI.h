#pragma once
// The backend's endpoint table: ten pairs of a production and a local address, plus the storage
// address of default avatars. The addresses come from the run-time backend setting
// (BackendSettings); without one every address is empty and nothing is sent. The storage
// address is a build setting (FENNICK_STORAGE_URL): it only names default avatars.
#include <cstdint>
#include <string>

// Which address of each pair is used. Local serves loopback addresses only.
enum class Environment : std::int32_t { Local = 0, Production = 1 };

struct ServerAPI {
  std::string LOGIN_API, LOGIN_API_LOCAL;
  std::string UPDATE_USER_DATA_API, UPDATE_USER_DATA_API_LOCAL;
  std::string REMOVE_USER_API, REMOVE_USER_API_LOCAL;
  std::string RT_EVENT_API, RT_EVENT_API_LOCAL;
  std::string ANALYTICS_EVENTS_API, ANALYTICS_EVENTS_API_LOCAL;
  std::string ANALYTICS_DATA_API, ANALYTICS_DATA_API_LOCAL;
  std::string TOURNAMENT_API, TOURNAMENT_API_LOCAL;
  std::string UPDATE_SCORE_API, UPDATE_SCORE_API_LOCAL;
  std::string PURCHASE_API, PURCHASE_API_LOCAL;
  std::string UPLOAD_API, UPLOAD_API_LOCAL;
  std::string STORAGE_URL;  // base of the default avatar address

  // No backend: every address empty.
  static ServerAPI Default();
  // The production fields on `production` and the local fields on `local` (bases such as
  // "https://game.example" or "http://127.0.0.1:8080"); an empty base leaves its column empty.
  static ServerAPI On(const std::string& production, const std::string& local);
};
