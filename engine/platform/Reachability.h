#pragma once
// Network reachability: a non-loopback interface that is up and has an address, or a test override.
#include <optional>

namespace engine {

class Reachability {
 public:
  static bool IsReachable();
  // nullopt returns to the real interface check.
  static void SetOverride(std::optional<bool> reachable);
};

}  // namespace engine
