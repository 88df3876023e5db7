/*
 * Turns a stored question into readable fields and then into one semicolon-separated line for a
 * screen. The constructor cleans each text as it stores it, and shufleQuestion() relies on that:
 * with no semicolon left inside a field, a reader can split the line without escapes.
 */
#include "questions/preguntes.h"

#include <vector>

#include "platform/Text.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

preguntes::preguntes(int d, const std::string& p, const std::string& s, std::optional<std::string> r1,
                     std::optional<std::string> r2, std::optional<std::string> r3)
    : dificultat(d), resposta1(std::move(r1)), resposta2(std::move(r2)), resposta3(std::move(r3)) {
  pregunta = fieldText(getDecode(platform::text::trim(p)));
  solucio = fieldText(getDecode(platform::text::trim(s)));
  for (auto* r : {&resposta1, &resposta2, &resposta3})
    if (*r) **r = fieldText(**r);
}

std::string preguntes::fieldText(const std::string& raw) {
  // A damaged bank must not break the current-question string: broken bytes
  // become U+FFFD and a stray separator a comma.
  std::string clean = platform::text::sanitize(raw);
  for (char& c : clean)
    if (c == ';') c = ',';
  return clean;
}

std::string preguntes::getDecode(const std::string& txt) { return StringUtil::DecryptUsernamePassword(txt); }

std::string preguntes::ToString() const {
  return std::to_string(dificultat) + ";" + pregunta + ";" + solucio + ";" + resposta1.value_or("") + ";" +
         resposta2.value_or("") + ";" + resposta3.value_or("");
}

void preguntes::shufleQuestion() {
  if (Logs::speaks()) Logs::info("question : " + ToString());
  std::vector<std::string> answers{solucio};
  // An absent wrong answer is skipped, not written as an empty field, so the line holds one to
  // four answers.
  for (const auto* r : {&resposta1, &resposta2, &resposta3})
    if (*r) answers.push_back(**r);
  StringUtil::shuffleList(answers);
  // The shuffle reports no positions, so the right answer is found again by its text. If the
  // shuffled order is B, A, C and solucio is A, the index written is 1. With equal texts the first
  // one counts.
  size_t correct = 0;
  while (correct < answers.size() && answers[correct] != solucio) ++correct;
  if (Logs::speaks()) Logs::info("Correct : " + solucio + " " + std::to_string(correct));
  std::string out = std::to_string(dificultat) + ";" + pregunta + ";";
  for (const auto& a : answers) out += a + ";";
  shufledQuestion = out + std::to_string(correct);
}
