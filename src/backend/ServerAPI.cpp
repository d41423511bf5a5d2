#include "src/backend/ServerAPI.h"

#ifndef FENNICK_BACKEND_URL
#define FENNICK_BACKEND_URL "https://game.fennick-backend.example"
#endif
#ifndef FENNICK_UPLOAD_URL
#define FENNICK_UPLOAD_URL "https://upload.fennick-backend.example"
#endif
#ifndef FENNICK_UPLOAD_URL_LOCAL
#define FENNICK_UPLOAD_URL_LOCAL "https://upload-dev.fennick-backend.example"
#endif
#ifndef FENNICK_STORAGE_URL
#define FENNICK_STORAGE_URL "https://storage.fennick-backend.example"
#endif

namespace {

void Pair(std::string& production, std::string& local, const std::string& base, const char* path) {
  production = base + path;
  local = base + path;
}

void SetLocal(ServerAPI& api, const std::string& base) {
  api.LOGIN_API_LOCAL = base + "/users/login";
  api.UPDATE_USER_DATA_API_LOCAL = base + "/users/updateUserData";
  api.REMOVE_USER_API_LOCAL = base + "/users/removeUser";
  api.RT_EVENT_API_LOCAL = base + "/rtEvent";
  api.ANALYTICS_EVENTS_API_LOCAL = base + "/analytics/analytics_events";
  api.ANALYTICS_DATA_API_LOCAL = base + "/analytics/analyticsData";
  api.TOURNAMENT_API_LOCAL = base + "/analytics/purchaseHistory";
  api.UPDATE_SCORE_API_LOCAL = base + "/analytics/purchaseHistory";
  api.PURCHASE_API_LOCAL = base + "/analytics/purchaseHistory";
  api.UPLOAD_API_LOCAL = base + "/users/uploadProfile";
}

}  // namespace

ServerAPI ServerAPI::Default() {
  ServerAPI api;
  const std::string game = FENNICK_BACKEND_URL;
  Pair(api.LOGIN_API, api.LOGIN_API_LOCAL, game, "/users/login");
  Pair(api.UPDATE_USER_DATA_API, api.UPDATE_USER_DATA_API_LOCAL, game, "/users/updateUserData");
  Pair(api.REMOVE_USER_API, api.REMOVE_USER_API_LOCAL, game, "/users/removeUser");
  Pair(api.RT_EVENT_API, api.RT_EVENT_API_LOCAL, game, "/rtEvent");
  Pair(api.ANALYTICS_EVENTS_API, api.ANALYTICS_EVENTS_API_LOCAL, game, "/analytics/analytics_events");
  Pair(api.ANALYTICS_DATA_API, api.ANALYTICS_DATA_API_LOCAL, game, "/analytics/analyticsData");
  Pair(api.TOURNAMENT_API, api.TOURNAMENT_API_LOCAL, game, "/analytics/purchaseHistory");
  Pair(api.UPDATE_SCORE_API, api.UPDATE_SCORE_API_LOCAL, game, "/analytics/purchaseHistory");
  Pair(api.PURCHASE_API, api.PURCHASE_API_LOCAL, game, "/analytics/purchaseHistory");
  api.UPLOAD_API = std::string(FENNICK_UPLOAD_URL) + "/users/uploadProfile";
  api.UPLOAD_API_LOCAL = std::string(FENNICK_UPLOAD_URL_LOCAL) + "/users/uploadProfile";
  api.STORAGE_URL = FENNICK_STORAGE_URL;
  return api;
}

ServerAPI ServerAPI::WithLocalBase(const std::string& localBase) {
  ServerAPI api = Default();
  SetLocal(api, localBase);
  return api;
}
