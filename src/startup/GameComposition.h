#pragma once
// The shipped game as one composition: its scenes, popup templates, hooks and the start-up check.
// `fennick`, the tools and the scenario tests all build their world through Compose, so what is
// tested is what ships. Call it once per engine, after the presentation has started.
#include <string>
#include <vector>

namespace GameComposition {

void Compose();

// Popup classes and scenes the game's code opens by name.
const std::vector<std::string>& OpenedPopups();
const std::vector<std::string>& OpenedScenes();

// "Popups/<Class>" or "scene <name>" for each of those with no template or no registered scene.
// Compose logs each one at start.
std::vector<std::string> Missing();

}  // namespace GameComposition
