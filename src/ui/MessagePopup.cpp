#include "src/ui/MessagePopup.h"

#include "engine/ui/Text.h"
#include "src/common/StaticData.h"

namespace Tobrel::Scripts::CommonUI::Popups {

void MessagePopup::Start() {
  if (engine::Text* header = HeaderTxt.get()) header->SetText(StaticData::MessageHeaderText);
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
