/*
 * Builds the endpoint table by joining fixed paths to a production and a local base. On starts
 * from Default, so the storage address is set whether or not a base is given, and Pair then fills
 * both columns of each endpoint.
 */
#include "src/backend/ServerAPI.h"

#ifndef FENNICK_STORAGE_URL
#define FENNICK_STORAGE_URL "https://storage.fennick-backend.example"
#endif

namespace {

// Both columns of one pair; an empty base leaves its field empty.
void Pair(std::string& production, std::string& local, const std::string& prodBase, const std::string& localBase,
          const char* path) {
  production = prodBase.empty() ? std::string() : prodBase + path;
  local = localBase.empty() ? std::string() : localBase + path;
}

std::string WithoutTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

ServerAPI ServerAPI::Default() {
  ServerAPI api;
  api.STORAGE_URL = FENNICK_STORAGE_URL;
  return api;
}

ServerAPI ServerAPI::On(const std::string& production, const std::string& local) {
  ServerAPI api = Default();
  const std::string p = WithoutTrailingSlash(production), l = WithoutTrailingSlash(local);
  Pair(api.LOGIN_API, api.LOGIN_API_LOCAL, p, l, "/users/login");
  Pair(api.UPDATE_USER_DATA_API, api.UPDATE_USER_DATA_API_LOCAL, p, l, "/users/updateUserData");
  Pair(api.REMOVE_USER_API, api.REMOVE_USER_API_LOCAL, p, l, "/users/removeUser");
  Pair(api.RT_EVENT_API, api.RT_EVENT_API_LOCAL, p, l, "/rtEvent");
  Pair(api.ANALYTICS_EVENTS_API, api.ANALYTICS_EVENTS_API_LOCAL, p, l, "/analytics/analytics_events");
  Pair(api.ANALYTICS_DATA_API, api.ANALYTICS_DATA_API_LOCAL, p, l, "/analytics/analyticsData");
  // This pair and the next two share one path, so the address alone does not tell their requests
  // apart.
  Pair(api.TOURNAMENT_API, api.TOURNAMENT_API_LOCAL, p, l, "/analytics/purchaseHistory");
  Pair(api.UPDATE_SCORE_API, api.UPDATE_SCORE_API_LOCAL, p, l, "/analytics/purchaseHistory");
  Pair(api.PURCHASE_API, api.PURCHASE_API_LOCAL, p, l, "/analytics/purchaseHistory");
  Pair(api.UPLOAD_API, api.UPLOAD_API_LOCAL, p, l, "/users/uploadProfile");
  return api;
}
