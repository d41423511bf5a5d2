/*
 * Builds the default ball texture set, picks a ball's texture name by colour and checks that the
 * lists fit together. The four per-colour lists run in parallel: one index names the same colour
 * in each, which is what Validate's length check protects and Pick relies on.
 */
#include "src/levelgame/flow/TextureData.h"

#include <algorithm>

namespace LevelHandle {

namespace {
// Colours of the balls 1..7 (and their striped twins 9..15), as drawn by the sprite catalogue.
constexpr engine::Color kBallColors[7] = {{0.98f, 0.78f, 0.08f, 1}, {0.10f, 0.25f, 0.78f, 1}, {0.86f, 0.12f, 0.10f, 1},
                                          {0.42f, 0.16f, 0.58f, 1}, {0.98f, 0.48f, 0.08f, 1}, {0.05f, 0.52f, 0.26f, 1},
                                          {0.52f, 0.10f, 0.12f, 1}};
}  // namespace

TextureData TextureData::Default() {
  TextureData t;
  // Index 0 gives Ball1 and Ball9, index 6 gives Ball7 and Ball15, so a solid ball and its striped
  // twin share an index and a colour.
  for (int i = 0; i < 7; ++i) {
    t.SolidTexture.push_back("Ball" + std::to_string(i + 1));
    t.StripTexture.push_back("Ball" + std::to_string(i + 9));
    t.BallRaysTexture.push_back("AimLine");
    t.BallColor.push_back(kBallColors[i]);
  }
  t.ObstacleBallTexture = "Ball8";
  t.ObstacleBallColor = {0.06f, 0.06f, 0.07f, 1};
  t.ObstacleBallRaysTexture = "AimLine";
  t.WhiteBallTexture = "Ball0";
  return t;
}

// A negative colour counts as 0; one past the end of the list makes at() throw. The result refers
// into the list, so it is valid only while that list is unchanged.
const std::string& TextureData::Pick(int c, int ballTextureIndex, bool otherSet) const {
  const size_t i = static_cast<size_t>(std::max(0, c));
  // The inequality acts as an exclusive or: otherSet flips the choice. Index 2 gives solid, index
  // 2 with otherSet gives striped, and index 0 with otherSet gives solid.
  const bool solid = (ballTextureIndex != 0) != otherSet;
  return solid ? SolidTexture.at(i) : StripTexture.at(i);
}

// Returns the first problem found. Blank names are looked for in the solid and striped lists, not
// among the ray sprites.
std::string TextureData::Validate() const {
  if (StripTexture.empty()) return "StripTexture is empty";
  size_t n = StripTexture.size();
  if (SolidTexture.size() != n || BallRaysTexture.size() != n || BallColor.size() != n)
    return "StripTexture, SolidTexture, BallRaysTexture and BallColor differ in length (" + std::to_string(n) + ", " +
           std::to_string(SolidTexture.size()) + ", " + std::to_string(BallRaysTexture.size()) + ", " +
           std::to_string(BallColor.size()) + ")";
  auto blank = [](const std::string& s) { return s.empty(); };
  if (std::any_of(StripTexture.begin(), StripTexture.end(), blank) ||
      std::any_of(SolidTexture.begin(), SolidTexture.end(), blank))
    return "a ball texture name is empty";
  if (ObstacleBallTexture.empty() || WhiteBallTexture.empty()) return "the obstacle or cue ball texture is missing";
  return {};
}

}  // namespace LevelHandle
