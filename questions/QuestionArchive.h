#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "questions/PKCSKeyGenerator.h"

// Writes the question archives from our plain source format: one UTF-8 file
// per base name, one question per line, fields separated by a TAB:
//   tema, dificultat (1-5), pregunta, solucio, then 0 to 3 wrong answers.
// Empty lines and lines starting with '#' are skipped; LF or CRLF.
class QuestionArchive {
 public:
  struct Row {
    std::string tema;
    int dificultat = 0;
    std::string pregunta;
    std::string solucio;
    std::vector<std::string> wrong;  // plain, stored as given
    int line = 0;
  };

  // A source line that breaks the format: the message names file and line.
  class SourceError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The nine standard bases and their nine single-answer twins.
  static const std::vector<std::string>& baseNames();

  static std::vector<Row> parse(const std::string& content, const std::string& fileName);
  static std::vector<Row> read(const std::filesystem::path& file);

  // The rows of one theme and difficulty are rows primer .. primer+mida-1 of
  // "preguntes": a draw counts and reaches its candidates here, whatever the
  // size of the bank.
  static constexpr const char* GROUPS_TABLE =
      "CREATE TABLE grups (tema TEXT NOT NULL, dificultat INTEGER NOT NULL, primer INTEGER NOT NULL,"
      " mida INTEGER NOT NULL, PRIMARY KEY (tema, dificultat)) WITHOUT ROWID";

  // The SQLite database: table "preguntes" with question and answer
  // enciphered under `keys`, the index the theme and band queries use, and
  // the groups table.
  static void writeDatabase(const std::filesystem::path& file, const std::vector<Row>& rows,
                            const PKCSKeyGenerator& keys);
  // <base>.zip holding <base>.rar; the archive replaces any old one only
  // once it is complete.
  static void writeArchive(const std::filesystem::path& zipFile, const std::string& baseName,
                           const std::vector<Row>& rows, const PKCSKeyGenerator& keys);
};
