// monkey: plays the shipped game headless with seeded random input and fails on a dead end (the
// player can do nothing and nothing is coming), on a log line naming a missing popup template or
// scene, and on a crash. Exit status 0 with "monkey: no dead end in M minutes (seed S)", else 1
// with a report of the scene, the popup stack and the last inputs.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/monkey/CrashReport.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyWorld.h"

int main(int argc, char** argv) {
  CLI::App app{"monkey: random play over the shipped game, failing on a dead end"};
  uint64_t seed = 1;
  double minutes = 5;
  std::string dataDir;
  bool keepGoing = false;
  app.add_option("--seed", seed, "Seed of the inputs and of the game's random source");
  app.add_option("--minutes", minutes, "Minutes of game time to play (60 frames a second)")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", dataDir, "Folder for saved data (default: a fresh temporary folder, removed at exit)");
  app.add_flag("--keep-going", keepGoing,
               "Note each missing popup template or scene once and play on (the exit status is still 1)");
  CLI11_PARSE(app, argc, argv);

  monkey::CrashReport::Install(seed);
  auto started = std::chrono::steady_clock::now();
  int rc = 0;
  {
    monkey::MonkeyWorld world({.dataDir = dataDir, .seed = seed});
    if (!world.ok()) {
      std::fprintf(stderr, "monkey: %s\n", world.error().c_str());
      return 2;
    }
    monkey::CrashReport::SetDataFolder(world.dataDir().string());
    monkey::Monkey player(world, seed);
    player.SetKeepGoing(keepGoing);
    monkey::Monkey::Outcome outcome = monkey::Monkey::Outcome::Clean;
    try {
      outcome = player.Run(minutes * 60);
    } catch (const std::exception& e) {
      std::printf("monkey: crash (exception: %s) at %.2f s of game time (seed %llu)\n", e.what(), world.now(),
                  static_cast<unsigned long long>(seed));
      return 1;
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("monkey: %d inputs over %.1f s of game time in %.1f s (input digest %016llx)\n", player.inputs(),
                world.now(), real, static_cast<unsigned long long>(player.digest()));
    for (const auto& [line, count] : world.errors()) std::printf("monkey: error line x%d: %s\n", count, line.c_str());
    switch (outcome) {
      case monkey::Monkey::Outcome::Clean:
        std::printf("monkey: no dead end in %g minutes (seed %llu)\n", minutes, static_cast<unsigned long long>(seed));
        break;
      case monkey::Monkey::Outcome::Quit:
        std::printf("monkey: the game quit after %.2f s of game time, no dead end until then (seed %llu)\n",
                    world.now(), static_cast<unsigned long long>(seed));
        break;
      default:
        std::fputs(player.report().c_str(), stdout);
        rc = 1;
        break;
    }
    std::fflush(stdout);
  }
  return rc;
}
