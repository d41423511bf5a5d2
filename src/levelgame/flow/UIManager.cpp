/*
 * Passes a button's request on to the running engine.
 */
#include "src/levelgame/flow/UIManager.h"

void UIManager::Leave() { engine::Engine::Current().Quit(); }
