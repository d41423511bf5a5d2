/*
 * Checks HasInstance before touching the singleton, so a scene lacking the interface answers
 * false.
 */
#include "src/levelgame/flow/UIExtension.h"

#include "src/levelgame/flow/Kelvra_UIHandler.h"

bool UIExtension::IsSticksAvailable() {
  auto* ui = Kelvra_UIHandler::HasInstance() ? Kelvra_UIHandler::Instance() : nullptr;
  return ui && ui->is_user_out_of_sticks;
}
