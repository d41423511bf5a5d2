#pragma once
// The ball texture set of the level scene: sprite names of the catalogue, indexed by colour.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace LevelHandle {

struct TextureData {
  std::vector<std::string> StripTexture;
  std::vector<std::string> SolidTexture;
  std::vector<std::string> BallRaysTexture;  // aim-ray sprite of each colour
  std::vector<engine::Color> BallColor;
  std::string ObstacleBallTexture;
  engine::Color ObstacleBallColor;
  std::string ObstacleBallRaysTexture;
  std::string WhiteBallTexture;

  // The set the game ships: balls 9-15 striped, 1-7 solid, the black 8 for obstacle balls.
  static TextureData Default();
  // The texture of colour c for a level with `ballTextureIndex`: solid when it is not 0, else
  // striped; the other set once every colour has been used (otherSet).
  const std::string& Pick(int c, int ballTextureIndex, bool otherSet) const;
  // Empty when the lists can be used by the colour pick; otherwise what is wrong.
  std::string Validate() const;
};

}  // namespace LevelHandle
