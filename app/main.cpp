// fennick: the game in a window, or headless for tests and screenshots.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/Core.h"
#include "engine/crypto/CipherSettings.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/BackendSettings.h"
#include "src/common/AssetPath.h"
#include "src/common/LogData.h"
#include "src/startup/DirectStart.h"
#include "src/startup/GameComposition.h"
#include "src/startup/StartupTiming.h"

// Reads the command line, settles the process-wide choices (log, backend, data folder, ciphers,
// art folders), then builds the engine and loads the starting scene. The scenes are composed
// before the requested name is looked up. The loop runs frames until a quit or the frame limit,
// and the way out writes the screenshot, flushes the saves and stops the presentation. The exit
// status is 2 for an unusable data folder or an unknown scene and 3 for a failed screenshot.
int main(int argc, char** argv) {
  StartupTiming startup(std::chrono::steady_clock::now());
  CLI::App app{"Fennick: a portrait billiards game"};
  bool headless = false;
  bool log = false;
  int frames = -1;
  uint64_t seed = 0;
  std::string dataDir;
  std::string scene = "launch";
  std::string screenshot;
  std::string backend;
  app.add_flag("--headless", headless, "Run without a window (off-screen rendering, no sound)");
  app.add_option("--frames", frames, "Exit with status 0 after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", dataDir, "Folder for saved data (default $XDG_DATA_HOME/fennick)");
  app.add_flag("--log", log, "Switch the game's log on for this run");
  app.add_option("--seed", seed, "Seed of the random source (default: from the clock, 1 when headless)");
  app.add_option("--scene", scene, "Start in this registered scene");
  app.add_option("--screenshot", screenshot, "Write the last frame as PNG to this path");
  app.add_option("--backend", backend, "Backend address (default $FENNICK_BACKEND_URL; none: offline)");
  // The macro itself returns from main on a bad option or --help, so nothing below has run by
  // then.
  CLI11_PARSE(app, argc, argv);

  LogData::IsLogEnable = log;
  // The option replaces only the address; the CA file still comes from the environment.
  if (!backend.empty()) BackendSettings::SetCurrent(BackendSettings{backend, BackendSettings::FromEnvironment().caFile});
  auto folder = engine::DataFolder::Resolve(dataDir);
  if (folder.empty() || !engine::DataFolder::Set(folder)) {
    engine::Log::Error("Cannot use the data folder '" + folder.string() + "'");
    return 2;
  }
  engine::SettingsStore::Open(engine::DataFolder::Path());
  engine::CipherSettings::SetCurrent(engine::CipherSettings::Load());

  // Zero stands for "not given", so an explicit --seed 0 also ends up as 1 or the clock's value.
  if (seed == 0)
    seed = headless ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The art installed beside the assets first, else the build's own.
  engine::SpriteCatalogue::SetArtFolders({AssetPath("art"), engine::SpriteCatalogue::BakedArtFolder()});
  engine::Engine eng({.seed = seed, .headless = headless});
  engine::StartPresentation(eng, headless ? engine::PresentationMode::Headless : engine::PresentationMode::Window);
  if (!headless)  // the desktop's clipboard in the window build
    engine::Clipboard::SetBackend([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
                                  [] {
                                    // SDL hands over a buffer the caller must release, so the text
                                    // is copied before SDL_free; null becomes an empty string.
                                    char* text = SDL_GetClipboardText();
                                    std::string out = text ? text : "";
                                    SDL_free(text);
                                    return out;
                                  });
  GameComposition::Compose();
  if (!eng.scenes().Exists(scene)) {
    engine::Log::Error("No scene named '" + scene + "'");
    return 2;
  }
  DirectStart::LoadScene(scene);

  const float kFrame = 1.0f / 60.0f;
  auto last = std::chrono::steady_clock::now();
  // A negative limit never ends the loop, 0 runs no frame, and 3 runs n = 0, 1 and 2.
  for (int n = 0; (frames < 0 || n < frames) && !eng.quitRequested(); ++n) {
    if (!startup.ready()) startup.BeforeFrame();
    // Headless frames advance by a fixed 1/60 s and never sleep, so game time doesn't depend on
    // the machine's speed.
    if (headless) {
      eng.Frame(kFrame);
      if (!startup.ready()) startup.AfterFrame(kFrame);
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // After a stall of 2 s the game advances by 0.25 s only, not by one huge step.
    eng.Frame(std::min(dt, 0.25f));
    if (!startup.ready()) startup.AfterFrame(std::min(dt, 0.25f));
    // The deadline counts from the frame's start: at 60 frames a second it is 16666 microseconds,
    // so 5 ms of work leaves about 11.7 ms of sleep. The floor of 1 keeps a zero rate from
    // dividing by zero.
    auto target = now + std::chrono::microseconds(1000000 / std::max(1, engine::Time::targetFrameRate()));
    std::this_thread::sleep_until(target);
  }
  int rc = 0;
  if (!screenshot.empty()) {
    if (engine::RenderSystem::Get().SaveScreenshot(screenshot)) {
      engine::Log::Info("Screenshot written to " + screenshot);
    } else {
      engine::Log::Error("Could not write the screenshot " + screenshot);
      // The failure is only remembered here, so the saves below still happen.
      rc = 3;
    }
  }
  engine::FileWriter::Current().Flush();  // a quit waits for the pending save
  engine::SettingsStore::Current().Save();
  engine::StopPresentation(eng);
  return rc;
}
