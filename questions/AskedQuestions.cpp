#include "questions/AskedQuestions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Engine.h"

AskedQuestions AskedQuestions::load(const std::string& bank) {
  AskedQuestions a;
  a.list_ = platform::Engine::current().prefs().getString(KEY + bank, "");
  // Anything but whole entries is not ours: start again rather than misread it.
  if (!a.list_.empty() && (a.list_.size() + 1) % kEntry != 0) a.list_.clear();
  return a;
}

void AskedQuestions::save(const std::string& bank) const {
  platform::Engine::current().prefs().setString(KEY + bank, list_);
}

std::string AskedQuestions::idOf(const std::string& storedPregunta) {
  // FNV-1a: the same text gives the same id in every run and build.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : storedPregunta) {
    h ^= c;
    h *= 1099511628211ull;
  }
  auto folded = static_cast<uint32_t>(h ^ (h >> 32));
  static const char digits[] = "0123456789abcdef";
  std::string id(kId, '0');
  for (size_t i = 0; i < kId; ++i) id[kId - 1 - i] = digits[(folded >> (4 * i)) & 15];
  return id;
}

long AskedQuestions::rank(const std::string& id) const {
  if (id.size() != kId) return -1;
  // Entries sit at fixed places: each is compared at once.
  uint64_t wanted;
  std::memcpy(&wanted, id.data(), kId);
  for (size_t at = 0; at + kId <= list_.size(); at += kEntry) {
    uint64_t entry;
    std::memcpy(&entry, list_.data() + at, kId);
    if (entry == wanted) return static_cast<long>(at / kEntry);
  }
  return -1;
}

void AskedQuestions::add(const std::string& id) {
  if (id.size() != kId) return;
  long r = rank(id);
  if (r >= 0) {
    size_t at = static_cast<size_t>(r) * kEntry;
    list_.erase(at, std::min(kEntry, list_.size() - at));
  }
  if (!list_.empty() && list_.back() == ' ') list_.pop_back();  // it was the last one
  if (!list_.empty()) list_ += ' ';
  list_ += id;
  if (size() > kRemembered) list_.erase(0, (size() - kRemembered) * kEntry);
}
