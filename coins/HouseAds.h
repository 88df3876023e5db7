#pragma once
#include <vector>

#include "platform/sdk/DesktopAds.h"

// What the house advertisements offer where a network would show someone
// else's: the game's other modes (never the one being played) and, when the
// build names it, the maker's store page.
class HouseAds {
 public:
  static std::vector<platform::sdk::HouseCreative> creatives();
};
