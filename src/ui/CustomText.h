#pragma once
// The game's own text class: the toolkit's rich-text label with no behaviour added.
#include "engine/ui/Text.h"

namespace Tobrel::Scripts::CommonUI {

class CustomText : public engine::Text {};

}  // namespace Tobrel::Scripts::CommonUI
