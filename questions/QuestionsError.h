#pragma once
#include <stdexcept>
#include <string>

// Every way the questions can fail to reach a game: a missing or broken
// archive, a database without its table, a row that does not decipher, a bank
// too small for the draw. The game modes catch this one type and show it.
class QuestionsError : public std::runtime_error {
 public:
  explicit QuestionsError(const std::string& detail) : std::runtime_error("questions could not be loaded: " + detail) {}
};
