// Checks the translation resource that ships with the game: its shape, its
// texts in every language, and the tags that program code looks up.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <fstream>
#include <locale.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/Idioma.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Typography.h"

using testing_support::EngineFixture;
namespace text = platform::text;

namespace {

const std::vector<std::string> kColumns = {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"};

// Tags that program code names itself (not only screen labels). A tag missing
// here would show up on screen as its raw key.
const std::vector<std::string> kCodeTags = {
    // main screen
    "modo_sabio", "modo_10_preguntas", "modo_duelo", "modo_llamada", "modo_calculadora", "modo_reto",
    "proximamente",
    // helps and the wallet
    "no_coins", "nomes_pots_utilizar_un_cop_aquest_comodi", "daily_coins",
    // ten-question mode and theme choice
    "elige_tema", "ayuda_50", "ayuda_publico", "ayuda_nueva_pregunta", "error_preguntas",
    // finish screen
    "fin_partida", "score_actual", "score_best", "jugar_otra_vez", "clasificacion", "logros", "compartir",
    "compartir_punts",
    // game services overlay
    "leaderboards", "achievements", "achievement_locked", "aceptar", "leaderboard_sabio",
    "leaderboard_10_preguntas", "leaderboard_duelo", "leaderboard_llamada", "leaderboard_calculadora",
    "leaderboard_reto", "achievement_sabio__5_correctas", "achievement_sabio__10_correctas",
    "achievement_sabio__15_correctas", "achievement_10_preguntas__3_correctas",
    "achievement_10_preguntas__5_correctas", "achievement_10_preguntas__8_correctas",
    "achievement_10_preguntas__10_correctas", "achievement_supera_duelo", "achievement_supera_llamada",
    "achievement_supera_calculadora", "achievement_supera_reto",
    // notification dialog
    "OK", "download", "close", "later", "no_thanks", "new_free_game", "msg_publicitat",
    // calculator mode
    "ayuda_resultado", "validar",
    // text size
    "texto_normal", "texto_grande", "texto_muy_grande",
    // rate dialog
    "valora_titulo", "valora_mensaje",
    // side menu
    "share", "rate_now", "send_bug", "my_apps", "about", "choose_language",
    // sharing on a desktop: the text goes to the clipboard
    "compartir_copiado", "compartir_no_copiado",
    // reading aloud
    "lectura_activada", "lectura_no_disponible",
    // reporting a question from a game screen
    "reportar_pregunta", "reportar_asunto", "reportar_cuerpo", "reportar_pregunta_mail", "reportar_respuesta_mail",
    "reportar_idioma_mail",
    // the preference store cannot save right now
    "progress_not_saved",
    // the last run quit with changes it could not save
    "last_run_not_saved",
    // another copy of the game holds the profile at start
    "profile_in_use_title", "profile_in_use_message",
    // mode kit: time-out, the new-question help that cannot deliver, right answers at the finish
    "tiempo_agotado", "no_more_questions", "respuestas_correctas",
    // about dialog and the language list the side menu opens
    "version", "desarrollado_por", "elige_idioma", "idioma_es", "idioma_en", "idioma_fr", "idioma_pt",
    "idioma_it", "idioma_de", "idioma_ca", "idioma_hu", "idioma_ru", "idioma_nl",
    // a language chosen offline whose questions the page never fetched
    "idioma_sin_conexion",
    // advertising stand-ins and house advertisements
    "ad_badge", "ad_test_badge", "ad_reward_in", "ad_reward_earned", "ad_play", "house_more_games",
    "house_more_games_text", "house_visit_store", "consent_title", "consent_text", "consent_yes", "consent_no",
    "descripcion_modo_sabio", "descripcion_modo_10_preguntas", "descripcion_modo_duelo",
    "descripcion_modo_llamada", "descripcion_modo_calculadora", "descripcion_modo_reto",
};

// Placeholders that code replaces; these tags must carry theirs.
const std::map<std::string, std::string> kNeededPlaceholder = {
    {"compartir_punts", "#appname"}, {"msg_publicitat", "#appname"}, {"daily_coins", "{n}"},
    {"respuestas_correctas", "{n}"},
    {"ad_reward_in", "{n}"}, {"house_more_games_text", "#appname"}};

struct Row {
  int line;
  std::vector<std::string> fields;
  const std::string& tag() const { return fields[0]; }
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const std::string& s, size_t* badAt) {
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  for (size_t i = 0; i < n;) {
    unsigned c = p[i];
    size_t len;
    char32_t cp, min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      *badAt = i;
      return false;
    }
    if (i + len > n) {
      *badAt = i;
      return false;
    }
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        *badAt = i;
        return false;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *badAt = i;
      return false;
    }
    i += len;
  }
  return true;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lines end in LF, CR LF or a lone CR, as the loader reads them.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out.push_back(cur);
      cur.clear();
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      cur.push_back(s[i]);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The resource as the game ships it.
struct Shipped : EngineFixture {
  std::string raw;
  std::vector<std::string> header;
  std::vector<Row> rows;

  Shipped() {
    platform::Resources::clearSearchDirs();
    Idioma::clearTable();
    raw = readFile(testing_support::assetsDir() / "resources" / "string.txt");
    auto ls = lines(raw);
    if (!ls.empty()) header = text::split(ls[0], '\t');
    for (size_t i = 1; i < ls.size(); ++i)
      if (!ls[i].empty()) rows.push_back({static_cast<int>(i + 1), text::split(ls[i], '\t')});
  }
  ~Shipped() { Idioma::clearTable(); }

  const Row* find(const std::string& tag) const {
    for (auto& r : rows)
      if (r.tag() == tag) return &r;
    return nullptr;
  }
};

}  // namespace

TEST(TranslationResource, EveryTagHasOneCleanTextInEachLanguage) {
  Shipped s;
  ASSERT_FALSE(s.raw.empty()) << "translation resource missing";
  EXPECT_FALSE(text::startsWith(s.raw, "\xEF\xBB\xBF")) << "byte order mark";
  size_t bad = 0;
  ASSERT_TRUE(validUtf8(s.raw, &bad)) << "invalid UTF-8 at byte " << bad;

  std::vector<std::string> wanted = {"tag"};
  wanted.insert(wanted.end(), kColumns.begin(), kColumns.end());
  EXPECT_EQ(s.header, wanted);
  ASSERT_GT(s.rows.size(), kCodeTags.size() / 2);

  std::set<std::string> tags;
  for (const Row& r : s.rows) {
    ASSERT_EQ(r.fields.size(), 11u) << "line " << r.line << " (" << r.tag() << ")";
    EXPECT_TRUE(tags.insert(r.tag()).second) << "duplicate tag " << r.tag() << " on line " << r.line;
    for (size_t i = 0; i < r.fields.size(); ++i) {
      const std::string& f = r.fields[i];
      const std::string where = r.tag() + (i ? " [" + kColumns[i - 1] + "]" : " (tag)");
      EXPECT_FALSE(text::trim(f).empty()) << where << " is blank";
      if (f.empty()) continue;
      EXPECT_FALSE(isSpace(f.front()) || isSpace(f.back())) << where << " has white space at an end";
      for (unsigned char c : f) EXPECT_FALSE(c < 0x20 || c == 0x7F) << where << " holds a control character";
    }
  }
}

TEST(TranslationResource, IdiomaGivesTheShippedTextInEveryLanguage) {
  Shipped s;
  ASSERT_FALSE(s.rows.empty());
  for (int i = 0; i < Idioma::codeCount; ++i) {
    const std::string code = Idioma::codes()[i];
    size_t column = 0;
    for (size_t c = 1; c < s.header.size(); ++c)
      if (s.header[c] == code) column = c;
    ASSERT_NE(column, 0u) << "no column for " << code;
    Idioma::clearTable();
    Idioma::saveIdioma(code);
    for (const Row& r : s.rows) {
      if (r.fields.size() <= column) continue;  // reported by the shape test
      EXPECT_EQ(Idioma::getText(r.tag()), text::replaceAll(r.fields[column], "<br>", "\n"))
          << r.tag() << " [" << code << "]";
    }
  }
}

TEST(TranslationResource, EveryTagTheCodeLooksUpExists) {
  Shipped s;
  for (const std::string& tag : kCodeTags) EXPECT_NE(s.find(tag), nullptr) << "missing tag " << tag;
}

TEST(TranslationResource, PlaceholdersAndLineBreaksSurviveEveryLanguage) {
  Shipped s;
  for (auto& [tag, placeholder] : kNeededPlaceholder) {
    const Row* r = s.find(tag);
    ASSERT_NE(r, nullptr) << tag;
    for (size_t i = 1; i < r->fields.size(); ++i)
      EXPECT_NE(r->fields[i].find(placeholder), std::string::npos)
          << tag << " [" << kColumns[i - 1] << "] lacks " << placeholder;
  }
  for (const Row& r : s.rows) {
    for (size_t i = 1; i < r.fields.size(); ++i) {
      const std::string& f = r.fields[i];
      const std::string where = r.tag() + " [" + kColumns[i - 1] + "]";
      // Same placeholders as the first language, so no language loses one.
      EXPECT_EQ(count(f, "#appname"), count(r.fields[1], "#appname")) << where;
      EXPECT_EQ(count(f, "{n}"), count(r.fields[1], "{n}")) << where;
      EXPECT_EQ(count(f, "<br>"), count(r.fields[1], "<br>")) << where;
      // A misspelt placeholder or break would reach the screen as written.
      EXPECT_EQ(count(f, "#"), count(f, "#appname")) << where << ": stray '#'";
      EXPECT_EQ(count(f, "{"), count(f, "{n}")) << where << ": stray '{'";
      EXPECT_EQ(count(f, "}"), count(f, "{n}")) << where << ": stray '}'";
      EXPECT_EQ(count(f, "<"), count(f, "<br>")) << where << ": stray '<'";
      EXPECT_EQ(count(f, ">"), count(f, "<br>")) << where << ": stray '>'";
    }
  }
}

TEST(TranslationResource, RussianTextsAreWrittenInCyrillic) {
  Shipped s;
  const size_t ru = 9;  // column of "ru"
  ASSERT_EQ(kColumns[ru - 1], "ru");
  for (const Row& r : s.rows) {
    if (r.fields.size() <= ru) continue;
    // Language names are written in their own language on every column.
    if (text::startsWith(r.tag(), "idioma_")) continue;
    std::string t = r.fields[ru];
    for (const char* placeholder : {"#appname", "{n}", "<br>"}) t = text::replaceAll(t, placeholder, "");
    bool latin = false, cyrillic = false;
    for (char32_t c : text::decode(t)) {
      if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) latin = true;
      if (c >= 0x0400 && c <= 0x04FF) cyrillic = true;
    }
    EXPECT_FALSE(latin && !cyrillic) << r.tag() << " [ru] looks untranslated: " << r.fields[ru];
    EXPECT_FALSE(latin && cyrillic) << r.tag() << " [ru] mixes Latin and Cyrillic letters: " << r.fields[ru];
  }
}

// Labels may show their text in capitals; every small letter of the resource
// must have its capital in the game's own case mapping.
TEST(TranslationResource, EverySmallLetterHasACapital) {
  Shipped s;
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(utf8, static_cast<locale_t>(0)) << "C.UTF-8 locale not available";
  std::set<char32_t> missing;
  for (const Row& r : s.rows)
    for (size_t i = 1; i < r.fields.size(); ++i)
      for (char32_t c : text::decode(r.fields[i])) {
        auto w = static_cast<wint_t>(c);
        if (iswlower_l(w, utf8) && towupper_l(w, utf8) != w && text::toUpper(c) == c) missing.insert(c);
      }
  freelocale(utf8);
  std::string list;
  for (char32_t c : missing) text::append(list, c);
  EXPECT_TRUE(missing.empty()) << "no capital for: " << list;
}

// The notification dialog tells its main button's action by the label it
// carries, so the two labels it can carry must differ in every language.
TEST(TranslationResource, NotificationButtonLabelsDifferInEveryLanguage) {
  Shipped s;
  const Row* ok = s.find("OK");
  const Row* download = s.find("download");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(download, nullptr);
  for (size_t i = 1; i < ok->fields.size() && i < download->fields.size(); ++i)
    EXPECT_NE(text::trim(ok->fields[i]), text::trim(download->fields[i])) << kColumns[i - 1];
}

// Punctuation as each language sets it: French marks never wrap onto a line
// of their own, Spanish questions and exclamations open with ¿ and ¡.
TEST(TranslationResource, PunctuationAsEachLanguageSetsIt) {
  using testing_support::frenchBreakableSpace;
  EXPECT_NE(frenchBreakableSpace("Prêt ?"), "");
  EXPECT_NE(frenchBreakableSpace("« ça\u00A0»"), "");
  EXPECT_NE(frenchBreakableSpace("«\u00A0ça »"), "");
  EXPECT_EQ(frenchBreakableSpace("Prêt\u202F? «\u00A0ça\u00A0» Score\u00A0: 50:50"), "");
  Shipped s;
  const size_t es = 1, fr = 3;
  ASSERT_EQ(kColumns[es - 1], "es");
  ASSERT_EQ(kColumns[fr - 1], "fr");
  for (const Row& r : s.rows) {
    if (r.fields.size() <= fr) continue;
    EXPECT_EQ(frenchBreakableSpace(r.fields[fr]), "") << r.tag() << " [fr] breaks before its mark";
    const std::string& e = r.fields[es];
    EXPECT_EQ(count(e, "¿"), count(e, "?")) << r.tag() << " [es]: " << e;
    EXPECT_EQ(count(e, "¡"), count(e, "!")) << r.tag() << " [es]: " << e;
  }
}
