// GetQuestion on a bank of 5,000 rows at levels 1, 5 and 10, beside the same
// SQL run straight through sqlite3 on the same file (open, prepare, step,
// finalise, close each time, as the game does). Prints the cost of our layer
// (decipher, shuffle, preference write) as a ratio.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionArchive.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kRows = 5000;
constexpr int kRuns = 2000;
const std::string kTema = "tema2";

std::vector<QuestionArchive::Row> bank() {
  std::vector<QuestionArchive::Row> rows;
  for (int i = 0; i < kRows; ++i) {
    QuestionArchive::Row r;
    r.tema = i % 50 == 49 ? "" : "tema" + std::to_string(i % 5);
    r.dificultat = i / 5 % 5 + 1;
    r.pregunta = "¿Pregunta de prueba número " + std::to_string(i) + " con un texto de longitud normal?";
    r.solucio = "Respuesta " + std::to_string(i);
    r.wrong = {"Falsa " + std::to_string(i) + "a", "Falsa " + std::to_string(i) + "b",
               "Falsa " + std::to_string(i) + "c"};
    rows.push_back(std::move(r));
  }
  return rows;
}

double direct(const fs::path& file, const std::string& sql) {
  auto start = Clock::now();
  for (int i = 0; i < kRuns; ++i) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(stmt) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_text(stmt, c);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns;
}

double game(int level) {
  auto start = Clock::now();
  for (int i = 0; i < kRuns; ++i) {
    DataBaseAccess::respostes().clear();  // one fresh draw each time, never a repeat
    DataBaseAccess::GetQuestion(level, kTema);
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns;
}
}  // namespace

int main() {
  fs::path root = fs::temp_directory_path() / ("vorla-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "archives");
  int status = 0;
  try {
    platform::Log::setQuiet(true);
    platform::Engine::Options o;
    o.packageDir = VORLA_BENCH_PACKAGE_DIR;
    o.dataDir = root / "data";
    o.seed = 1;
    platform::Engine engine(o);
    Logs::isDebug() = false;
    engine.prefs().setString("IDIOMA", "es");
    engine.prefs().setInt("game_mode", 2);
    engine.prefs().setInt("DELETE_DBB_24", 1);
    QuestionArchive::writeArchive(root / "archives" / "ES.zip", "ES", bank(), StringUtil::configuredKeys());
    DataBaseAccess::setArchiveFolder(root / "archives");
    DataBaseAccess::GetQuestion(1, kTema);  // installs the database
    fs::path file = DataBaseAccess::getDBInstallPath();

    std::printf("GetQuestion on %d rows, %d runs each, theme %s\n", kRows, kRuns, kTema.c_str());
    std::printf("%-6s %14s %14s %8s\n", "level", "game (us)", "sqlite3 (us)", "ratio");
    for (int level : {1, 5, 10}) {
      std::string sql = "select * from preguntes where " + DataBaseAccess::getDificultatWhere(level) +
                        " AND tema == '" + kTema + "' ORDER BY RANDOM() LIMIT 1;";
      double raw = direct(file, sql);
      double ours = game(level);
      std::printf("%-6d %14.1f %14.1f %8.2f\n", level, ours, raw, ours / raw);
    }
    // Part of every draw: the current question is committed to the preference store.
    auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) DataBaseAccess::savePreguntaActual("2;q;a;b;c;d;" + std::to_string(i % 4));
    std::printf("of which storing the current question: %.1f us\n",
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_questions: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return status;
}
