/*
 * Measures bracket depth in one flat pass before the JSON library sees the text, so nesting that
 * is too deep is refused early.
 */
#include "platform/Json.h"

#include <fstream>
#include <iterator>

namespace platform::json {

nlohmann::json parse(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string and brackets
      // inside it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 32 the 32nd open level passes and the 33rd throws; closed siblings do not
      // add up.
      if (++depth > maxDepth) throw JsonError("nested deeper than " + std::to_string(maxDepth) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return nlohmann::json::parse(text.begin(), text.end());
}

nlohmann::json parseFile(const std::filesystem::path& file, int maxDepth) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError("cannot read " + file.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw JsonError("cannot read " + file.string());
  return parse(text, maxDepth);
}

}  // namespace platform::json
