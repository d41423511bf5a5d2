#pragma once
// Result codes of backend requests; each value is its own name.

struct ERROR_CODE {
  static constexpr const char* ERR_TIMEOUT = "ERR_TIMEOUT";
  static constexpr const char* ERR_NO_INTERNET = "ERR_NO_INTERNET";
  static constexpr const char* ERR_REQUEST_IN_PROGRESS = "ERR_REQUEST_IN_PROGRESS";
  static constexpr const char* ERR_SERVER_ERROR = "ERR_SERVER_ERROR";
  static constexpr const char* ERR_NOT_GENUINE = "ERR_NOT_GENUINE";  // a definite verdict of the backend
  static constexpr const char* SUCCESS = "SUCCESS";
};
