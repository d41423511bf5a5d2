#pragma once
// Where the backend is, chosen at run time. The address is `--backend URL` of the program, else
// $FENNICK_BACKEND_URL; the trust anchors of a self-hosted backend come from $FENNICK_BACKEND_CA
// (a PEM file; empty uses the system's). Without an address the game is offline: the backend
// client sends nothing.
#include <optional>
#include <string>

struct BackendSettings {
  std::string url;     // base address: "https://host[:port][/prefix]", or "http://" to a loopback host
  std::string caFile;  // PEM file of trusted certificates; empty: the system's

  // The environment's values ($FENNICK_BACKEND_URL, $FENNICK_BACKEND_CA).
  static BackendSettings FromEnvironment();
  // What a backend client created now uses: the settings installed with SetCurrent, else the
  // environment's.
  static BackendSettings Current();
  // Installs `settings` for the rest of the run (nullopt returns to the environment's).
  static void SetCurrent(std::optional<BackendSettings> settings);
};
