#pragma once
// Reading the question sources and comparing answers as a player would.
#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

struct Row {
  std::string tema;
  int dificultat = 0;
  std::string pregunta;
  std::string solucio;
  std::vector<std::string> wrong;
  int line = 0;
};

// Rows of one source file; comments and empty lines skipped. Lines that do not
// have at least four fields or whose difficulty is not a number come back with
// dificultat 0 so the checks report them.
std::vector<Row> readSource(const std::filesystem::path& file);

std::vector<std::string> splitTabs(const std::string& line);

// Lower case, no accents, one kind of apostrophe, trimmed.
std::string fold(const std::string& text);

std::u32string decode(const std::string& utf8);
bool hasCyrillic(const std::string& text);
bool hasLatinLetter(const std::string& text);
// Codes and symbols that have no Cyrillic form: ".ru", "+7", "Fe", "MCMXC".
bool isCodeOrSymbol(const std::string& text);
// One word of more than three letters that is not a whole number.
bool isSingleWord(const std::string& text);

// "ES.tsv:12 question -> answer", for messages.
std::string where(const std::string& base, const Row& r);

// Rules every row keeps: difficulty 1-5, no ';', a theme without a single
// quote, three different wrong answers none equal to the answer (standard
// banks) or none at all (single-answer banks), Russian answers in Cyrillic.
std::vector<std::string> rowProblems(const std::string& base, const Row& r, bool standard, bool russian);

// The answer's main word (its longest, leaving out words many names share)
// stands in the question and in none of the wrong answers: the answer reads
// off the question ("Which country is in Africa?" -> "South Africa").
bool givesAway(const Row& r);

// Words of another variety of the language in the row: American English
// ("meters", "color"), Brazilian Portuguese ("Irã", "quilômetro"), and forms
// the language does not use (Hungarian "Formula–1", English "Czech Republic").
std::vector<std::string> foreignSpellings(const std::string& lang, const Row& r);

}  // namespace content_test
