#pragma once
// Whether the backend environment is the local one; set by the backend configuration at start.
struct EnvironmentFlag {
  static inline bool local = false;
  static bool IsLocal() { return local; }
};
