#pragma once
#include <string>
#include <string_view>

namespace platform {

// What a desktop opens for an address the game asks for: web and mail
// addresses as they are, the Android store's market:// addresses as the
// store's web pages (a desktop has no store app to take them). Empty when
// the desktop must not open it: white space or a control character anywhere
// (checked first), another scheme, or a market:// address with no web page.
std::string desktopAddress(const std::string& url);

// True when the address holds white space or a control character anywhere,
// ASCII or Unicode (line and paragraph separators, no-break and wide spaces,
// C1 controls, invisible direction and joining marks), or broken UTF-8: such
// an address is never opened, whatever follows.
bool hasBlankOrControl(std::string_view address);

}  // namespace platform
