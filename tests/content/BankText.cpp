/*
 * Reads tab-separated question banks into rows and reports problems in their wording or structure
 * as lists of strings, so one run can show them all. Comparisons between answers go through fold,
 * which decodes UTF-8, reduces each letter to a lower-case base form where it has one, and encodes
 * the result again. The spelling check for language varieties works on the raw text instead,
 * because there the accents are the evidence. A malformed source line still becomes a row, which
 * the row rules then report.
 */
#include "tests/content/BankText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>

namespace content_test {

// Empty cells are kept: "a", two tabs and "b" give three cells, and a trailing tab gives an empty
// last one. This lets an empty wrong answer be reported instead of vanishing.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The line number counts comments and blank lines too, so it matches what an editor shows. A line
// with fewer than four cells is kept with only its number filled in, and its empty theme makes
// rowProblems report it. A file that cannot be opened gives no rows.
std::vector<Row> readSource(const std::filesystem::path& file) {
  std::vector<Row> rows;
  std::ifstream in(file);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the line feed, so in a file with CRLF endings the carriage return would
    // stay on the last cell and make blank lines look filled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto cells = splitTabs(line);
    Row r;
    r.line = number;
    if (cells.size() >= 4) {
      r.tema = cells[0];
      try {
        size_t used = 0;
        r.dificultat = std::stoi(cells[1], &used);
        // stoi stops at the first character it cannot use, so "3x" would read as 3; one character
        // used out of two turns it into 0. Text that is no number or overflows ends as 0 as well,
        // a value rowProblems refuses.
        if (used != cells[1].size()) r.dificultat = 0;
      } catch (...) {
        r.dificultat = 0;
      }
      r.pregunta = cells[2];
      r.solucio = cells[3];
      r.wrong.assign(cells.begin() + 4, cells.end());
    }
    rows.push_back(r);
  }
  return rows;
}

// Expects valid UTF-8. The high bits of the lead byte tell how many bytes follow, and each adds
// six bits. For é, bytes C3 A9: 0xC3 & 0x1f is 3, and (3 << 6) | 0x29 is 0xE9. The bound on i
// keeps a text cut inside a character from being read past its end.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; extra = 1; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; extra = 2; }
    else { cp = c & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3f);
    out.push_back(cp);
  }
  return out;
}

// The inverse of decode: 0xE9 is split into 3 and 0x29 and written as C3 A9.
static void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xc0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xe0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(char(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(char(0xf0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(char(0x80 | (cp & 0x3f)));
  }
}

// Base letters of U+00E0..U+00FF and U+0100..U+017F ('.' keeps the letter).
static const char kLatin1[] = "aaaaaaaceeeeiiii.nooooo.ouuuuy.y";
static const char kLatinA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// Both sizes include the terminating zero, 32 + 1 and 128 + 1. One letter too few would shift the
// base letter of all code points after it.
static_assert(sizeof(kLatin1) == 33 && sizeof(kLatinA) == 129, "one letter per code point");

// The order of steps matters, because capitals are moved to lower case before the later lines look
// them up. É (0xC9) becomes 0xE9, whose table entry is 'e'; Ё (0x401) becomes 0x451 and then
// 0x435.
static char32_t foldPoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // The multiplication sign 0xD7 sits among the capitals and would otherwise turn into the
  // division sign 0xF7.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
  if (cp >= 0xE0 && cp <= 0xFF) {
    char b = kLatin1[cp - 0xE0];
    return b == '.' ? cp : char32_t(b);
  }
  if (cp >= 0x100 && cp <= 0x17F) return char32_t(kLatinA[cp - 0x100]);
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) cp += 0x50;
  if (cp == 0x451) return 0x435;  // ё reads as е
  if (cp == 0xA0 || cp == 0x202F) return ' ';  // French no-break spaces
  // Curly quotes, the grave and acute accents and the modifier apostrophe all become the plain
  // one, so the way an apostrophe was typed makes no difference.
  if (cp == 0x2019 || cp == 0x2018 || cp == 0x60 || cp == 0xB4 || cp == 0x2BC) return '\'';
  return cp;
}

std::string fold(const std::string& text) {
  std::string out;
  for (char32_t cp : decode(text)) encode(foldPoint(cp), out);
  // Trimming comes after folding, so no-break spaces at the ends, by now plain ones, go too. Text
  // of nothing but spaces gives an empty string.
  size_t b = out.find_first_not_of(" \t");
  size_t e = out.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

bool hasCyrillic(const std::string& text) {
  for (char32_t cp : decode(text))
    if (cp >= 0x400 && cp <= 0x4FF) return true;
  return false;
}

// The signs × and ÷ lie inside the accented range and are excluded, so a sum such as "3 × 4" has
// no Latin letter.
bool hasLatinLetter(const std::string& text) {
  for (char32_t cp : decode(text))
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7))
      return true;
  return false;
}

// Accepts up to three Latin letters with an optional leading dot or plus, or Roman numerals of any
// length: "km", ".ru" and "XVIII" pass, "Nilo" does not.
bool isCodeOrSymbol(const std::string& text) {
  static const std::regex code(R"(^([.+]?[A-Za-z]{1,3}|[IVXLCDM]+)$)");
  return std::regex_match(text, code);
}

bool isSingleWord(const std::string& text) {
  for (const char* space : {" ", "\xC2\xA0", "\xE2\x80\xAF"})  // with the no-break ones
    if (text.find(space) != std::string::npos) return false;
  // Counts code points rather than bytes, so a three-letter Cyrillic word of six bytes is still
  // too short.
  if (decode(text).size() <= 3) return false;
  static const std::regex number(R"(^\s*[+-]?\d+\s*$)");
  if (!std::regex_match(text, number)) return true;
  try {
    long long v = std::stoll(text);
    // Numbers that fit 32 bits do not count as words: "1969" gives false, while "3000000000" is
    // above INT32_MAX and gives true.
    return v < INT32_MIN || v > INT32_MAX;
  } catch (...) {
    return true;  // too long for any integer, so not a 32-bit number
  }
}

std::string where(const std::string& base, const Row& r) {
  return base + ".tsv:" + std::to_string(r.line) + " " + r.pregunta + " -> " + r.solucio;
}

// Rules every row of every bank keeps; returns the problems found.
std::vector<std::string> rowProblems(const std::string& base, const Row& r, bool standard, bool russian) {
  std::vector<std::string> out;
  // Reporting does not stop the checks, so one row can add several problems.
  auto bad = [&](const std::string& what) { out.push_back(what + ": " + where(base, r)); };
  if (r.dificultat < 1 || r.dificultat > 5) bad("difficulty outside 1-5 or unreadable");
  std::vector<std::string> fields = {r.tema, r.pregunta, r.solucio};
  fields.insert(fields.end(), r.wrong.begin(), r.wrong.end());
  for (const auto& f : fields)
    if (f.find(';') != std::string::npos) bad("';' in a field");
  if (r.tema.empty() || r.tema.find('\'') != std::string::npos) bad("theme empty or with a single quote");
  if (r.pregunta.empty() || r.solucio.empty()) bad("empty question or answer");
  if (standard) {
    if (r.wrong.size() != 3) bad("not three wrong answers");
    // The set starts with the right answer, so one insertion test catches both a repeat and a copy
    // of the answer. Folding makes "Perú" and "Peru" equal.
    std::set<std::string> seen = {fold(r.solucio)};
    for (const auto& w : r.wrong)
      if (w.empty() || !seen.insert(fold(w)).second) bad("wrong answer empty, repeated or equal to the answer");
  } else if (!r.wrong.empty()) {
    bad("wrong answers in a single-answer bank");
  }
  // Only answers made of Latin letters alone are reported. Mixed text passes because it has some
  // Cyrillic, plain numbers because they have no Latin letter, and short codes by isCodeOrSymbol.
  if (russian) {
    std::vector<std::string> answers = {r.solucio};
    answers.insert(answers.end(), r.wrong.begin(), r.wrong.end());
    for (const auto& a : answers)
      if (hasLatinLetter(a) && !hasCyrillic(a) && !isCodeOrSymbol(a)) bad("answer not in Cyrillic (" + a + ")");
  }
  return out;
}

namespace {
// Bytes from 0x80 up count as part of a word, which keeps multi-byte letters whole. It also keeps
// an en dash inside its word, where a plain hyphen splits it.
bool wordByte(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

// The words of a text as a player compares them.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string folded = fold(text), w;
  // The added space ends the last word, which would otherwise never be stored.
  for (unsigned char c : folded + " ") {
    if (wordByte(c)) {
      w.push_back(static_cast<char>(c));
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

bool hasWord(const std::vector<std::string>& ws, const std::string& w) {
  return std::find(ws.begin(), ws.end(), w) != ws.end();
}
}  // namespace

// Tells whether the question already contains the answer's longest distinctive word while no wrong
// answer does. For "Lake Victoria" that word is "victoria", 8 letters against 4; a question naming
// Victoria gives the answer away unless a wrong answer has the word too. On equal length the
// earlier word is kept.
bool givesAway(const Row& r) {
  // Entries are compared with folded words, so they must be written in lower case and without
  // Latin accents to match.
  static const std::set<std::string> common = {
      "saint", "sankt", "santo", "santa", "city", "port", "porto", "puerto", "south", "north", "east", "west",
      "republic", "republica", "republique", "repubblica", "republik", "republiek", "united", "islands", "pays",
      "paises", "paesi", "land", "lander", "landen", "orszag", "страна",
      "new", "nouvelle", "nueva", "nova", "nuova", "neu", "nieuw", "stadt", "stad", "citta", "ciudad", "cidade",
      "ville", "республика", "новая", "сент", "санкт", "острова", "koztarsasag", "szigetek"};
  std::string main;
  size_t mainLength = 0;
  for (const auto& w : words(r.solucio)) {
    size_t n = decode(w).size();
    if (!common.count(w) && n > mainLength) {
      main = w;
      mainLength = n;
    }
  }
  // An answer made only of common words leaves the length at 0 and stops here. Short words and
  // plain numbers such as years are not taken as clues.
  if (mainLength < 4 || std::all_of(main.begin(), main.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  if (!hasWord(words(r.pregunta), main)) return false;
  for (const auto& w : r.wrong)
    if (hasWord(words(w), main)) return false;
  return true;
}

// Returns each spelling found, repeated if it occurs more than once. Languages other than EN and
// PT are checked against the phrases only.
std::vector<std::string> foreignSpellings(const std::string& lang, const Row& r) {
  // The whole word has to match, in this exact case: "centimeters" is found, "diameter" is not.
  static const std::regex english(
      "(kilo|centi|milli|deci|hecto)?meters?|(milli|centi|deci)?liters?|centers?|colors?|favorite|honor|neighbors?|"
      "Bangla|Türkiye");
  static const std::vector<std::string> brazilian = {
      "Irã", "Moscou", "Bagdá", "Quênia", "Polônia", "Romênia", "Armênia", "Eslovênia", "Estônia", "Letônia",
      "Mônaco", "Cingapura", "Vietnã", "Iêmen", "Teerã", "Colônia", "Jakarta", "Vancôver", "Zimbábue", "Holanda",
      "Bahrein"};
  // Forms the language does not use: one English name per country, Hungarian Forma–1, Spanish balalaica.
  static const std::vector<std::pair<std::string, std::string>> phrases = {
      {"EN", "Czech Republic"}, {"HU", "Formula–1"}, {"HU", "Formula-1"}, {"ES", "balalaika"}, {"ES", "Balalaika"}};
  std::vector<std::string> out;
  std::vector<std::string> fields = {r.pregunta, r.solucio};
  fields.insert(fields.end(), r.wrong.begin(), r.wrong.end());
  // Phrases are searched in the whole field, since a space or hyphen inside them would be lost
  // once the text is cut into words.
  for (const auto& f : fields)
    for (const auto& [language, phrase] : phrases)
      if (lang == language && f.find(phrase) != std::string::npos) out.push_back(phrase);
  for (const auto& f : fields) {
    // Raw words: the accents tell the varieties apart.
    std::string w;
    // Cuts words as words() does but without folding, which would make "Polônia" and "Polónia" the
    // same.
    for (unsigned char c : f + " ") {
      if (wordByte(c)) {
        w.push_back(static_cast<char>(c));
        continue;
      }
      if (w.empty()) continue;
      if (lang == "EN" && std::regex_match(w, english)) out.push_back(w);
      // Listed names must match whole, while the fragments catch families of words such as
      // "quilômetro" and "termômetro". A word that meets several of these conditions is still
      // added once.
      if (lang == "PT" && (std::find(brazilian.begin(), brazilian.end(), w) != brazilian.end() ||
                           w.find("ômetro") != std::string::npos || w.find("ônia") != std::string::npos ||
                           w.find("ênia") != std::string::npos))
        out.push_back(w);
      w.clear();
    }
  }
  return out;
}

}  // namespace content_test
