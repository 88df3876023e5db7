/*
 * Splits a stored question and refuses it whole unless the field count and both numbers fit, so a
 * caller gets a complete question or nothing.
 */
#include "modes/CurrentQuestion.h"

#include <charconv>

#include "platform/Text.h"

namespace {
std::optional<int> wholeNumber(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first foreign character, so the end test is what refuses "3x".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<CurrentQuestion> CurrentQuestion::parse(const std::string& text, int answers) {
  if (text.empty() || answers < 0) return std::nullopt;
  std::vector<std::string> f = platform::text::split(text, ';');
  // difficulty, question, the answers, the right position
  int held = static_cast<int>(f.size()) - 3;
  // "2;Q;a;b;c;1" has six fields, so held is 3 and the right position may be 0 to 2.
  if (held < 1 || (answers > 0 && held != answers)) return std::nullopt;
  auto d = wholeNumber(f.front());
  auto c = wholeNumber(f.back());
  if (!d || !c || *c < 0 || *c >= held) return std::nullopt;
  CurrentQuestion q;
  q.dificultat = *d;
  q.pregunta = f[1];
  q.respostes.assign(f.begin() + 2, f.end() - 1);
  q.correct = *c;
  return q;
}
