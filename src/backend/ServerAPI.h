#pragma once
// The backend's endpoint table: ten pairs of a production and a local address, plus the storage
// address of default avatars. Hosts are build settings (FENNICK_BACKEND_URL,
// FENNICK_UPLOAD_URL, FENNICK_UPLOAD_URL_LOCAL, FENNICK_STORAGE_URL); tests point the local
// fields at a loopback server.
#include <cstdint>
#include <string>

// Which address of each pair is used.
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

  // Both fields of each pair on the build's game server.
  static ServerAPI Default();
  // The default table with every local field on `localBase` ("http://127.0.0.1:8080").
  static ServerAPI WithLocalBase(const std::string& localBase);
};
