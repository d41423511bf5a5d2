#pragma once
// A button target that quits the program.
#include "engine/core/Core.h"

class UIManager : public engine::Component {
 public:
  // Asks the engine to stop after this frame.
  void Leave();
};
