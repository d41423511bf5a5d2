/*
 * Forwards to the game object's own get-or-add call for component type T.
 */
#pragma once
#include "engine/core/Core.h"

struct TryAddComponent {
  template <class T>
  static T* AddComponentIfNotExists(engine::GameObject& go) {
    return go.GetOrAddComponent<T>();
  }
};
