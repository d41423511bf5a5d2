#pragma once
// The level scene's game handler: the table plane, the shot's foul flags, and the level's life
// (taken when the cue ball first appears, given back at a win).
#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

namespace engine {
class Camera;
}

class Kelvra_GameHandler : public SingletonBehaviour<Kelvra_GameHandler> {
 public:
  // z of the table plane on which every ball rests.
  static constexpr float zaxis = -0.28f;
  static constexpr int totalareas = 3;

  engine::Ref<engine::Camera> main_camera;
  bool IsGameLoaded = false;
  bool m_isballnottouched = false;
  bool m_isstrikenotvalid = false;
  engine::Ref<engine::GameObject> ballHand;
  bool isWhiteBallPoted = false;
  bool whitePoted = false;
  bool isLivesDeduct = false;

  // The cue ball has appeared: the game counts as loaded; 0.5 s later (real time) the level's
  // life is taken, once per scene and not while lives are unlimited.
  void LoadGame();
  // At the end of a level: a won level gives back the life taken at load.
  void CompleteGame(bool won);

 private:
  bool lifeTaken_ = false;  // a life was really taken (not during unlimited lives)
};
