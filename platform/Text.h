#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// UTF-8 helpers. Invalid bytes decode as U+FFFD so bad input never throws.
// Overlong forms, surrogates and code points past U+10FFFF count as invalid.
std::u32string decode(std::string_view utf8);
bool isValidUtf8(std::string_view s);
// The text with every broken byte replaced by U+FFFD.
std::string sanitize(std::string_view s);
std::string encode(std::u32string_view codepoints);
void append(std::string& out, char32_t cp);

// Case mapping for the Latin, Latin-1, Latin Extended-A and Cyrillic letters
// the ten interface languages use; other characters pass unchanged.
char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);
std::string toLower(std::string_view utf8);
std::string toUpper(std::string_view utf8);

std::string trim(std::string_view s);
std::vector<std::string> split(std::string_view s, char sep);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
// Percent-encodes every byte but letters, digits, "-._~" and those in
// `alsoKept`; with keepEscapes, an existing %XX escape stays as it is.
std::string percentEncode(std::string_view s, std::string_view alsoKept = "", bool keepEscapes = false);

}  // namespace platform::text
