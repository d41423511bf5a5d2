/*
 * Numbers classes by type_info address under a lock: the first gets 1, the next 2, so 0 stays free
 * for unregistered components.
 */
#include "engine/core/ComponentCast.h"

#include <mutex>
#include <unordered_map>

namespace engine::cast_detail {

std::uint32_t ClassIndex(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<const std::type_info*, std::uint32_t> indices;
  std::lock_guard lock(mutex);
  auto [it, added] = indices.try_emplace(&type, static_cast<std::uint32_t>(indices.size() + 1));
  return it->second;
}

}  // namespace engine::cast_detail
