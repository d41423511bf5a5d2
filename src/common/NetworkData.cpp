/*
 * Asks the engine anew on each call; nothing is cached.
 */
#include "src/common/NetworkData.h"

#include "engine/platform/Reachability.h"

bool NetworkData::IsInternetConnection() { return engine::Reachability::IsReachable(); }
