#pragma once
// ComponentCast<T>(c): dynamic_cast<T*>(c) for a component, answered from a table per target type.
// The first cast of each component class to T runs dynamic_cast once and keeps the pointer offset
// (fixed for a complete object of a given class); later casts read it back. Component look-ups run
// many times a frame, and a failing dynamic_cast walks the class tree comparing type names.
// Main thread only, like the components themselves.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

namespace cast_detail {

// A dense number (from 1) for a component class.
std::uint32_t ClassIndex(const std::type_info& type);

inline constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1;

template <class T>
struct Table {
  static inline std::vector<std::ptrdiff_t> offsets;  // by class index
};

template <class T>
[[gnu::noinline]] T* Fill(Component* c, std::uint32_t index) {
  T* t = dynamic_cast<T*>(c);
  auto& offsets = Table<T>::offsets;
  if (offsets.size() <= index) offsets.resize(index + 1, kUnknown);
  offsets[index] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
  return t;
}

}  // namespace cast_detail

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::uint32_t index = c->classIndex();
  if (index == 0) return dynamic_cast<T*>(c);  // not registered yet
  const auto& offsets = cast_detail::Table<T>::offsets;
  if (index < offsets.size()) {
    const std::ptrdiff_t off = offsets[index];
    if (off == cast_detail::kNone) return nullptr;
    if (off != cast_detail::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
  }
  return cast_detail::Fill<T>(c, index);
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
