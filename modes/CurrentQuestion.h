#pragma once
#include <optional>
#include <string>
#include <vector>

// The current-question string read back: "difficulty;question;answers...;index
// of the right answer".
//
// A mode uses it right after its query:
//   auto q = CurrentQuestion::parse(DataBaseAccess::getPreguntaActual(), 3);
//   if (!q) ... the string is short or bad: tell the player, never guess.
struct CurrentQuestion {
  int dificultat = 0;
  std::string pregunta;
  std::vector<std::string> respostes;
  int correct = 0;  // 0-based position in respostes

  // `answers` is how many answers the mode expects; 0 takes as many as the
  // string holds (at least one). Answers nullopt when a field is missing, a
  // number is not a whole decimal number or the right answer's position is
  // not one of the answers.
  static std::optional<CurrentQuestion> parse(const std::string& text, int answers = 0);
};
