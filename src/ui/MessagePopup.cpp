/*
 * Sets the header when the popup starts and replaces a body that is empty or a single space with a
 * dark-coloured notice; any other body text keeps its wording and colour.
 */
#include "src/ui/MessagePopup.h"

#include "engine/ui/Text.h"
#include "src/common/StaticData.h"

namespace Tobrel::Scripts::CommonUI::Popups {

void MessagePopup::Start() {
  if (engine::Text* header = HeaderTxt.get()) header->SetText(StaticData::MessageHeaderText);
  // An empty inbox says so.
  if (engine::Transform* t = transform().Find("Panel/Body"))
    if (auto* body = t->gameObject().GetComponent<engine::Text>(); body && (body->text.empty() || body->text == " ")) {
      body->SetText("No new messages.");
      body->color = engine::Color::FromBytes(40, 40, 60);
    }
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
