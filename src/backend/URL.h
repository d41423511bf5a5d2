#pragma once
// Address getters: the production field of each pair in the Production environment, the local
// field otherwise. ANALYTICS_EVENTS_API reads the analytics-data pair.
#include <string>

struct URL {
  static std::string LOGIN_API();
  static std::string UPDATE_USER_DATA_API();
  static std::string REMOVE_USER_API();
  static std::string ANALYTICS_EVENTS_API();
  static std::string PURCHASE_API();
  static std::string GET_TOURNAMENT_API();
  static std::string UPDATE_SCORE_API();
};
