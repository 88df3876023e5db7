// The question draws on the shipped Spanish bank and on copies of it ten and
// a hundred times as large, beside the same SQL run straight through sqlite3
// on the same file with the same random() (open, prepare, step, finalise,
// close each time, as the game does). The game's side also deciphers,
// shuffles, stores the current question and keeps its memory of asked
// questions, which is full, as for a player who has played a while.
//
// Usage: bench_questions [ROUNDS] [CALLS]
// Prints one line per round and draw: "draw SIZE KIND GAME_US RAW_US", the
// medians of CALLS draws each, the two sides taking turns draw by draw.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "questions/AskedQuestions.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionArchive.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
const std::string kTema = "historia";

struct Kind {
  const char* name;
  int level;  // 0: the two-answer draw without a theme (wise mode)
};
const Kind kKinds[] = {{"level1", 1}, {"level5", 5}, {"level10", 10}, {"nontheme", 0}};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::function<int64_t()> gameRandom = DataBaseAccess::sqlRandom;

// One draw as the game's query makes it, through sqlite3 alone.
void raw(const fs::path& file, const std::string& sql, const std::string* tema) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.string());
  SqliteDatabase::useRandom(db, &gameRandom);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  if (tema) sqlite3_bind_text(stmt, 1, tema->c_str(), -1, SQLITE_TRANSIENT);
  int rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_text(stmt, c);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (rows != 1) throw std::runtime_error("the draw gave " + std::to_string(rows) + " rows");
}

// The shipped rows, deciphered, `copies` times over: each copy's questions
// are new questions (their text differs), of the same themes and levels.
std::vector<QuestionArchive::Row> copiesOf(const fs::path& file, int copies) {
  std::vector<QuestionArchive::Row> base;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT tema, dificultat, pregunta, solucio, resposta1, resposta2, resposta3 FROM preguntes",
                     -1, &stmt, nullptr);
  auto text = [&](int c) {
    const unsigned char* t = sqlite3_column_text(stmt, c);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QuestionArchive::Row r;
    r.tema = text(0);
    r.dificultat = sqlite3_column_int(stmt, 1);
    r.pregunta = StringUtil::DecryptUsernamePassword(text(2));
    r.solucio = StringUtil::DecryptUsernamePassword(text(3));
    for (int c = 4; c < 7; ++c)
      if (sqlite3_column_type(stmt, c) != SQLITE_NULL) r.wrong.push_back(text(c));
    base.push_back(std::move(r));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  std::vector<QuestionArchive::Row> out;
  out.reserve(base.size() * static_cast<size_t>(copies));
  for (int c = 0; c < copies; ++c)
    for (const auto& r : base) {
      out.push_back(r);
      if (c > 0) out.back().pregunta += " (" + std::to_string(c + 1) + ")";
    }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int calls = argc > 2 ? std::max(1, std::atoi(argv[2])) : 400;
  fs::path root = fs::temp_directory_path() / ("vorla-bench-" + std::to_string(::getpid()));
  int status = 0;
  try {
    platform::Log::setQuiet(true);
    platform::Engine::Options o;
    o.packageDir = VORLA_BENCH_PACKAGE_DIR;
    o.dataDir = root / "data";
    o.seed = 1;
    platform::Engine engine(o);
    Logs::isDebug() = false;  // the switch belongs to the engine
    auto& prefs = engine.prefs();
    prefs.setString("IDIOMA", "es");
    prefs.setInt("game_mode", 2);
    prefs.setInt("DELETE_DBB_24", 1);
    DataBaseAccess::GetQuestion(1, kTema);  // installs the shipped bank
    const fs::path file = DataBaseAccess::getDBInstallPath();
    const std::string bank = DataBaseAccess::getName();

    // A player's full memory of questions asked, none of them a candidate here.
    AskedQuestions full;
    for (size_t i = 0; i < AskedQuestions::kRemembered; ++i)
      full.add(AskedQuestions::idOf("asked before " + std::to_string(i)));

    // The sizes, each in its own file, moved in place in turn.
    const int sizes[] = {1, 10, 100};
    auto fileOf = [&](int size) { return root / ("ES-" + std::to_string(size) + ".rar"); };
    fs::copy_file(file, fileOf(1));
    size_t shipped = copiesOf(file, 1).size();
    for (int size : {10, 100})
      QuestionArchive::writeDatabase(fileOf(size), copiesOf(file, size), StringUtil::configuredKeys());
    std::printf("bank %zu rows, copies of %zu and %zu\n", shipped, shipped * 10, shipped * 100);

    for (int round = 0; round < rounds; ++round) {
      for (int size : sizes) {
        fs::rename(fileOf(size), file);
        for (const Kind& k : kKinds) {
          std::string where = k.level ? DataBaseAccess::getDificultatWhere(k.level) + " AND tema == ?" : "tema != ''";
          std::string sql = DataBaseAccess::getDrawSql(where);
          std::vector<double> game, direct;
          for (int i = 0; i < calls; ++i) {
            DataBaseAccess::respostes().clear();  // one fresh draw each time
            full.save(bank);
            auto t0 = Clock::now();
            if (k.level) DataBaseAccess::GetQuestion(k.level, kTema);
            else DataBaseAccess::GetQuestion2Respostes();
            auto t1 = Clock::now();
            raw(file, sql, k.level ? &kTema : nullptr);
            auto t2 = Clock::now();
            game.push_back(micros(t1 - t0));
            direct.push_back(micros(t2 - t1));
            if (i % 50 == 49) prefs.commit();  // as the frames would, outside the timing
          }
          std::printf("draw %d %s %.2f %.2f\n", size, k.name, median(game), median(direct));
          std::fflush(stdout);
        }
        fs::rename(file, fileOf(size));
      }
    }
    fs::rename(fileOf(1), file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_questions: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return status;
}
