#pragma once
// What the booster purchase popup offers: the booster kind, its description and its coin price.
#include <string>

#include "src/playerdata/ServerDataExtension.h"

struct PowerDetail {
  ServerDataExtension::PowerUpType powerTitle = ServerDataExtension::PowerUpType::Undo;
  std::string powerDescription;
  int price = 0;
};
