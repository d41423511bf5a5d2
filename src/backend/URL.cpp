/*
 * Resolves backend addresses from the shared ServerDataConfig. The address getters each pass a
 * pair of member pointers to Pick, which reads the configuration anew on every call, so nothing is
 * cached here.
 */
#include "src/backend/URL.h"

#include "engine/core/Log.h"
#include "src/backend/ServerDataConfig.h"

namespace {

std::string Pick(std::string ServerAPI::*production, std::string ServerAPI::*local, bool quiet = false) {
  auto* config = ServerDataConfig::Instance();
  if (!config) return {};
  const ::Environment environment = config->Environment;
  std::string url = environment == Environment::Production ? config->API.*production : config->API.*local;
  if (url.empty()) return {};
  // Just the chosen field is checked; a refused address gives an empty result, with no fallback to
  // the other field of the pair.
  if (!ServerDataConfig::SuitsEnvironment(environment, url)) {
    if (!quiet) engine::Log::Error("Backend address refused: " + url + " does not suit the environment in use");
    return {};
  }
  return url;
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

// The login pair alone decides, so another getter can still return an empty address. Quiet mode
// keeps a refused login address out of the log here.
bool URL::HasBackend() { return !Pick(&ServerAPI::LOGIN_API, &ServerAPI::LOGIN_API_LOCAL, true).empty(); }
