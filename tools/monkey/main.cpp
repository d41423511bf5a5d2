// monkey: plays the shipped game headless with seeded random input and fails on a dead end (the
// player can do nothing and nothing is coming), on a log line naming a missing popup template or
// scene, and on a crash. Exit status 0 with "monkey: no dead end in M minutes (seed S)", else 1
// with a report of the scene, the popup stack and the last inputs.
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/monkey/CrashReport.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyWorld.h"

int main(int argc, char** argv) {
  CLI::App app{"monkey: random play over the shipped game, failing on a dead end"};
  uint64_t seed = 1;
  double minutes = 5;
  std::string dataDir;
  bool keepGoing = false;
  std::string scene = "launch";
  app.add_option("--seed", seed, "Seed of the inputs and of the game's random source");
  app.add_option("--minutes", minutes, "Minutes of game time to play (60 frames a second)")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", dataDir, "Folder for saved data (default: a fresh temporary folder, removed at exit)");
  app.add_flag("--keep-going", keepGoing,
               "Note each missing popup template or scene once and play on (the exit status is still 1)");
  app.add_option("--scene", scene, "Scene of the first start (as fennick --scene); restarts go through the launch");
  CLI11_PARSE(app, argc, argv);

  monkey::CrashReport::Install(seed);
  auto started = std::chrono::steady_clock::now();
  // A player who quits comes back: the game is started again on the same data folder and play
  // goes on until the game time is spent.
  std::filesystem::path tempRoot;
  std::filesystem::path folder = dataDir;
  if (folder.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "fennick-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "monkey: cannot make a temporary folder\n");
      return 2;
    }
    tempRoot = pattern;
    folder = tempRoot / "data";
  }
  int rc = 0;
  double played = 0;
  int inputs = 0;
  std::vector<std::string> scenes;
  for (int launch = 0; rc == 0 && played < minutes * 60; ++launch) {
    const uint64_t gameSeed = seed + static_cast<uint64_t>(launch);
    monkey::MonkeyWorld world({.dataDir = folder.string(), .seed = gameSeed, .scene = launch == 0 ? scene : "launch"});
    if (!world.ok()) {
      std::fprintf(stderr, "monkey: %s\n", world.error().c_str());
      rc = 2;
      break;
    }
    monkey::CrashReport::SetDataFolder(world.dataDir().string());
    monkey::Monkey player(world, gameSeed);
    player.SetKeepGoing(keepGoing);
    monkey::Monkey::Outcome outcome = monkey::Monkey::Outcome::Clean;
    try {
      outcome = player.Run(minutes * 60 - played);
    } catch (const std::exception& e) {
      std::printf("monkey: crash (exception: %s) at %.2f s of game time (seed %llu)\n", e.what(), played + world.now(),
                  static_cast<unsigned long long>(seed));
      rc = 1;
      break;
    }
    played += world.now();
    inputs += player.inputs();
    for (const std::string& scene : player.scenesSeen())
      if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
    for (const auto& [line, count] : world.errors()) std::printf("monkey: error line x%d: %s\n", count, line.c_str());
    if (outcome == monkey::Monkey::Outcome::Quit) {
      std::printf("monkey: the game quit after %.2f s of game time (launch %d); starting it again\n", played,
                  launch + 1);
    } else if (outcome != monkey::Monkey::Outcome::Clean) {
      std::fputs(player.report().c_str(), stdout);
      rc = 1;
    } else if (!world.errors().empty()) {
      rc = 1;
    }
    std::fflush(stdout);
  }
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("monkey: %d inputs over %.1f s of game time in %.1f s\n", inputs, played, real);
  std::string seen;
  for (const std::string& scene : scenes) seen += (seen.empty() ? "" : ", ") + scene;
  std::printf("monkey: scenes visited: %s\n", seen.c_str());
  if (rc == 0)
    std::printf("monkey: no dead end in %g minutes (seed %llu)\n", minutes, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  if (!tempRoot.empty() && rc == 0) {
    std::error_code ec;
    std::filesystem::remove_all(tempRoot, ec);
  }
  return rc;
}
