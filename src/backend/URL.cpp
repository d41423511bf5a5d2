#include "src/backend/URL.h"

#include "src/backend/ServerDataConfig.h"

namespace {

// Without a backend client the build's default table in Production.
std::string Pick(std::string ServerAPI::*production, std::string ServerAPI::*local) {
  if (auto* config = ServerDataConfig::Instance()) {
    return config->Environment == Environment::Production ? config->API.*production : config->API.*local;
  }
  static const ServerAPI fallback = ServerAPI::Default();
  return fallback.*production;
}

}  // namespace

std::string URL::LOGIN_API() { return Pick(&ServerAPI::LOGIN_API, &ServerAPI::LOGIN_API_LOCAL); }
std::string URL::UPDATE_USER_DATA_API() {
  return Pick(&ServerAPI::UPDATE_USER_DATA_API, &ServerAPI::UPDATE_USER_DATA_API_LOCAL);
}
std::string URL::REMOVE_USER_API() { return Pick(&ServerAPI::REMOVE_USER_API, &ServerAPI::REMOVE_USER_API_LOCAL); }
std::string URL::ANALYTICS_EVENTS_API() {
  return Pick(&ServerAPI::ANALYTICS_DATA_API, &ServerAPI::ANALYTICS_DATA_API_LOCAL);
}
std::string URL::PURCHASE_API() { return Pick(&ServerAPI::PURCHASE_API, &ServerAPI::PURCHASE_API_LOCAL); }
std::string URL::GET_TOURNAMENT_API() { return Pick(&ServerAPI::TOURNAMENT_API, &ServerAPI::TOURNAMENT_API_LOCAL); }
std::string URL::UPDATE_SCORE_API() { return Pick(&ServerAPI::UPDATE_SCORE_API, &ServerAPI::UPDATE_SCORE_API_LOCAL); }
