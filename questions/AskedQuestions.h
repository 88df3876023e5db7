#pragma once
#include <cstddef>
#include <string>

// The questions of one bank the player has been asked, oldest first, kept
// across games and runs so that draws give a question not asked yet while
// there is one, and otherwise the one asked longest ago. Stored in the
// preference store as ids of eight hex digits separated by spaces.
class AskedQuestions {
 public:
  // Enough for about a hundred ten-question games; the oldest go first.
  static constexpr size_t kRemembered = 1024;
  static inline const std::string KEY = "QUESTIONS_ASKED_";

  // The memory of `bank` (a base name such as "ES") as stored.
  static AskedQuestions load(const std::string& bank);
  void save(const std::string& bank) const;
  void clear() { list_.clear(); }

  // The id of a question, from its stored (enciphered) text.
  static std::string idOf(const std::string& storedPregunta);
  // -1 when `id` was not asked; otherwise larger for more recent questions.
  long rank(const std::string& id) const;
  // Marks `id` as the most recently asked.
  void add(const std::string& id);
  size_t size() const { return (list_.size() + 1) / kEntry; }

 private:
  static constexpr size_t kId = 8, kEntry = kId + 1;  // an id is compared as one 64-bit word
  std::string list_;
};
