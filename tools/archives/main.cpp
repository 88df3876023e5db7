// Writes the question archives the game installs: for every base name, the
// source <sources>/<BASE>.tsv becomes <out>/<BASE>.zip holding <BASE>.rar.
// The cipher's pass phrase and salt come from the build configuration.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "questions/QuestionArchive.h"
#include "questions/QuestionsError.h"
#include "questions/StringUtil.h"

namespace fs = std::filesystem;

namespace {
int usage() {
  std::cerr << "usage: vorla-archives --sources DIR --out DIR --config build.json\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  fs::path sources, out, config;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    if (opt == "--sources") sources = argv[i + 1];
    else if (opt == "--out") out = argv[i + 1];
    else if (opt == "--config") config = argv[i + 1];
    else return usage();
  }
  if (sources.empty() || out.empty() || config.empty() || argc % 2 == 0) return usage();

  try {
    std::ifstream in(config);
    if (!in) throw std::runtime_error(config.string() + ": cannot be read");
    nlohmann::json json = nlohmann::json::parse(in);
    PKCSKeyGenerator keys = StringUtil::makeKeys(json.value("cipherPassPhrase", std::string()),
                                                 json.value("cipherSalt", std::string()));
    // Check every source before writing anything, so a bad line never leaves
    // a mix of old and new archives.
    std::vector<std::vector<QuestionArchive::Row>> banks;
    for (const auto& base : QuestionArchive::baseNames()) banks.push_back(QuestionArchive::read(sources / (base + ".tsv")));
    fs::create_directories(out);
    for (size_t i = 0; i < banks.size(); ++i) {
      const auto& base = QuestionArchive::baseNames()[i];
      QuestionArchive::writeArchive(out / (base + ".zip"), base, banks[i], keys);
    }
  } catch (const std::exception& e) {
    std::cerr << "vorla-archives: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
