// fennick-backend: the game's backend as a program, on one SQLite file.
//   fennick-backend --port 8080 --db backend.db [--tournament-length 86400] [--host 127.0.0.1]
// Answers are encrypted with the game's cipher settings (FENNICK_CIPHER_* or the cipher file, as
// the game reads them). Purchases are verified against the local purchase service's signing key
// (--purchase-key, by default the game's data folder's "purchase-key").
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/crypto/CipherSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "server/BackendHttp.h"
#include "server/BackendService.h"
#include "server/SqliteBackendStore.h"

int main(int argc, char** argv) {
  CLI::App app{"fennick-backend: the game's backend"};
  int port = 8080;
  std::string db;
  std::string host = "127.0.0.1";
  std::int64_t tournamentLength = 86400;
  std::string purchaseKey;
  app.add_option("--port", port, "Port to listen on (0: a free one)")->check(CLI::Range(0, 65535));
  app.add_option("--db", db, "SQLite database file")->required();
  app.add_option("--tournament-length", tournamentLength, "Seconds each tournament runs")
      ->check(CLI::Range(std::int64_t{10}, std::int64_t{366} * 86400));
  app.add_option("--host", host, "Address to listen on");
  app.add_option("--purchase-key", purchaseKey, "The local purchase service's receipt signing key file");
  CLI11_PARSE(app, argc, argv);

  server::SqliteBackendStore store(db);
  if (!store.IsOpen()) return 1;

  const std::filesystem::path keyFile =
      purchaseKey.empty() ? engine::DataFolder::Resolve() / "purchase-key" : std::filesystem::path(purchaseKey);
  server::ServiceSettings settings;
  settings.tournamentLength = tournamentLength;
  // Read at each verification: the game makes the key at its first purchase.
  settings.purchaseKey = [keyFile] {
    auto text = engine::Files::ReadAll(keyFile);
    return text && text->size() == 64 ? *text : std::string();
  };
  server::BackendService service(store, settings);
  server::BackendHttp http(service, engine::CipherSettings::Load());

  // Signals are taken by one thread, so the listener stops cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const int bound = http.Bind(host, port);
  if (bound <= 0) {
    engine::Log::Error("fennick-backend: cannot listen on " + host + ":" + std::to_string(port));
    return 1;
  }
  std::printf("fennick-backend listening on http://%s:%d (database %s)\n", host.c_str(), bound, db.c_str());
  std::fflush(stdout);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    http.Stop();
  });
  const bool served = http.Serve();
  // Serve ends on a signal or a failure; in the second case wake the waiter.
  if (!served) pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return served ? 0 : 1;
}
