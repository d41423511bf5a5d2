/*
 * Judges connectivity from the state of the local network interfaces, without sending any traffic,
 * unless an override is set.
 */
#include "engine/platform/Reachability.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

namespace {
std::atomic<int> gOverride{-1};  // -1 none, 0 unreachable, 1 reachable
}

bool Reachability::IsReachable() {
  int o = gOverride.load();
  if (o >= 0) return o == 1;
  ifaddrs* list = nullptr;
  // A failed query counts as unreachable.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An entry may have no address, so the pointer is tested before its family is read.
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING) || (a->ifa_flags & IFF_LOOPBACK))
      continue;
    int fam = a->ifa_addr->sa_family;
    if (fam == AF_INET || fam == AF_INET6) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up;
}

void Reachability::SetOverride(std::optional<bool> reachable) { gOverride = reachable ? (*reachable ? 1 : 0) : -1; }

}  // namespace engine
