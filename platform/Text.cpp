/*
 * Converts between UTF-8 and code points, and builds case mapping and text repair on that pair.
 * One strict walker decides what is valid for both decoding and checking, so the two cannot
 * disagree, and whatever is encoded again comes out valid. The other helpers work on bytes; ASCII
 * separators and spaces never occur inside a multi-byte character, so cutting at them keeps
 * characters whole.
 */
#include "platform/Text.h"

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {
// Walks the code points of `s`, giving `put` each one (U+FFFD for a broken
// byte); true when nothing was broken.
template <class Put>
bool walk(std::string_view s, Put put) {
  bool valid = true;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { put(c); ++i; continue; }
    // The lead byte's high bits give the number of bytes that follow, and its low bits start the
    // code point.
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { put(0xFFFD); valid = false; ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) { ok = false; break; }
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Strict: overlong forms (C0 BB for ';'), surrogates and code points
    // past U+10FFFF are broken bytes, not characters.
    if (ok) {
      // The smallest code point that needs each length, indexed by the extra bytes: C0 BB gives
      // 0x3B, below 0x80, so it is refused.
      static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    // Only one byte is skipped, so a good character after a cut sequence survives: E2 82 41 gives
    // U+FFFD, U+FFFD, 'A'.
    if (!ok) { put(0xFFFD); valid = false; ++i; continue; }
    put(cp);
    i += extra + 1;
  }
  return valid;
}
}  // namespace

std::u32string decode(std::string_view s) {
  std::u32string out;
  // Each code point takes at least one byte, so this is always enough.
  out.reserve(s.size());
  walk(s, [&](char32_t cp) { out.push_back(cp); });
  return out;
}

void append(std::string& out, char32_t cp) {
  // Replaced here so that the output stays valid UTF-8 for any input value.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: its top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isValidUtf8(std::string_view s) {
  // Checked without building the text again, and plain ASCII eight bytes at
  // a time: stored values are checked on every write.
  size_t i = 0;
  for (uint64_t w; i + 8 <= s.size(); i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    // The mask tests the top bit of all eight bytes at once. Everything before i is then ASCII, so
    // the walk starts on a character boundary.
    if (w & 0x8080808080808080ull) break;
  }
  return walk(s.substr(i), [](char32_t) {});
}

std::string sanitize(std::string_view s) { return isValidUtf8(s) ? std::string(s) : encode(decode(s)); }

std::string encode(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) append(out, c);
  return out;
}

namespace {
// Latin Extended-A: upper/lower pairs alternate, starting even in most runs
// and odd in 0x139-0x148 and 0x179-0x17E.
bool extAUpperIsOdd(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }
}  // namespace

char32_t toLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // 0xD7 is the multiplication sign, which sits among the letters but has no case.
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return c + 32;
  // Must come before the range below, which would pair 0x178 with 0x179; its lower case lies
  // outside that block.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 'i';
    // These have no partner beside them in the block, so the odd/even rule would turn them into
    // other letters.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool odd = c & 1;
    // 0x139 becomes 0x13A here, while 0x100 becomes 0x101 by the line below.
    if (extAUpperIsOdd(c)) return odd ? c + 1 : c;
    return odd ? c : c + 1;
  }
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  return c;
}

char32_t toUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Not reversible: dotless i becomes 'I', which toLower() turns into a plain 'i'.
    if (c == 0x131) return 'I';
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool odd = c & 1;
    if (extAUpperIsOdd(c)) return odd ? c : c - 1;
    return odd ? c - 1 : c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  // 0x3C2, the final sigma, stays as it is, since 32 below it there is no letter.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  return c;
}

std::string toLower(std::string_view s) {
  std::u32string u = decode(s);
  for (auto& c : u) c = toLower(c);
  return encode(u);
}

std::string toUpper(std::string_view s) {
  std::u32string u = decode(s);
  for (auto& c : u) c = toUpper(c);
  return encode(u);
}

std::string trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  // Running one step past the end emits the last piece: "a,,b" gives "a", "", "b", and an empty
  // text gives one empty piece.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty pattern matches everywhere, so the loop would never end.
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Steps over the inserted text, so replacing "a" with "aa" ends.
    pos += to.size();
  }
  return s;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view x) {
  // The size test comes first: the subtraction would wrap around for a longer suffix and substr
  // would throw.
  return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}

std::string percentEncode(std::string_view s, std::string_view alsoKept, bool keepEscapes) {
  static const char* hex = "0123456789ABCDEF";
  auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~' || alsoKept.find(static_cast<char>(c)) != std::string_view::npos;
    // Only the '%' needs this; its two hex digits pass as plain on the next turns. "%20" stays
    // when escapes are kept, and otherwise becomes "%2520".
    bool escape = keepEscapes && c == '%' && i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2]);
    if (plain || escape) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace platform::text
