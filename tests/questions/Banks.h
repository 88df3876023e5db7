#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionArchive.h"
#include "questions/StringUtil.h"
#include "tests/support/TestEnv.h"

namespace banks {

inline std::filesystem::path testBanks() { return std::filesystem::path(VORLA_TEST_BINARY_DIR) / "test-banks"; }

// An engine on a fresh data folder that installs the small test banks, with
// the language and mode set and the used-answer list empty.
struct Game : testing_support::EngineFixture {
  explicit Game(const std::string& lang = "es", int mode = 2, uint32_t seed = 1234) : EngineFixture(seed) {
    setUp(lang, mode);
  }
  // On a data folder of the caller's, as a later run of the program would.
  // With `ownsDataDir` false, as a second copy on a folder another one holds.
  Game(const std::filesystem::path& dataDir, const std::string& lang, int mode, bool ownsDataDir = true)
      : EngineFixture(dataDir, 1234, ownsDataDir) {
    setUp(lang, mode);
  }
  void setUp(const std::string& lang, int mode) {
    platform::Log::setQuiet(true);
    engine->prefs().setString("IDIOMA", lang);
    engine->prefs().setInt("game_mode", mode);
    DataBaseAccess::setArchiveFolder(testBanks());
    DataBaseAccess::respostes().clear();
  }
  ~Game() { DataBaseAccess::setArchiveFolder({}); }
  std::filesystem::path data() const { return engine->app().dataDir(); }
  std::filesystem::path installed(const std::string& base) const { return data() / (base + ".rar"); }
};

inline std::vector<std::string> fields(const std::string& current) { return platform::text::split(current, ';'); }

// The right answer of a current-question string.
inline std::string answer(const std::string& current) {
  auto f = fields(current);
  return f.at(2 + static_cast<size_t>(std::stoi(f.back())));
}

inline QuestionArchive::Row row(const std::string& tema, int d, const std::string& p, const std::string& s,
                                std::vector<std::string> wrong = {}) {
  QuestionArchive::Row r;
  r.tema = tema;
  r.dificultat = d;
  r.pregunta = p;
  r.solucio = s;
  r.wrong = std::move(wrong);
  return r;
}

// Writes <folder>/<base>.zip from rows, enciphered with the configured keys.
inline void writeBank(const std::filesystem::path& folder, const std::string& base,
                      const std::vector<QuestionArchive::Row>& rows) {
  QuestionArchive::writeArchive(folder / (base + ".zip"), base, rows, StringUtil::configuredKeys());
}

}  // namespace banks
