#pragma once
// Starting the program straight in a scene other than the launch: the launch's data loading runs
// first (start-up data, remote configuration, the login with its local fallback, the player data
// announced), then the scene loads. Without it a map opened this way would show an empty record.
#include <string>

namespace DirectStart {

// Loads `scene` once the data is in (the launch scene itself is built at once, before
// the next frame: it loads its own).
void LoadScene(const std::string& scene);

}  // namespace DirectStart
