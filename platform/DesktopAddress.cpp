#include "platform/DesktopAddress.h"

#include <string_view>

#include "platform/Text.h"

namespace platform {
namespace {

constexpr std::string_view kStoreWeb = "https://play.google.com/store/";

// A market query as a web query: what may stand in a query stays (an
// existing %XX escape too, and "+", which means a blank in both), anything
// else is percent-encoded, so the web address has no blank in it.
std::string webQuery(std::string_view q) { return text::percentEncode(q, "!$'()*+,;=:@/?&", true); }

// The value of `name` in a query, empty when it is missing.
std::string_view queryValue(std::string_view query, std::string_view name) {
  for (size_t at = 0; at <= query.size();) {
    size_t end = query.find('&', at);
    if (end == std::string_view::npos) end = query.size();
    std::string_view pair = query.substr(at, end - at);
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return {};
}

// The web pages of the store's addresses: an app's page, a developer's page
// and a search (for apps, as the store app searches).
std::string storePage(std::string_view rest) {
  size_t mark = rest.find('?');
  if (mark == std::string_view::npos) return "";
  std::string_view page = rest.substr(0, mark);
  std::string_view query = rest.substr(mark + 1);
  if (page == "details" && !queryValue(query, "id").empty())
    return std::string(kStoreWeb) + "apps/details?" + webQuery(query);
  if (page == "dev" && !queryValue(query, "id").empty())
    return std::string(kStoreWeb) + "apps/dev?" + webQuery(query);
  if (page == "search" && !queryValue(query, "q").empty()) {
    std::string web = std::string(kStoreWeb) + "search?" + webQuery(query);
    return queryValue(query, "c").empty() ? web + "&c=apps" : web;
  }
  return "";
}

}  // namespace

bool hasBlankOrControl(std::string_view address) {
  if (!text::isValidUtf8(address)) return true;
  for (char32_t c : text::decode(address)) {
    bool blankOrControl = c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || c == 0x180E ||
                          (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
                          (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
    if (blankOrControl) return true;
  }
  return false;
}

std::string desktopAddress(const std::string& url) {
  if (hasBlankOrControl(url)) return "";
  size_t colon = url.find(':');
  if (colon == std::string::npos) return "";
  std::string scheme = text::toLower(url.substr(0, colon));
  std::string_view rest = std::string_view(url).substr(colon + 1);
  if (scheme == "market") {
    if (!text::startsWith(rest, "//")) return "";
    return storePage(rest.substr(2));
  }
  if (scheme == "http" || scheme == "https") return text::startsWith(rest, "//") && rest.size() > 2 ? url : "";
  if (scheme == "mailto") return rest.empty() ? "" : url;
  return "";
}

}  // namespace platform
