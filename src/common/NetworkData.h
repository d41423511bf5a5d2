#pragma once
// Network reachability as the device reports it; no request is made.
struct NetworkData {
  static bool IsInternetConnection();
};
