/*
 * Ties the current client's polling to the engine's frame; without a current engine, installing
 * does nothing and is tried again on the next HttpClient::Current() call.
 */
#include "engine/net/HttpPollSystem.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace engine {

void HttpPollSystem::BeginFrame() { HttpClient::Current().Poll(); }

void HttpPollSystem::EnsureInstalled() {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<HttpPollSystem>();
}

}  // namespace engine
