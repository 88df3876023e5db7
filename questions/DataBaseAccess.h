#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "questions/AskedQuestions.h"
#include "questions/SqliteDatabase.h"

class preguntes;

// The only door to the questions: installs the database of the current
// language and family from the package's archive, runs each mode's query and
// hands out questions as current-question strings. Every failure to deliver
// questions is a QuestionsError.
class DataBaseAccess {
 public:
  static inline const std::string TAULA = "preguntes";
  static inline const std::string QUESTION = "QUESTION_ACTUAL";

  // Stores a four-answer question of the level's band and the theme (any
  // themed question when `tema` is empty or none).
  static void GetQuestion(int nivell, const std::optional<std::string>& tema);
  static void GetQuestion2Respostes();
  static void GetQuestion3Respostes(int nivell);
  // Six current-question strings from the single-answer bank.
  static std::vector<std::string> GetQuestion1Pregunta();
  // Seven current-question strings whose answer is one word of more than
  // three characters that is not a number.
  static std::vector<std::string> GetQuestion1PreguntaSola();
  // Two different themes with more than 50 questions in the level's band,
  // joined by ";". With fewer qualifying themes: the one there is, or empty.
  static std::string GetTemes(int nivell);

  static void clearRespostes(int nivell);
  static std::string getPreguntaActual();
  static void savePreguntaActual(const std::string& text);

  // Removes what a killed installation left behind (run at start-up).
  static void cleanLeftovers();
  // A handle on the installed database, installing it first when it is
  // missing or damaged, or when the package holds another version of it.
  static SqliteDatabase getConnection();
  // SQL's random() on every connection: the game's seeded random source.
  static int64_t sqlRandom();
  static void deleteDB();
  static bool isDeleteBDD();
  static void saveDeleteDBB(bool deleted);

  static std::string getDificultatWhere(int id);
  // The one statement of a draw among the rows matching `where` (a band and
  // theme condition), with random() as the only source of chance.
  static std::string getDrawSql(const std::string& where);
  // The same where the candidates are scattered over several themes.
  static std::string getScatteredDrawSql(const std::string& where);
  static std::string getName();
  static std::string getDBName();
  static std::string getDBNameZip();
  // Where the bank of this language is installed: the data folder, or for a
  // copy that does not own it a folder of its own.
  static std::filesystem::path bankFolder();
  static std::string getDBInstallPath();
  static std::string getDBInstallPathZip();

  // Where the archives are read from: the package's asset folder unless
  // another folder is set (tests install their own small banks this way).
  static void setArchiveFolder(const std::filesystem::path& folder);
  static std::filesystem::path archiveFolder();

  // True when `file` looks like a whole SQLite database: the right header and
  // as many bytes as its header promises. A copy cut short fails this.
  static bool isCompleteDatabase(const std::filesystem::path& file);

  // The stored answers already given out in this game (engine's game state).
  static std::vector<std::string>& respostes();

  // While one lives, draws never empty the used-answer list: a paid
  // replacement must not hand back the question it replaces, also at level 1.
  struct KeepUsedAnswers {
    KeepUsedAnswers() : was(keeping()) { keeping() = true; }
    ~KeepUsedAnswers() { keeping() = was; }
    KeepUsedAnswers(const KeepUsedAnswers&) = delete;
    KeepUsedAnswers& operator=(const KeepUsedAnswers&) = delete;
    bool was;
  };

 private:
  static bool& keeping();
  // Unpacks the bank from the package's archive, checks it and renames it
  // into place: a failure leaves the bank that was there as it was.
  static void install(bool replacing);
  // Installs the packaged bank again when its stamp differs from the one the
  // installed bank was unpacked with (checked once a run for each archive).
  static void updateIfNewer();
  // isCompleteDatabase, remembered for the last file checked while it stays
  // the same; `exists` tells whether there is a file at all.
  static bool isCheckedComplete(const std::filesystem::path& file, bool& exists);
  static DataTable query(SqliteDatabase& db, const std::string& sql, const std::vector<std::string>& params = {});
  static bool isUsed(const std::string& solucio);

  struct Draw {
    enum Kind { Found, None, AllUsed } kind;
    DataRow row;
  };
  // One random candidate of `where`; on a bank without the groups table
  // (`grouped` then turns false) through the slow sorted draw.
  static std::optional<DataRow> drawOnce(SqliteDatabase& db, const std::string& where,
                                         const std::vector<std::string>& params, bool& grouped);
  // `sql` on a bank with the groups table; none (and `grouped` false) on an
  // older bank, which the caller then asks the slow way.
  static std::optional<DataTable> queryGrouped(SqliteDatabase& db, const std::string& sql,
                                               const std::vector<std::string>& params, bool& grouped);
  // A uniformly random candidate of `where` that is not `excluded` and was
  // not asked before; when every candidate left was asked, the one asked
  // longest ago. None: `where` has no candidate at all. Rows carry their
  // row id as "fila".
  static Draw draw(SqliteDatabase& db, const std::string& where, const std::vector<std::string>& params,
                   const AskedQuestions& asked, const std::function<bool(const DataRow&)>& excluded);
  // Its answer was given out in this game already.
  static bool usedInGame(const DataRow& row);
  // `count` different single-answer questions that `fits` (any when none),
  // as current-question strings; fewer when the bank has no more. Each is
  // stored as the current question when `storeEach`.
  static std::vector<std::string> drawSet(size_t count, const std::function<bool(const preguntes&)>& fits,
                                          bool storeEach);
  // Builds, shuffles and stores the row as the current question, and marks
  // it as used in this game and asked.
  static void give(const DataRow& row, int wrongAnswers, AskedQuestions& asked, const std::string& bank);
  // The two- and three-answer draws: any themed question, the level only
  // deciding whether the used list is emptied first.
  static void drawAnyTheme(int wrongAnswers, std::optional<int> nivell);
};

// Put on the first screen: clears what a killed installation left behind.
class LeftoverCleaner : public platform::Component {
 public:
  void awake() override { DataBaseAccess::cleanLeftovers(); }
};
