/*
 * Turns requested text into cached textures: it finds a font, picks a size that fits, breaks the
 * lines and rasterises them in white. Fonts resolves the font files once, on first need, and hands
 * out opened sizes that TextCache borrows. A request goes from TextCache::get through fittedSize
 * and breakLines to render, while measure takes the same path but stops before drawing. Two files
 * can carry work over to the next run, the font paths and the covers of the first picture's texts,
 * each guarded by a stamp that must match exactly. Both file names have to be set before the first
 * text, and firstPictureDone ends the use of the second.
 */
#include "platform/sdl/Fonts.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace platform::sdl {

namespace {
std::string match(FcConfig* config, const std::string& pattern) {
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return out;
  // FcFontMatch expects a pattern that has been through both substitutions, the configured one and
  // then the defaults.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  if (FcPattern* m = FcFontMatch(config, pat, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the matched pattern, so it is copied out before the pattern is
    // destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return out;
}
}  // namespace

// The answer has one entry per pattern in the same order, empty where nothing was found or no
// configuration loaded, so a caller may index it without checking its size.
std::vector<std::string> Fonts::find(const std::vector<std::string>& patterns) {
  // Loading fontconfig's configuration is most of the cost of a lookup: once
  // for all the patterns, and given back at once (nothing left for the leak
  // checker, nothing held for the rest of the run).
  std::vector<std::string> out(patterns.size());
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  for (size_t i = 0; i < patterns.size(); ++i) out[i] = match(config, patterns[i]);
  FcConfigDestroy(config);
  return out;
}

Fonts::Fonts() {
  if (TTF_Init() != 0) {
    Log::error(std::string("Fonts: ") + TTF_GetError());
    // With this set, resolved() returns empty paths, ok() is false and get() hands out no font.
    failed_ = true;
  }
}

namespace {
// What fontconfig's answer depends on: its configuration, its caches and
// the font folders (installing a font touches one of them).
std::string lookupStamp() {
  std::string out;
  auto add = [&out](const std::string& p) {
    struct stat st {};
    // A path that does not exist adds nothing, so its later appearance changes the stamp just as
    // an edit does.
    if (p.empty() || stat(p.c_str(), &st) != 0) return;
    out += p + '@' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ' ' +
           std::to_string(st.st_size) + ';';
  };
  for (const char* var : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME",
                          "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
    if (const char* v = std::getenv(var)) {
      out += std::string(var) + '=' + v + ';';
      add(v);
    }
  for (const char* p : {"/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/etc/fonts/local.conf",
                        "/usr/share/fonts", "/usr/share/fonts/truetype", "/usr/local/share/fonts",
                        "/var/cache/fontconfig"})
    add(p);
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::string h = home;
    for (const char* p : {"/.fonts", "/.fonts.conf", "/.local/share/fonts", "/.cache/fontconfig",
                          "/.config/fontconfig", "/.config/fontconfig/fonts.conf"})
      add(h + p);
  }
  return out;
}

bool isFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}
}  // namespace

// Looks the files up on the first call and answers from paths_ afterwards. It is const because
// ok() and path() call it, hence the mutable members.
const Fonts::Paths& Fonts::resolved() const {
  if (resolved_ || failed_) return paths_;
  // Set before the search, so a search that finds nothing is not repeated for each label.
  resolved_ = true;
  const std::string stamp = lookupCache_.empty() ? std::string() : lookupStamp();
  if (!lookupCache_.empty()) {
    std::ifstream in(lookupCache_);
    std::string magic, was, regular, bold;
    // The file holds four lines: magic, stamp, regular path, bold path. The last may be empty,
    // meaning the bold is made from the regular face. A remembered path must still be a file, or
    // fontconfig is asked again.
    if (std::getline(in, magic) && magic == "fonts 1" && std::getline(in, was) && was == stamp &&
        std::getline(in, regular) && std::getline(in, bold) && isFile(regular) && (bold.empty() || isFile(bold))) {
      paths_ = {regular, bold};
      return paths_;
    }
  }
  // DejaVu Sans covers every letter of the ten interface languages,
  // Hungarian and Cyrillic included; fontconfig finds it wherever it lives.
  std::vector<std::string> files = find({"DejaVu Sans", "DejaVu Sans:bold"});
  paths_ = {files[0], files[1]};
  if (paths_.regular.empty() || !std::filesystem::exists(paths_.regular)) {
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    paths_.regular = std::filesystem::exists(fallback) ? fallback : "";
  }
  if (paths_.regular.empty()) {
    Log::error("Fonts: no interface font found (install fonts-dejavu-core)");
    return paths_;
  }
  // Fontconfig answers with the nearest match, so the bold pattern can come back as the regular
  // file. Clearing it makes get() embolden that face instead.
  if (paths_.bold == paths_.regular) paths_.bold.clear();
  // The stamp is stored as one line; with a line break inside, it would not read back as written.
  if (!lookupCache_.empty() && stamp.find('\n') == std::string::npos) {
    // Written aside and renamed: a reader never sees half an answer.
    std::error_code ec;
    std::filesystem::create_directories(lookupCache_.parent_path(), ec);
    std::filesystem::path part = lookupCache_;
    part += ".part";
    {
      std::ofstream out(part, std::ios::trunc);
      out << "fonts 1\n" << stamp << '\n' << paths_.regular << '\n' << paths_.bold << '\n';
      // Flushing here brings out a failed write, such as a full disk, before the rename can
      // replace a good file.
      if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(part, lookupCache_, ec);
    // A failure costs only the saving: paths_ is already filled and serves this run.
    if (ec) std::filesystem::remove(part, ec);
  }
  return paths_;
}

// The order matters: open fonts read glyphs from the mappings, so they are closed first, then the
// library is shut down, and the memory is unmapped last.
Fonts::~Fonts() {
  for (auto& [key, entry] : open_) TTF_CloseFont(entry.font);
  open_.clear();
  TTF_Quit();
  for (Mapped& m : mapped_)
    if (m.data) munmap(m.data, m.size);
}

SDL_RWops* Fonts::source(bool bold) {
  // Slot 1 is used only when there is a separate bold file; otherwise both weights share the
  // mapping of the regular one.
  Mapped& m = mapped_[bold && !resolved().bold.empty() ? 1 : 0];
  if (!m.tried) {
    // One attempt per file. If it fails, get() opens the font by its path each time instead.
    m.tried = true;
    int fd = ::open(path(bold).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file cannot be mapped, and the upper bound of 1 GiB keeps the size within the int
    // that SDL_RWFromConstMem takes.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
      void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        m.data = data;
        m.size = static_cast<size_t>(st.st_size);
      }
    }
    // The mapping stays valid after its descriptor is closed.
    if (fd >= 0) ::close(fd);
  }
  // Each opened font gets a stream with its own read position, while the bytes beneath are shared
  // by all sizes.
  return m.data ? SDL_RWFromConstMem(m.data, static_cast<int>(m.size)) : nullptr;
}

TTF_Font* Fonts::get(int pixelSize, bool bold) {
  if (!ok()) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 1024);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font;
  }
  // Room is made before opening, so the map never exceeds kMaxOpen. The entry with the lowest use
  // number goes, and any pointer to that font held by a caller dies with it.
  if (open_.size() >= kMaxOpen) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }
  SDL_RWops* rw = source(bold);
  // The argument 1 hands the stream over to SDL_ttf, which closes it along with the font.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : TTF_OpenFont(path(bold).c_str(), pixelSize);
  if (!font) {
    Log::error(std::string("Fonts: ") + TTF_GetError());
    return nullptr;
  }
  if (bold && resolved().bold.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  open_[key] = {font, ++uses_};
  return font;
}

// Lists each missing code point once, in order of first appearance. Without a font, all that are
// not skipped count as missing.
std::vector<char32_t> Fonts::missingGlyphs(const std::string& utf8, bool bold) {
  std::vector<char32_t> out;
  TTF_Font* font = get(32, bold);
  for (char32_t c : text::decode(utf8)) {
    // Control characters, the no-break space and the zero-width space draw nothing, so a missing
    // glyph for them does not matter.
    if (c < 0x20 || c == 0xA0 || c == 0x200B) continue;
    if (!font || !TTF_GlyphIsProvided32(font, c))
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// The block owns its texture, so erasing a block from the cache frees the texture too.
TextBlock::~TextBlock() {
  if (texture) SDL_DestroyTexture(texture);
}

namespace {
int widthOf(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  // Text that cannot be measured counts as zero wide, and so as fitting.
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

struct Layout {
  // Lines and widths run in parallel: whoever cuts one has to cut the other.
  std::vector<std::string> lines;
  std::vector<int> widths;  // of each line
  // fittedSize rejects a layout with this set when the width is limited, so text shrinks before
  // its words are cut.
  bool brokeWord = false;
  int widest = 0;
};

// French sets these apart with a no-break space (U+00A0, narrow U+202F);
// neither the space nor the mark may start a line.
bool isNoBreakSpace(char32_t c) { return c == U'\u00A0' || c == U'\u202F' || c == U'\u2007'; }
bool holdsToPrevious(char32_t c) {
  return isNoBreakSpace(c) || c == U'?' || c == U'!' || c == U':' || c == U';' || c == U'»';
}
// These may not end a line, so a break after one moves to before it.
bool holdsToNext(char32_t c) { return isNoBreakSpace(c) || c == U'«'; }

// Greedy line breaking at spaces (never at a no-break one); a word wider than the line is broken
// between letters so nothing spills out of the rect.
Layout breakLines(TTF_Font* font, const std::string& text, bool wrap, int maxWidth) {
  Layout out;
  // Shaping is the cost here; a line is measured once as a candidate and
  // again as a finished line.
  std::unordered_map<std::string, int> measured;
  // Keyed by the string alone, which holds because the map lives for one call and so for one font.
  auto width = [&](const std::string& s) {
    auto [it, fresh] = measured.try_emplace(s, 0);
    if (fresh) it->second = widthOf(font, s);
    return it->second;
  };
  for (const std::string& para : text::split(text, '\n')) {
    std::string p = text::replaceAll(para, "\r", "");
    if (!wrap || maxWidth <= 0) {
      out.lines.push_back(p);
      continue;
    }
    std::string line;
    // A text written with a plain space before its mark (an announcement
    // from the server) is held together the same way.
    std::vector<std::string> words;
    for (std::string& word : text::split(p, ' ')) {
      // A UTF-8 code point takes at most four bytes, so this slice holds the first one whole.
      // Whatever is cut short behind it is ignored.
      std::u32string first = text::decode(word.substr(0, 4));
      bool glued = !words.empty() && !words.back().empty() &&
                   ((!first.empty() && holdsToPrevious(first.front())) || text::endsWith(words.back(), "«"));
      // "Alt : 5" splits into "Alt", ":" and "5"; the colon holds to the word before it, which
      // leaves the two words "Alt :" and "5".
      if (glued)
        words.back() += " " + word;
      else
        words.push_back(std::move(word));
    }
    for (const std::string& word : words) {
      std::string candidate = line.empty() ? word : line + " " + word;
      if (width(candidate) <= maxWidth) {
        line = candidate;
        continue;
      }
      if (!line.empty()) out.lines.push_back(line);
      line = word;
      if (width(line) > maxWidth) {
        out.brokeWord = true;
        std::u32string cps = text::decode(line);
        std::u32string cur;
        for (char32_t c : cps) {
          std::u32string next = cur + c;
          // A line takes at least one character even if that alone is too wide, so the loop always
          // moves on. With "ab" held and "!" overflowing, the cut starts at 2, steps back to 1
          // because "!" may not start a line, and gives "a" and then "b!".
          if (!cur.empty() && width(text::encode(next)) > maxWidth) {
            // Not at a no-break space either: a mark keeps a letter of its word.
            size_t cut = cur.size();
            // (a plain space here is one that holds a mark to its word)
            while (cut > 1 && (holdsToPrevious(next[cut]) || next[cut] == U' ' || holdsToNext(next[cut - 1]))) --cut;
            out.lines.push_back(text::encode(next.substr(0, cut)));
            cur = next.substr(cut);
          } else {
            cur = next;
          }
        }
        // The last piece stays open, so the words that follow can still join it.
        line = text::encode(cur);
      }
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.lines.push_back(line);
  }
  for (auto& l : out.lines) {
    out.widths.push_back(width(l));
    out.widest = std::max(out.widest, out.widths.back());
  }
  return out;
}
}  // namespace

std::vector<std::string> TextCache::layout(TTF_Font* font, const std::string& text, bool wrap, int maxWidth) {
  return breakLines(font, text, wrap, maxWidth).lines;
}

// Returns the block for a request, trying the cache, then the texts kept from the last run, then
// rendering. The pointer stays good until trim() erases the block; other insertions do not move
// it. A failure is not cached, so the next call tries again.
const TextBlock* TextCache::get(const TextRequest& r, uint64_t frame) {
  if (r.text.empty() || !fonts_.ok()) return nullptr;
  std::string key = r.text;
  // Every field of the request goes into the key, since each can change the pixels. A new field in
  // TextRequest has to be added here, or two different requests would share a block.
  key += '\x1f' + std::to_string(r.pixelSize) + ',' + std::to_string(r.minPixelSize) + ',' + (r.bold ? '1' : '0') +
         (r.wrap ? '1' : '0') + ',' + std::to_string(r.maxWidth) + ',' + std::to_string(r.maxHeight) + ',' +
         std::to_string(r.hAlign) + (r.ellipsis ? "e" : "") + ',' + std::to_string(r.normalPixelSize);
  auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    std::unique_ptr<TextBlock> block = fromKept(key);
    if (!block) {
      block = render(r);
      if (!block) return nullptr;
      // Tells firstPictureDone() that the kept file lacks a text and has to be written again.
      renderedFresh_ = true;
    }
    it = blocks_.emplace(key, std::move(block)).first;
    ++loads_;
  }
  it->second->lastUsed = frame;
  return it->second.get();
}

void TextCache::trim(uint64_t frame) {
  if (blocks_.size() < 64) return;
  // At frame 100 a block last used at 70 stays and one from 69 goes. The subtraction is unsigned,
  // so the frame given here must not be behind those given to get().
  for (auto it = blocks_.begin(); it != blocks_.end();)
    it = frame - it->second->lastUsed > 30 ? blocks_.erase(it) : std::next(it);
}

namespace {
// The size a request is drawn at: its own, or the largest that fits when it
// may shrink; with the lines at that size when the search laid them out.
struct Fitted {
  // Zero means that no font could be opened.
  int size = 0;
  // Empty when no layout was made or none fitted; the caller then breaks the lines itself at this
  // size.
  std::optional<Layout> layout;
};

// The lines that fit the request's height, the last one ending in "…".
Layout cutToHeight(TTF_Font* font, Layout l, const TextRequest& r) {
  int skip = std::max(1, TTF_FontLineSkip(font));
  // With a height of 50 and a line skip of 19, two lines are kept. At least one always is, even in
  // a rect lower than a line.
  size_t keep = static_cast<size_t>(std::max(1, r.maxHeight / skip));
  if (l.lines.size() <= keep) return l;
  l.lines.resize(keep);
  std::u32string last = text::decode(l.lines.back());
  const std::string mark = "\xE2\x80\xA6";  // …
  // Trailing spaces go first, then characters until the line and its mark fit the width. If
  // nothing is left, the mark stands alone.
  while (!last.empty() && (last.back() == U' ' || (r.maxWidth > 0 && widthOf(font, text::encode(last) + mark) > r.maxWidth)))
    last.pop_back();
  l.lines.back() = text::encode(last) + mark;
  l.widths.resize(keep);
  l.widths.back() = widthOf(font, l.lines.back());
  // The widest line may be among those cut off, so the maximum is taken afresh.
  l.widest = 0;
  for (int w : l.widths) l.widest = std::max(l.widest, w);
  return l;
}

// Tries the full size first, then searches the smaller ones. Fonts are fetched again for each size
// tried, because a get() may close one fetched earlier.
Fitted fittedSize(Fonts& fonts, const TextRequest& r) {
  int size = std::max(r.pixelSize, 4);
  TTF_Font* font = fonts.get(size, r.bold);
  if (!font) return {};
  // A limit of 0 or less switches its check off. Height counts a full line skip for each line, the
  // last included.
  auto fits = [&](TTF_Font* f, const Layout& l) {
    bool h = r.maxHeight <= 0 || static_cast<int>(l.lines.size()) * TTF_FontLineSkip(f) <= r.maxHeight;
    bool w = r.maxWidth <= 0 || (l.widest <= r.maxWidth && !l.brokeWord);
    return h && w;
  };
  // Text that may neither shrink nor be cut has its size settled already, so the layout is left to
  // the caller.
  if (r.minPixelSize >= size && !r.ellipsis) return {size, std::nullopt};
  Layout full = breakLines(font, r.text, r.wrap, r.maxWidth);
  if (fits(font, full)) return {size, std::move(full)};
  if (r.minPixelSize >= size) return {size, cutToHeight(font, std::move(full), r)};
  // The largest size that fits, by bisection.
  int lo = std::max(r.minPixelSize, 4), hi = size - 1;
  // Remembered apart because lo moves during the search, and the cut with an ellipsis needs the
  // original lower end.
  const int smallest = lo;
  Fitted best{lo, std::nullopt};
  if (r.normalPixelSize > lo && r.normalPixelSize < size) {
    // Never below what the normal setting shows: search only above it.
    TextRequest normal = r;
    normal.pixelSize = r.normalPixelSize;
    // Zero stops the inner call from recursing again.
    normal.normalPixelSize = 0;
    Fitted atNormal = fittedSize(fonts, normal);
    if (atNormal.layout) {
      best = std::move(atNormal);
      // With sizes 30 wanted, 20 normal and 10 least: if 20 fits, the search goes on over 21 to
      // 29; if the normal setting itself shrinks to 14, over 15 to 29.
      lo = best.size + 1;
    }
  }
  // Relies on smaller sizes fitting whenever a larger one does. Over 10 to 19 with 13 the largest
  // that fits, it tries 14, 11, 12 and 13, and best keeps the last success.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    TTF_Font* f = fonts.get(mid, r.bold);
    Layout l;
    if (f && fits(f, l = breakLines(f, r.text, r.wrap, r.maxWidth))) {
      best = {mid, std::move(l)};
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Nothing fitted. With an ellipsis the text is cut at the smallest size; without one, that size
  // is returned with no layout and the text may run over.
  if (!best.layout && r.ellipsis)
    if (TTF_Font* f = fonts.get(smallest, r.bold))
      best.layout = cutToHeight(f, breakLines(f, r.text, r.wrap, r.maxWidth), r);
  return best;
}
}  // namespace

// Turns a label's design sizes into output pixels. A label of size 20 without best fit, at text
// scale 1.5 and view scale 1, asks for 30 and may shrink back to 20.
TextRequest labelRequest(const Label& l, float w, float h, float viewScale) {
  auto px = [&](float size) { return std::max(4, static_cast<int>(std::lround(size * viewScale))); };
  TextRequest req;
  req.text = l.text;
  // A text scale below 1 is taken as 1, so the setting only enlarges.
  float grow = std::max(1.0f, Label::textScale());
  req.pixelSize = px(l.fontSize * grow);
  req.minPixelSize = l.bestFit ? px(l.minFontSize) : px(l.fontSize);
  req.bold = l.bold;
  req.wrap = l.wrap;
  // Rounded down so that the text does not reach past a fractional rect: 99.7 becomes 99.
  req.maxWidth = std::max(1, static_cast<int>(std::floor(w)));
  // Larger text may shrink back to the designed size to stay inside the rect.
  bool mayShrink = l.bestFit || req.pixelSize > req.minPixelSize;
  req.maxHeight = mayShrink || l.ellipsis ? std::max(1, static_cast<int>(std::floor(h))) : 0;
  req.ellipsis = l.ellipsis;
  // Needed only with best fit, where the minimum can lie below the normal size. Otherwise
  // minPixelSize is the normal size already.
  if (l.bestFit && grow > 1) req.normalPixelSize = px(l.fontSize);
  return req;
}

// Uses the same fitting and height rule as render(), so the two agree, and needs no renderer.
// Empty text or a missing font leaves the line count and the block's dimensions at zero.
TextFit TextCache::measure(Fonts& fonts, const TextRequest& r) {
  TextFit out;
  if (r.text.empty()) return out;
  Fitted fit = fittedSize(fonts, r);
  out.pixelSize = fit.size;
  TTF_Font* font = out.pixelSize ? fonts.get(out.pixelSize, r.bold) : nullptr;
  if (!font) return out;
  Layout lay = fit.layout ? std::move(*fit.layout) : breakLines(font, r.text, r.wrap, r.maxWidth);
  out.lines = static_cast<int>(lay.lines.size());
  out.width = lay.widest;
  // The last line counts with its full height, not its skip: three lines with skip 20 and height
  // 24 take 64 pixels.
  out.height = std::max(1, (out.lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font));
  out.brokeWord = lay.brokeWord;
  return out;
}

namespace {
// The cover of a canvas of white text, one byte a pixel; empty when any
// pixel is not white (then it is not kept).
std::vector<uint8_t> coverOf(SDL_Surface* canvas) {
  std::vector<uint8_t> out(static_cast<size_t>(canvas->w) * canvas->h);
  uint32_t white = 0xFFFFFF;
  for (int y = 0; y < canvas->h; ++y) {
    // Rows are stepped by pitch, which may be larger than the width times four.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch);
    uint8_t* cover = out.data() + static_cast<size_t>(y) * canvas->w;
    for (int x = 0; x < canvas->w; ++x) {
      // Colour bits are gathered with AND, so a single pixel that is not pure white clears a bit
      // for good and the test after the loops sees it.
      white &= row[x];
      cover[x] = static_cast<uint8_t>(row[x] >> 24);
    }
  }
  if ((white & 0xFFFFFF) != 0xFFFFFF) out.clear();
  return out;
}

// Compared as part of the file's head. A change to how entries are written needs a new text here,
// so that files in the old form are refused.
constexpr const char* kKeptMagic = "vorla first-picture texts 1";
// Applied both when writing and when loading, so the two have to stay in step.
constexpr int kMaxKeptSide = 4096;
constexpr size_t kMaxKeptBytes = size_t{16} << 20;

// Written in the machine's own byte order, as takeInt() reads it back.
void putInt(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
bool takeInt(const std::string& in, size_t& at, int32_t& v) {
  // The subtraction is unsigned and needs at to be within the string; loadKept() keeps it so.
  if (in.size() - at < sizeof v) return false;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}
}  // namespace

// An empty stamp means that nothing may be kept or loaded: a font file could not be examined, or
// its path has a line break.
std::string TextCache::keptStamp() const {
  // The font files as they are now, and the libraries that lay out and
  // rasterise: another version of any of them may draw other pixels.
  std::string out;
  for (bool bold : {false, true}) {
    const std::string& file = fonts_.path(bold);
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return {};
    out += file + '@' + std::to_string(st.st_size) + ',' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec) + ';';
  }
  const SDL_version* ttf = TTF_Linked_Version();
  int ft[3] = {0, 0, 0}, hb[3] = {0, 0, 0};
  TTF_GetFreeTypeVersion(&ft[0], &ft[1], &ft[2]);
  TTF_GetHarfBuzzVersion(&hb[0], &hb[1], &hb[2]);
  out += "ttf " + std::to_string(ttf->major) + '.' + std::to_string(ttf->minor) + '.' + std::to_string(ttf->patch);
  out += " ft " + std::to_string(ft[0]) + '.' + std::to_string(ft[1]) + '.' + std::to_string(ft[2]);
  out += " hb " + std::to_string(hb[0]) + '.' + std::to_string(hb[1]) + '.' + std::to_string(hb[2]);
  return out.find('\n') == std::string::npos ? out : std::string();
}

void TextCache::loadKept() {
  // Set first, so a missing or refused file is not read again for each text.
  keptLoaded_ = true;
  std::error_code ec;
  auto size = std::filesystem::file_size(firstFile_, ec);
  if (ec || size > kMaxKeptBytes) return;
  std::ifstream in(firstFile_, std::ios::binary);
  std::string data(size, '\0');
  if (!in.read(data.data(), static_cast<std::streamsize>(size))) return;
  const std::string stamp = keptStamp();
  const std::string head = std::string(kKeptMagic) + '\n' + stamp + '\n';
  if (stamp.empty() || data.compare(0, head.size(), head) != 0) return;
  // Anything out of place and none of it is trusted.
  std::unordered_map<std::string, Kept> entries;
  for (size_t at = head.size(); at < data.size();) {
    int32_t keyLength = 0;
    // The length is checked against the bytes left before it is used, which keeps at from passing
    // the end and the later subtractions from wrapping.
    if (!takeInt(data, at, keyLength) || keyLength <= 0 || static_cast<size_t>(keyLength) > data.size() - at) return;
    std::string key = data.substr(at, static_cast<size_t>(keyLength));
    at += static_cast<size_t>(keyLength);
    int32_t f[6];
    for (int32_t& v : f)
      if (!takeInt(data, at, v)) return;
    // The cover is noted as an offset, not a pointer, so it still holds once the data has moved
    // into keptData_.
    Kept k{f[0], f[1], f[2], f[3], f[4], f[5], at};
    if (k.width <= 0 || k.height <= 0 || k.width > kMaxKeptSide || k.height > kMaxKeptSide) return;
    size_t pixels = static_cast<size_t>(k.width) * k.height;
    if (pixels > data.size() - at) return;
    at += pixels;
    entries[std::move(key)] = k;
  }
  // Members are filled only after the whole file has passed, so an early return leaves no kept
  // texts at all.
  keptData_ = std::move(data);
  kept_ = std::move(entries);
}

std::unique_ptr<TextBlock> TextCache::fromKept(const std::string& key) {
  if (firstDone_ || firstFile_.empty()) return nullptr;
  if (!keptLoaded_) loadKept();
  auto it = kept_.find(key);
  if (it == kept_.end()) return nullptr;
  const Kept& k = it->second;
  const auto* cover = reinterpret_cast<const uint8_t*>(keptData_.data() + k.alpha);
  size_t pixels = static_cast<size_t>(k.width) * k.height;
  std::vector<uint32_t> argb(pixels);
  // Puts white back under the stored cover: 0x80 becomes 0x80FFFFFF.
  for (size_t i = 0; i < pixels; ++i) argb[i] = (static_cast<uint32_t>(cover[i]) << 24) | 0xFFFFFF;
  // The format a rendered block's canvas gives its texture.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, k.width, k.height);
  // On a null result get() falls back to rendering the text.
  if (!t) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, argb.data(), k.width * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto block = std::make_unique<TextBlock>();
  block->texture = t;
  block->width = k.width;
  block->height = k.height;
  block->pixelSize = k.pixelSize;
  block->caretX = k.caretX;
  block->caretY = k.caretY;
  block->lineHeight = k.lineHeight;
  // The cover is copied into the block because firstPictureDone() writes the file whole: texts
  // loaded from it have to be written again beside the new ones.
  block->alpha.assign(cover, cover + pixels);
  return block;
}

void TextCache::firstPictureDone() {
  if (firstDone_) return;
  // From here on render() gathers no covers and fromKept() returns nothing.
  firstDone_ = true;
  // When no text had to be rendered, the stamp stays empty and the file is left as it is.
  std::string stamp = renderedFresh_ && !firstFile_.empty() ? keptStamp() : std::string();
  if (!stamp.empty()) {
    std::string out = std::string(kKeptMagic) + '\n' + stamp + '\n';
    for (const auto& [key, b] : blocks_) {
      // A block whose canvas was not all white has an empty cover and is left out here, as are
      // those over the limits.
      if (b->alpha.size() != static_cast<size_t>(b->width) * b->height || b->width > kMaxKeptSide ||
          b->height > kMaxKeptSide || out.size() + key.size() + b->alpha.size() > kMaxKeptBytes)
        continue;
      putInt(out, static_cast<int32_t>(key.size()));
      out += key;
      // The order is that of the fields of Kept, which loadKept() fills by position.
      for (int v : {b->width, b->height, b->pixelSize, b->caretX, b->caretY, b->lineHeight}) putInt(out, v);
      out.append(reinterpret_cast<const char*>(b->alpha.data()), b->alpha.size());
    }
    // Written aside and renamed: a reader never sees half a file.
    std::error_code ec;
    std::filesystem::create_directories(firstFile_.parent_path(), ec);
    std::filesystem::path part = firstFile_;
    part += ".part";
    {
      std::ofstream f(part, std::ios::binary | std::ios::trunc);
      f.write(out.data(), static_cast<std::streamsize>(out.size()));
      if (!f.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(part, firstFile_, ec);
    if (ec) std::filesystem::remove(part, ec);
  }
  kept_.clear();
  // Swapping with an empty string gives the memory back, which clear() need not do. The covers
  // below are released the same way.
  std::string().swap(keptData_);
  for (auto& [key, b] : blocks_) std::vector<uint8_t>().swap(b->alpha);
}

// Draws the lines one by one onto a canvas in memory and makes a single texture of it. Returns
// null when the font, canvas or texture cannot be had.
std::unique_ptr<TextBlock> TextCache::render(const TextRequest& r) {
  Fitted fit = fittedSize(fonts_, r);
  int size = fit.size;
  TTF_Font* font = size ? fonts_.get(size, r.bold) : nullptr;
  if (!font) return nullptr;
  Layout lay = fit.layout ? std::move(*fit.layout) : breakLines(font, r.text, r.wrap, r.maxWidth);

  int skip = TTF_FontLineSkip(font);
  int lineH = TTF_FontHeight(font);
  auto block = std::make_unique<TextBlock>();
  block->pixelSize = size;
  block->lineHeight = lineH;
  block->width = std::max(1, lay.widest);
  block->height = std::max(1, static_cast<int>(lay.lines.size() - 1) * skip + lineH);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, block->width, block->height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return nullptr;
  // Fully transparent but white, because coverOf() looks at the colour of uncovered pixels too.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  SDL_Color white{255, 255, 255, 255};
  int y = 0;
  for (size_t i = 0; i < lay.lines.size(); ++i) {
    const std::string& line = lay.lines[i];
    int w = lay.widths[i];
    // In a block 100 wide, a line of 60 starts at 0, 40 or 20 for left, right and centre.
    int x = r.hAlign < 0 ? 0 : r.hAlign > 0 ? block->width - w : (block->width - w) / 2;
    if (!line.empty()) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
        // Copy, not blend: blending onto a transparent canvas darkens the edges.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y, s->w, s->h};
        SDL_BlitSurface(s, nullptr, canvas, &dst);
        SDL_FreeSurface(s);
      }
    }
    // Overwritten on each pass, so it ends at the last line, even an empty one.
    block->caretX = x + w;
    block->caretY = y;
    y += skip;
  }
  // Taken while the canvas still exists, and only when a file is set and the first picture is not
  // done.
  if (!firstDone_ && !firstFile_.empty()) block->alpha = coverOf(canvas);
  block->texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  SDL_FreeSurface(canvas);
  if (!block->texture) return nullptr;
  SDL_SetTextureBlendMode(block->texture, SDL_BLENDMODE_BLEND);
  return block;
}

}  // namespace platform::sdl
