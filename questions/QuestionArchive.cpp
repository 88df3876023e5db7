/*
 * Turns tab-separated question text into a zipped SQLite bank. read loads a source file and passes
 * it to parse, which returns checked rows or throws SourceError at the first bad line.
 * writeArchive has writeDatabase build the bank in a temporary file, reads that file back and zips
 * it. Questions and answers stay plain until writeDatabase enciphers them; themes, difficulties
 * and wrong answers are stored as they are.
 */
#include "questions/QuestionArchive.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/Text.h"
#include "platform/Zip.h"
#include "questions/StringUtil.h"

namespace fs = std::filesystem;
namespace text = platform::text;

const std::vector<std::string>& QuestionArchive::baseNames() {
  // Built on the first call. Entry i pairs with entry i + 9: "ES" is at 0 and "SOLA_ES" at 9.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const char* b : {"ES", "EN", "FR", "PT", "IT", "DE", "HU", "RU", "NL"}) out.push_back(b);
    for (const char* b : {"ES", "EN", "FR", "PT", "IT", "DE", "HU", "RU", "NL"}) out.push_back(std::string("SOLA_") + b);
    return out;
  }();
  return names;
}

std::vector<QuestionArchive::Row> QuestionArchive::parse(const std::string& content, const std::string& fileName) {
  std::vector<Row> rows;
  std::string body = text::startsWith(content, "\xEF\xBB\xBF") ? content.substr(3) : content;
  auto lines = text::split(body, '\n');
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    // Splitting at LF leaves the CR of a CRLF line, which would end up in the last field and keep
    // an empty line from looking empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    int lineNo = static_cast<int>(n + 1);
    auto refuse = [&](const std::string& why) -> SourceError {
      return SourceError(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    // Checked as characters, so no broken byte can hide a separator.
    if (!text::isValidUtf8(line)) throw refuse("not valid UTF-8 (a broken or overlong byte sequence)");
    auto f = text::split(line, '\t');
    if (f.size() < 4) throw refuse("expected tema, dificultat, pregunta and solucio separated by TABs");
    if (f.size() > 7) throw refuse("more than three wrong answers");
    for (const auto& field : f)
      if (text::decode(field).find(U';') != std::u32string::npos) throw refuse("';' in \"" + field + "\"");
    Row r;
    r.line = lineNo;
    r.tema = f[0];
    if (r.tema.find('\'') != std::string::npos) throw refuse("single quote in theme \"" + r.tema + "\"");
    // " 3 " is trimmed and gives 3, while "10" fails on its length and "6" on the range.
    std::string d = text::trim(f[1]);
    if (d.size() != 1 || d[0] < '1' || d[0] > '5') throw refuse("difficulty \"" + f[1] + "\" is not 1 to 5");
    r.dificultat = d[0] - '0';
    r.pregunta = text::trim(f[2]);
    r.solucio = text::trim(f[3]);
    if (r.pregunta.empty()) throw refuse("empty question");
    if (r.solucio.empty()) throw refuse("empty answer");
    for (size_t i = 4; i < f.size(); ++i) {
      if (f[i].empty()) continue;  // trailing or doubled TABs leave no answer
      // Compared trimmed, so " Roma" is refused beside "Roma", yet an accepted wrong answer is
      // stored untrimmed.
      if (text::trim(f[i]) == r.solucio) throw refuse("wrong answer \"" + f[i] + "\" equals the right answer");
      r.wrong.push_back(f[i]);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<QuestionArchive::Row> QuestionArchive::read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SourceError(file.string() + ": cannot be read");
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse(content, file.filename().string());
}

namespace {
void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw std::runtime_error("SQLite: " + why);
  }
}
}  // namespace

void QuestionArchive::writeDatabase(const fs::path& file, const std::vector<Row>& rows, const PKCSKeyGenerator& keys) {
  std::error_code ec;
  // A bank already at this path would make CREATE TABLE fail.
  fs::remove(file, ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw std::runtime_error("cannot create " + file.string());
  }
  sqlite3_stmt* insert = nullptr;
  try {
    // Without a journal SQLite cannot roll back, so the catch block deletes the whole file
    // instead.
    exec(db, "PRAGMA journal_mode=OFF");
    exec(db,
         "CREATE TABLE preguntes (tema TEXT NOT NULL DEFAULT '', dificultat INTEGER NOT NULL, pregunta TEXT NOT NULL,"
         " solucio TEXT NOT NULL, resposta1 TEXT, resposta2 TEXT, resposta3 TEXT)");
    exec(db, "BEGIN");
    const char* sql =
        "INSERT INTO preguntes (tema, dificultat, pregunta, solucio, resposta1, resposta2, resposta3)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    // Each theme and difficulty gets one run of consecutive row ids, so a
    // draw reaches any of its rows by number (see the groups table below).
    std::vector<const Row*> sorted;
    sorted.reserve(rows.size());
    for (const auto& r : rows) sorted.push_back(&r);
    // Row ids follow insertion order from 1, so this sort is what makes each group one run. Rows
    // (B,2), (A,3), (A,1), (A,3) become ids 1 = (A,1), 2 and 3 = (A,3), 4 = (B,2), and the group
    // (A,3) gets primer 2 and mida 2. Being stable, it keeps source order inside a group.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) {
      return a->tema != b->tema ? a->tema < b->tema : a->dificultat < b->dificultat;
    });
    for (const Row* row : sorted) {
      const Row& r = *row;
      std::string p = StringUtil::encryptWith(keys, r.pregunta);
      std::string s = StringUtil::encryptWith(keys, r.solucio);
      sqlite3_reset(insert);
      sqlite3_bind_text(insert, 1, r.tema.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 2, r.dificultat);
      sqlite3_bind_text(insert, 3, p.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, s.c_str(), -1, SQLITE_TRANSIENT);
      // All three slots are bound for each row because sqlite3_reset keeps old bindings: a row
      // with one wrong answer would otherwise inherit resposta2 and resposta3 from the row before.
      for (int i = 0; i < 3; ++i) {
        if (static_cast<size_t>(i) < r.wrong.size())
          sqlite3_bind_text(insert, 5 + i, r.wrong[i].c_str(), -1, SQLITE_TRANSIENT);
        else
          sqlite3_bind_null(insert, 5 + i);
      }
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(insert);
    // Keeps the catch block from finalizing the statement twice; finalizing null does nothing.
    insert = nullptr;
    // Serves the theme draw of the ten-question mode and the theme count of
    // the theme selection.
    exec(db, "CREATE INDEX preguntes_tema_dificultat ON preguntes (tema, dificultat)");
    exec(db, GROUPS_TABLE);
    // Must follow the last insert: min(rowid) and count(*) describe a finished run.
    exec(db,
         "INSERT INTO grups (tema, dificultat, primer, mida)"
         " SELECT tema, dificultat, min(rowid), count(*) FROM preguntes GROUP BY tema, dificultat");
    exec(db, "COMMIT");
  } catch (...) {
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
    fs::remove(file, ec);
    throw;
  }
  // Unlike sqlite3_close_v2, this refuses to close while a statement is still open, so a leftover
  // one shows up as an error.
  if (sqlite3_close(db) != SQLITE_OK) throw std::runtime_error("cannot close " + file.string());
}

void QuestionArchive::writeArchive(const fs::path& zipFile, const std::string& baseName, const std::vector<Row>& rows,
                                   const PKCSKeyGenerator& keys) {
  // For "ES.zip" the working files are "ES.zip.rar.tmp" and "ES.zip.part", in the same folder as
  // the target, so the rename below stays within one file system.
  fs::path dbFile = zipFile;
  dbFile += ".rar.tmp";
  fs::path part = zipFile;
  part += ".part";
  std::error_code ec;
  try {
    writeDatabase(dbFile, rows, keys);
    std::ifstream in(dbFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty result also covers a file that could not be opened.
    if (in.bad() || bytes.empty()) throw std::runtime_error("cannot read back " + dbFile.string());
    platform::zip::write(part, {{baseName + ".rar", bytes}});
    fs::rename(part, zipFile);
  } catch (...) {
    fs::remove(dbFile, ec);
    fs::remove(part, ec);
    throw;
  }
  fs::remove(dbFile, ec);
}
