#pragma once
#include <optional>
#include <string>

// One question as it reaches a game screen: question and answer deciphered,
// wrong answers as stored.
class preguntes {
 public:
  // `p` and `s` are trimmed and deciphered; the wrong answers are kept as
  // passed. Throws QuestionsError when either text does not decipher.
  preguntes(int d, const std::string& p, const std::string& s, std::optional<std::string> r1 = std::nullopt,
            std::optional<std::string> r2 = std::nullopt, std::optional<std::string> r3 = std::nullopt);

  std::string getDecode(const std::string& txt);
  static std::string fieldText(const std::string& raw);
  // For log lines only.
  std::string ToString() const;
  // Shuffles the answers and writes the current-question string:
  // difficulty;question;answers...;index of the right answer.
  void shufleQuestion();

  std::string tema;
  int dificultat = 0;
  std::string pregunta;
  std::string solucio;
  std::optional<std::string> resposta1;
  std::optional<std::string> resposta2;
  std::optional<std::string> resposta3;
  int tematrivial = 0;
  int mida = 0;
  std::optional<std::string> shufledQuestion;
};
