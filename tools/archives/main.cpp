// Writes the question archives the game installs: for every base name, the
// source <sources>/<BASE>.tsv becomes <out>/<BASE>.zip holding <BASE>.rar.
// The cipher's pass phrase and salt come from the build configuration.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "questions/QuestionArchive.h"
#include "questions/QuestionsError.h"
#include "questions/StringUtil.h"

namespace fs = std::filesystem;

namespace {
// Runs job(0..count-1) on the cores there are; rethrows the first failure.
void forEachInParallel(size_t count, const std::function<void(size_t)>& job) {
  size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, count);
  std::atomic<size_t> next{0};
  std::vector<std::exception_ptr> errors(count);
  auto run = [&] {
    for (size_t i; (i = next++) < count;) {
      try {
        job(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (size_t w = 1; w < workers; ++w) threads.emplace_back(run);
  run();
  for (auto& t : threads) t.join();
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
}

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
  // The banks are written side by side: SQLite's memory statistics would make
  // every allocation of every thread wait on one lock.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

  try {
    std::ifstream in(config);
    if (!in) throw std::runtime_error(config.string() + ": cannot be read");
    nlohmann::json json = nlohmann::json::parse(in);
    PKCSKeyGenerator keys = StringUtil::makeKeys(json.value("cipherPassPhrase", std::string()),
                                                 json.value("cipherSalt", std::string()));
    // Check every source before writing anything, so a bad line never leaves
    // a mix of old and new archives.
    // Each bank is its own file: they are read, and then written, side by side.
    const auto& bases = QuestionArchive::baseNames();
    std::vector<std::vector<QuestionArchive::Row>> banks(bases.size());
    forEachInParallel(bases.size(), [&](size_t i) { banks[i] = QuestionArchive::read(sources / (bases[i] + ".tsv")); });
    fs::create_directories(out);
    forEachInParallel(bases.size(), [&](size_t i) {
      QuestionArchive::writeArchive(out / (bases[i] + ".zip"), bases[i], banks[i], keys);
    });
  } catch (const std::exception& e) {
    std::cerr << "vorla-archives: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
