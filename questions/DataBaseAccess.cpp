#include "questions/DataBaseAccess.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "language/Idioma.h"
#include "shell/GameModes.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Zip.h"
#include "questions/AskedQuestions.h"
#include "questions/QuestionArchive.h"
#include "questions/StringUtil.h"
#include "questions/preguntes.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {
// What one game's draws share: the answers given out and where the
// archives come from.
struct Draws {
  std::vector<std::string> respostes;
  bool keeping = false;
  fs::path archiveFolder;
};
Draws& shared() { return platform::Engine::current().state().get<Draws>(); }
fs::path& archiveFolderOverride() { return shared().archiveFolder; }

// Random tries at an unused, unasked question before every candidate is
// looked at: this many misses mean most of the band was asked already.
constexpr int kTries = 6;

platform::PreferenceStore& prefs() { return platform::Engine::current().prefs(); }

// Fails loudly, so the mode can say the questions could not be loaded.
[[noreturn]] void fail(const std::string& detail) {
  Log::error("Questions: " + detail);
  throw QuestionsError(detail);
}

// Must test `tema` just as themeParams() does: the SQL has one ? exactly when that returns one
// value. The theme is bound rather than pasted in, so a quote in its name cannot end the string
// early.
std::string themeCondition(const std::optional<std::string>& tema) {
  return tema && !tema->empty() ? "tema == ?" : "tema != ''";
}

std::vector<std::string> themeParams(const std::optional<std::string>& tema) {
  if (tema && !tema->empty()) return {*tema};
  return {};
}

// `wrongAnswers` is how many wrong answers are filled in: 2 sets r1 and r2 and leaves r3 unset. A
// null question or solution becomes an empty string, but a null wrong answer stays unset.
preguntes makeRecord(const DataRow& row, int wrongAnswers) {
  auto text = [&](const char* c) { return row.getText(c).value_or(""); };
  std::optional<std::string> r1, r2, r3;
  if (wrongAnswers >= 1) r1 = row.getText("resposta1");
  if (wrongAnswers >= 2) r2 = row.getText("resposta2");
  if (wrongAnswers >= 3) r3 = row.getText("resposta3");
  try {
    return preguntes(row.getInt("dificultat"), text("pregunta"), text("solucio"), r1, r2, r3);
  } catch (const QuestionsError& e) {
    Log::error("Questions: a row of " + DataBaseAccess::getDBName() + " does not decipher (" + e.what() + ")");
    throw;
  }
}
}  // namespace

// --- names and places ------------------------------------------------------

std::string DataBaseAccess::getName() {
  std::string lang = Idioma::getIdioma();
  // The code names a file: one that is not of the ten plays the default's bank.
  if (!Idioma::isIdioma(lang)) lang = Idioma::ENGLISH;
  // Spanish and Catalan share one bank: "SOLA_ES" in a mode with a single-answer bank, "ES" in any
  // other or when the mode is not found.
  std::string base = (lang == Idioma::SPANISH || lang == Idioma::CATALAN) ? "ES" : platform::text::toUpper(lang);
  const GameModeInfo* mode = GameModes::find(GamePref::getGameMode());
  return mode && mode->singleAnswerBank ? "SOLA_" + base : base;
}

std::string DataBaseAccess::getDBName() { return getName() + ".rar"; }
std::string DataBaseAccess::getDBNameZip() { return getName() + ".zip"; }
fs::path DataBaseAccess::bankFolder() {
  auto& engine = platform::Engine::current();
  fs::path data = engine.app().dataDir();
  if (engine.ownsDataDir()) return data;
  // Another copy owns the folder: a whole bank there is read as it is; one
  // it lacks is unpacked for this run alone, outside it.
  std::error_code ec;
  if (fs::exists(data / getDBName(), ec) && isCompleteDatabase(data / getDBName())) return data;
  return engine.scratchDir();
}

std::vector<std::string>& DataBaseAccess::respostes() { return shared().respostes; }
bool& DataBaseAccess::keeping() { return shared().keeping; }
std::string DataBaseAccess::getDBInstallPath() { return (bankFolder() / getDBName()).string(); }
std::string DataBaseAccess::getDBInstallPathZip() { return (bankFolder() / getDBNameZip()).string(); }

void DataBaseAccess::setArchiveFolder(const fs::path& folder) { archiveFolderOverride() = folder; }

fs::path DataBaseAccess::archiveFolder() {
  if (!archiveFolderOverride().empty()) return archiveFolderOverride();
  return platform::Engine::current().app().assetsDir();
}

// Maps a level to stored difficulties, both ends included: level 5 takes 2 and 3. Levels 8, 9 and
// those below 1 reach the default and take 3 to 4; from 11 up it is 1 to 5. The text holds no
// placeholder, so a theme stays the first parameter.
std::string DataBaseAccess::getDificultatWhere(int id) {
  switch (id) {
    case 1: return "dificultat BETWEEN 1 AND 1";
    case 2: case 3: return "dificultat BETWEEN 1 AND 2";
    case 4: return "dificultat BETWEEN 2 AND 2";
    case 5: case 6: return "dificultat BETWEEN 2 AND 3";
    case 7: return "dificultat BETWEEN 3 AND 3";
    case 10: return "dificultat BETWEEN 3 AND 5";
    default: return id >= 11 ? "dificultat BETWEEN 1 AND 5" : "dificultat BETWEEN 3 AND 4";
  }
}

// --- current question and used answers -------------------------------------

void DataBaseAccess::clearRespostes(int nivell) {
  if (nivell <= 1 && !keeping()) respostes().clear();
}

bool DataBaseAccess::isUsed(const std::string& solucio) {
  return std::find(respostes().begin(), respostes().end(), solucio) != respostes().end();
}

std::string DataBaseAccess::getPreguntaActual() { return prefs().getString(QUESTION, ""); }
void DataBaseAccess::savePreguntaActual(const std::string& text) { prefs().setString(QUESTION, text); }

// --- installation ------------------------------------------------------------

bool DataBaseAccess::isDeleteBDD() { return prefs().getInt(AppParams::deleteDBB, 0) == 1; }
void DataBaseAccess::saveDeleteDBB(bool deleted) { prefs().setInt(AppParams::deleteDBB, deleted ? 1 : 0); }

void DataBaseAccess::deleteDB() {
  if (isDeleteBDD()) return;
  // The flag must be kept with the removal, or every start would remove the
  // bank again: nothing is removed while the store cannot save (a full disk,
  // a lock) or belongs to another copy.
  auto& engine = platform::Engine::current();
  if (!engine.ownsDataDir() || !engine.prefs().savingWorks() || engine.prefs().mode() != platform::PreferenceStore::Mode::Writable) return;
  std::error_code ec;
  fs::remove(getDBInstallPath(), ec);
  saveDeleteDBB(true);
}

// Judges by the header and the length alone: it finds a file cut short, but does not look at what
// the pages hold.
bool DataBaseAccess::isCompleteDatabase(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 100> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static const char magic[] = "SQLite format 3";
  if (!std::equal(magic, magic + 16, h.begin())) return false;  // includes the closing zero
  auto be32 = [&](size_t at) {
    // The header's numbers are big-endian, so they are put together byte by byte: 00 00 10 00
    // gives 4096.
    return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) | h[at + 3];
  };
  uint64_t pageSize = (uint32_t(h[16]) << 8) | h[17];
  // The field has two bytes, too few for 65536, which SQLite stores as 1. The next test then wants
  // a power of two: 4096 & 4095 is 0, but 1000 & 999 is 992.
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
  std::error_code ec;
  uint64_t size = fs::file_size(file, ec);
  if (ec || size % pageSize != 0) return false;
  // The page count in the header is trusted only while its change counter
  // matches the one it was written with.
  uint32_t pages = be32(28);
  // Ten pages of 4096 need at least 40960 bytes; a longer file passes. With no usable count, the
  // whole-page test above decides alone.
  if (pages != 0 && be32(24) == be32(92)) return size >= pages * pageSize;
  return true;
}

namespace {
// Where a bank is unpacked and checked before it takes the bank's name.
constexpr const char* kStaged = ".tmp";
// Beside the bank: the stamp of the archive it was unpacked from.
constexpr const char* kStamp = ".stamp";

fs::path besides(const fs::path& db, const char* suffix) {
  fs::path p = db;
  p += suffix;
  return p;
}

// The stamp of the database an archive holds: its size and CRC-32 as the
// archive records them (the archive tool writes both). None when the archive
// is missing, unreadable or holds no such file.
std::optional<std::string> archiveStamp(const fs::path& zip, const std::string& entry) {
  std::error_code ec;
  if (!fs::is_regular_file(zip, ec)) return std::nullopt;
  try {
    std::optional<platform::zip::EntryInfo> info = platform::zip::entryInfo(zip, entry);
    if (!info) return std::nullopt;
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(info->crc));
    return "size " + std::to_string(info->size) + " crc32 " + crc;
  } catch (const platform::zip::ZipError&) {
    return std::nullopt;
  }
}

std::string installedStamp(const fs::path& db) {
  std::ifstream in(besides(db, kStamp), std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

// Which archives were compared with their installed banks in this run: a
// package does not change while the game runs.
struct UpdateChecks {
  std::set<std::string> done;
};
}  // namespace

void DataBaseAccess::install(bool replacing) {
  Log::info(replacing ? "Questions: the game ships a new " + getDBName() + "; installing it"
                      : std::string("Database not in Persistent path"));
  fs::path source = archiveFolder() / getDBNameZip();
  fs::path copy = getDBInstallPathZip();
  fs::path folder = bankFolder();
  fs::path db = getDBInstallPath();
  fs::path staged = besides(db, kStaged);
  std::error_code ec;
  fs::create_directories(folder, ec);

  std::string bytes;
  {
    std::ifstream in(source, std::ios::binary);
    if (!in) fail("the archive " + source.string() + " is missing or cannot be read");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) fail("the archive " + source.string() + " cannot be read");
  }
  {
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      fs::remove(copy, ec);
      fail("cannot write " + copy.string());
    }
  }
  Log::info("Database written");

  // Unpacked under a name of its own and checked there: the bank in use is
  // replaced only by a whole one, in one rename.
  platform::zip::ExtractResult result;
  std::optional<std::string> stamp;
  try {
    // Only the database: an archive that carries more (a preferences file,
    // say) must not write over the player's files.
    result = platform::zip::unzip(copy, folder, {getDBName()}, kStaged);
    stamp = archiveStamp(copy, getDBName());
  } catch (const platform::zip::ZipError& e) {
    fs::remove(copy, ec);
    fs::remove(staged, ec);
    fail(std::string("the archive ") + source.string() + " is unreadable (" + e.what() + ")");
  }
  fs::remove(copy, ec);
  for (const auto& name : result.refused)
    Log::error("Questions: refused archive entry \"" + name + "\" of " + source.string() +
               " (it would leave the data folder)");
  for (const auto& name : result.skipped)
    Log::warning("Questions: skipped archive entry \"" + name + "\" of " + source.string());

  if (!fs::is_regular_file(staged, ec)) fail("the archive " + source.string() + " holds no " + getDBName());
  if (!isCompleteDatabase(staged)) {
    fs::remove(staged, ec);
    fail("the archive " + source.string() + " holds a damaged " + getDBName());
  }
  std::string why;
  if (!platform::syncFile(staged, why)) {
    fs::remove(staged, ec);
    fail("cannot install " + getDBName() + ": " + why);
  }
  // No stamp while the bank changes: a bank without one is installed again.
  fs::remove(besides(db, kStamp), ec);
  fs::rename(staged, db, ec);
  if (ec) {
    fs::remove(staged, ec);
    fail("cannot install " + getDBName() + ": " + ec.message());
  }
  // The stamp follows the bank: should it not be kept, the next start only
  // unpacks the same bank once more.
  if (!platform::syncFolder(folder, why) ||
      !platform::replaceFileDurably(besides(db, kStamp), stamp.value_or("") + "\n", why))
    Log::warning("Questions: the stamp of " + getDBName() + " was not kept (" + why + ")");
}

void DataBaseAccess::updateIfNewer() {
  // Only the copy that owns the folder replaces a bank in it; a bank in this
  // run's own folder was unpacked from the archive now in the package.
  auto& engine = platform::Engine::current();
  if (!engine.ownsDataDir()) return;
  fs::path source = archiveFolder() / getDBNameZip();
  if (!engine.state().get<UpdateChecks>().done.insert(source.string()).second) return;
  std::optional<std::string> packaged = archiveStamp(source, getDBName());
  if (!packaged) {
    // Cut or damaged: nothing in it can replace a bank that works.
    Log::warning("Questions: the archive " + source.string() + " cannot be read; keeping the installed " + getDBName());
    return;
  }
  if (*packaged == installedStamp(getDBInstallPath())) return;
  try {
    install(true);
  } catch (const QuestionsError& e) {
    // The bank in use is untouched; the next start tries again.
    Log::warning(std::string("Questions: keeping the installed ") + getDBName() + " (" + e.what() + ")");
  }
}

void DataBaseAccess::cleanLeftovers() {
  // A kill during an installation can leave the temporary archive copy or a
  // half-unpacked database beside its name. Not in another copy's folder:
  // that copy may be installing right now.
  if (!platform::Engine::current().ownsDataDir()) return;
  fs::path folder = platform::Engine::current().app().dataDir();
  std::error_code ec;
  for (const auto& base : QuestionArchive::baseNames()) {
    const std::string db = base + ".rar";
    for (const std::string& name : {base + ".zip", db + platform::zip::kPartSuffix, db + kStaged,
                                     db + kStaged + platform::zip::kPartSuffix,
                                     platform::durableTemporary(db + kStamp).string()}) {
      fs::path junk = folder / name;
      if (fs::is_regular_file(junk, ec) && fs::remove(junk, ec))
        Log::warning("Questions: removed " + junk.string() + " left by an interrupted installation");
    }
  }
}

bool DataBaseAccess::isCheckedComplete(const fs::path& file, bool& exists) {
  // The header is read once for each version of the file (its size and
  // time), not on every query: one stat then tells the file is the one checked.
  struct Checked {
    fs::path file;
    off_t size = -1;
    int64_t mtime = 0;
  };
  Checked& checked = platform::Engine::current().state().get<Checked>();
  struct stat st {};
  exists = ::stat(file.c_str(), &st) == 0;
  if (!exists) return false;
  int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (checked.size == st.st_size && checked.mtime == mtime && checked.file == file) return true;
  if (!isCompleteDatabase(file)) return false;
  checked = {file, st.st_size, mtime};
  return true;
}

SqliteDatabase DataBaseAccess::getConnection() {
  deleteDB();
  fs::path db = getDBInstallPath();
  std::error_code ec;
  bool exists = false;
  if (!isCheckedComplete(db, exists) && exists) {
    // Left half-written by a killed installation, or damaged since.
    Log::warning("Questions: installed " + getDBName() + " is incomplete; installing it again");
    fs::remove(db, ec);
    exists = false;
  }
  if (!exists) install(false);
  else updateIfNewer();
  SqliteDatabase handle(db);
  handle.randomSource = sqlRandom;
  return handle;
}

int64_t DataBaseAccess::sqlRandom() {
  auto& gen = StringUtil::rnd().generator();
  uint64_t high = gen();
  uint64_t low = gen();
  return static_cast<int64_t>((high << 32) | low);
}

DataTable DataBaseAccess::query(SqliteDatabase& db, const std::string& sql, const std::vector<std::string>& params) {
  std::optional<DataTable> table;
  try {
    table = db.ExecuteQuery(sql, params);
  } catch (const SqliteException& e) {
    Log::error("Questions: query on " + getDBName() + " failed: " + e.what());
    throw;
  }
  if (!table) fail("no database " + getDBName() + " to query");
  return std::move(*table);
}

// --- the draws ---------------------------------------------------------------

bool DataBaseAccess::usedInGame(const DataRow& row) { return isUsed(row.getText("solucio").value_or("")); }

std::string DataBaseAccess::getDrawSql(const std::string& where) {
  // The candidates of one theme's band, or of every theme, are one run of
  // row ids (see the groups table): one of them is read by its id, nothing
  // is sorted, and the draw costs the same on a bank of any size. random() is
  // the game's seeded source. No row when the candidates are not one run.
  return "SELECT rowid AS fila, * FROM " + TAULA + " WHERE rowid = (SELECT min(primer) + (random() & 9223372036854775807) % sum(mida)"
         " FROM grups WHERE " + where + " HAVING max(primer + mida) - min(primer) = sum(mida));";
}

std::string DataBaseAccess::getScatteredDrawSql(const std::string& where) {
  // Candidates in several runs (a band of every theme): counted run by run.
  return "WITH g AS MATERIALIZED (SELECT primer, mida, sum(mida) OVER (ORDER BY tema, dificultat) - mida AS abans"
         " FROM grups WHERE " + where + "), k AS MATERIALIZED (SELECT (random() & 9223372036854775807) % sum(mida) AS k"
         " FROM g) SELECT p.rowid AS fila, p.* FROM g, k, " + TAULA + " AS p WHERE k.k >= g.abans AND k.k < g.abans + g.mida"
         " AND p.rowid = g.primer + k.k - g.abans;";
}

std::optional<DataTable> DataBaseAccess::queryGrouped(SqliteDatabase& db, const std::string& sql,
                                                      const std::vector<std::string>& params, bool& grouped) {
  if (!grouped) return std::nullopt;
  if (Logs::speaks()) Logs::info(params.empty() ? sql : sql + " [tema = " + params[0] + "]");
  try {
    std::optional<DataTable> t = db.ExecuteQuery(sql, params);
    if (!t) fail("no database " + getDBName() + " to query");
    return t;
  } catch (const SqliteException& e) {
    // A bank written before the groups table existed: the slow way.
    if (std::string(e.what()).find("no such table: grups") == std::string::npos) {
      Log::error("Questions: query on " + getDBName() + " failed: " + e.what());
      throw;
    }
    grouped = false;
    return std::nullopt;
  }
}

std::optional<DataRow> DataBaseAccess::drawOnce(SqliteDatabase& db, const std::string& where,
                                                const std::vector<std::string>& params, bool& grouped) {
  auto run = [&](const std::string& sql) {
    if (Logs::speaks()) Logs::info(params.empty() ? sql : sql + " [tema = " + params[0] + "]");
    return query(db, sql, params);
  };
  std::optional<DataTable> t = queryGrouped(db, getDrawSql(where), params, grouped);
  if (t && t->Rows.empty()) t = run(getScatteredDrawSql(where));
  if (!t) t = run("select rowid AS fila, * from " + TAULA + " where " + where + " ORDER BY RANDOM() LIMIT 1;");
  if (t->Rows.empty()) return std::nullopt;
  return std::move(t->Rows[0]);
}

DataBaseAccess::Draw DataBaseAccess::draw(SqliteDatabase& db, const std::string& where,
                                          const std::vector<std::string>& params, const AskedQuestions& asked,
                                          const std::function<bool(const DataRow&)>& excluded) {
  bool grouped = true;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::optional<DataRow> row = drawOnce(db, where, params, grouped);
    if (!row) return {Draw::None, {}};
    if (!excluded(*row) && asked.rank(AskedQuestions::idOf(row->getText("pregunta").value_or(""))) < 0)
      return {Draw::Found, std::move(*row)};
  }
  // The random tries keep meeting questions asked before: the band is nearly
  // played out, so every candidate is looked at once.
  DataTable all = query(db, "select rowid AS fila, * from " + TAULA + " where " + where, params);
  std::vector<size_t> unasked;
  std::optional<size_t> oldest;
  long oldestRank = 0;
  for (size_t i = 0; i < all.Rows.size(); ++i) {
    const DataRow& r = all.Rows[i];
    if (excluded(r)) continue;
    long rank = asked.rank(AskedQuestions::idOf(r.getText("pregunta").value_or("")));
    if (rank < 0) unasked.push_back(i);
    else if (!oldest || rank < oldestRank) {
      oldest = i;
      oldestRank = rank;
    }
  }
  if (!unasked.empty())
    return {Draw::Found, std::move(all.Rows[unasked[static_cast<size_t>(
                             StringUtil::rnd().range(0, static_cast<int>(unasked.size())))]])};
  if (oldest) return {Draw::Found, std::move(all.Rows[*oldest])};
  return {all.Rows.empty() ? Draw::None : Draw::AllUsed, {}};
}

void DataBaseAccess::give(const DataRow& row, int wrongAnswers, AskedQuestions& asked, const std::string& bank) {
  preguntes p = makeRecord(row, wrongAnswers);
  p.shufleQuestion();
  savePreguntaActual(p.shufledQuestion.value_or(""));
  respostes().push_back(row.getText("solucio").value_or(""));
  asked.add(AskedQuestions::idOf(row.getText("pregunta").value_or("")));
  asked.save(bank);
}

void DataBaseAccess::GetQuestion(int nivell, const std::optional<std::string>& tema) {
  std::string bank = getName();
  AskedQuestions asked = AskedQuestions::load(bank);
  for (;;) {
    SqliteDatabase db = getConnection();
    clearRespostes(nivell);
    Draw d = draw(db, getDificultatWhere(nivell) + " AND " + themeCondition(tema), themeParams(tema), asked, usedInGame);
    if (d.kind == Draw::Found) return give(d.row, 3, asked, bank);
    if (d.kind == Draw::AllUsed)
      fail("every question of theme \"" + tema.value_or("") + "\" at this level was already used in this game");
    // The widest band of the game has nothing either: the theme has no questions.
    if (nivell == 10) fail("no question of theme \"" + tema.value_or("") + "\" in " + getDBName());
    nivell = 10;
  }
}

void DataBaseAccess::drawAnyTheme(int wrongAnswers, std::optional<int> nivell) {
  std::string bank = getName();
  AskedQuestions asked = AskedQuestions::load(bank);
  SqliteDatabase db = getConnection();
  if (nivell) clearRespostes(*nivell);
  Draw d = draw(db, "tema != ''", {}, asked, usedInGame);
  if (d.kind == Draw::None) fail("no themed question in " + getDBName());
  if (d.kind == Draw::AllUsed) fail("every question of " + getDBName() + " was already used in this game");
  give(d.row, wrongAnswers, asked, bank);
}

void DataBaseAccess::GetQuestion2Respostes() { drawAnyTheme(1, std::nullopt); }

void DataBaseAccess::GetQuestion3Respostes(int nivell) { drawAnyTheme(2, nivell); }

std::vector<std::string> DataBaseAccess::drawSet(size_t count, const std::function<bool(const preguntes&)>& fits,
                                                 bool storeEach) {
  std::string bank = getName();
  AskedQuestions asked = AskedQuestions::load(bank);
  SqliteDatabase db = getConnection();
  std::set<int> picked;  // rows already in the set
  auto excluded = [&](const DataRow& r) {
    return picked.count(r.getInt("fila")) > 0 || (fits && !fits(makeRecord(r, 0)));
  };
  std::vector<std::string> out;
  while (out.size() < count) {
    Draw d = draw(db, "1", {}, asked, excluded);
    if (d.kind != Draw::Found) break;
    picked.insert(d.row.getInt("fila"));
    asked.add(AskedQuestions::idOf(d.row.getText("pregunta").value_or("")));
    preguntes p = makeRecord(d.row, 0);
    if (fits) Logs::info("question.solucio " + p.solucio);
    p.shufleQuestion();
    if (storeEach) savePreguntaActual(p.shufledQuestion.value_or(""));
    out.push_back(p.shufledQuestion.value_or(""));
  }
  if (out.size() == count) asked.save(bank);
  return out;
}

std::vector<std::string> DataBaseAccess::GetQuestion1Pregunta() {
  clearRespostes(0);
  std::vector<std::string> out = drawSet(6, nullptr, true);
  if (out.size() < 6) fail(getDBName() + " holds " + std::to_string(out.size()) + " questions; six are needed");
  return out;
}

std::vector<std::string> DataBaseAccess::GetQuestion1PreguntaSola() {
  // One word of more than three characters that is not a number.
  auto oneWord = [](const preguntes& p) {
    return p.solucio.find(' ') == std::string::npos && platform::text::decode(p.solucio).size() > 3 &&
           !StringUtil::isNumber(p.solucio);
  };
  std::vector<std::string> out = drawSet(7, oneWord, false);
  if (out.size() < 7) fail(getDBName() + " does not hold seven questions with a one-word answer");
  return out;
}

std::string DataBaseAccess::GetTemes(int nivell) {
  SqliteDatabase db = getConnection();
  // Counted in the groups table: a few rows whatever the size of the bank.
  bool grouped = true;
  std::string where = getDificultatWhere(nivell) + " AND tema != ''";
  std::optional<DataTable> t =
      queryGrouped(db, "select tema from grups where " + where + " GROUP BY tema HAVING SUM(mida) > 50", {}, grouped);
  if (!t) {
    std::string sql = "select tema from " + TAULA + " where " + where + " GROUP BY tema HAVING COUNT(tema) > 50";
    Logs::info(sql);
    t = query(db, sql);
  }
  std::vector<std::string> temes;
  for (const auto& row : t->Rows) temes.push_back(row.getText("tema").value_or(""));
  int count = static_cast<int>(temes.size());
  Logs::info("temes : " + std::to_string(count));
  if (count < 2) {
    Log::warning("Questions: only " + std::to_string(count) + " theme(s) of " + getDBName() +
                 " have more than 50 questions for level " + std::to_string(nivell));
    return count == 1 ? temes[0] : "";
  }
  auto& random = platform::Engine::current().random();
  int a = random.range(0, count);
  int b = random.range(0, count);
  while (b == a) b = random.range(0, count);
  Logs::info("rand1 " + std::to_string(a) + " rand2 " + std::to_string(b));
  return temes[static_cast<size_t>(a)] + ";" + temes[static_cast<size_t>(b)];
}
