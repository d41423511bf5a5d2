#pragma once
// Surface properties of a collider. A value type: assign a new one to swap it at run time.
#include <string>

namespace engine {

// When two colliders combine differently, the mode that comes later here wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;  // while sliding, >= 0
  float staticFriction = 0.6f;   // while sticking, >= 0
  float bounciness = 0.0f;       // 0 (no bounce) .. 1 (no energy lost)
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Combines one property of two materials.
  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    PhysicMaterialCombine mode = modeA > modeB ? modeA : modeB;
    switch (mode) {
      case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
      case PhysicMaterialCombine::Minimum: return a < b ? a : b;
      case PhysicMaterialCombine::Multiply: return a * b;
      case PhysicMaterialCombine::Maximum: return a > b ? a : b;
    }
    return (a + b) * 0.5f;
  }
};

}  // namespace engine
