#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace platform::json {

// Our files are shallow; anything nested deeper is damaged (and would cost
// the recursive parts of the JSON library their stack).
constexpr int kMaxDepth = 32;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses JSON text, refusing text nested deeper than maxDepth arrays and
// objects. Throws JsonError (or the library's parse error) when it is not
// good JSON.
nlohmann::json parse(std::string_view text, int maxDepth = kMaxDepth);
// The same for a file; JsonError when it cannot be read.
nlohmann::json parseFile(const std::filesystem::path& file, int maxDepth = kMaxDepth);

}  // namespace platform::json
