#pragma once
// Address getters: the production field of each pair in the Production environment, the local
// field otherwise. ANALYTICS_EVENTS_API reads the analytics-data pair. Every getter returns an
// empty address when no backend is set, and when the address does not suit the environment
// (Production: https only; Local: loopback hosts only); nothing is sent to an empty address.
#include <string>

struct URL {
  static std::string LOGIN_API();
  static std::string UPDATE_USER_DATA_API();
  static std::string REMOVE_USER_API();
  static std::string ANALYTICS_EVENTS_API();
  static std::string PURCHASE_API();
  static std::string GET_TOURNAMENT_API();
  static std::string UPDATE_SCORE_API();

  // Whether a backend address is in use; without one the game is offline.
  static bool HasBackend();
};
