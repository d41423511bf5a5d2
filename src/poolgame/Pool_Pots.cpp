/*
 * Flashes a highlight through two nested delayed calls, each testing the reference again when it
 * fires.
 */
#include "src/poolgame/Pool_Pots.h"

void Pool_Pots::Flash() {
  Invoke("ShowHighlight", 0.2f, [this] {
    if (!highlight || highlight->activeSelf()) return;
    highlight->SetActive(true);
    Invoke("HideHighlight", 2.5f, [this] {
      if (highlight) highlight->SetActive(false);
    });
  });
}
