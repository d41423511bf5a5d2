#pragma once
// Level scene settings: while a level runs the display never sleeps.
#include "engine/core/Core.h"

class Kelvra_ProjectManager : public engine::Component {
 public:
  // The scene's ambient colour; the 2D table draws no ambient light, it is kept for the scene's data.
  engine::Color GroundColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color& groundcolor() { return GroundColor; }

  void Start() override;
  void OnDestroy() override;
};
