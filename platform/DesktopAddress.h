#pragma once
#include <string>

namespace platform {

// What a desktop opens for an address the game asks for: web and mail
// addresses as they are, the Android store's market:// addresses as the
// store's web pages (a desktop has no store app to take them). Empty when
// the desktop must not open it: another scheme, white space or control
// characters, or a market:// address with no web page.
std::string desktopAddress(const std::string& url);

}  // namespace platform
