#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Label;
}

namespace platform::sdl {

// The interface font, found through fontconfig, opened once per pixel size.
class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Where the files found are remembered between runs: fontconfig loads its
  // whole configuration to answer, most of the cost of a start's text. The
  // answer is asked again when the font configuration or folders change.
  // Set before the first text is drawn.
  void setLookupCache(const std::filesystem::path& file) { lookupCache_ = file; }
  // False when no usable font file exists; labels are then not drawn.
  bool ok() const { return !resolved().regular.empty(); }
  const std::string& path(bool bold) const {
    const Paths& p = resolved();
    return bold && !p.bold.empty() ? p.bold : p.regular;
  }
  // Valid until the next call: sizes not used lately are closed (each open
  // size holds its own glyph cache and shaping tables).
  TTF_Font* get(int pixelSize, bool bold);
  static constexpr size_t kMaxOpen = 12;
  size_t openCount() const { return open_.size(); }
  // Code points of the text the font has no glyph for (drawn as boxes).
  std::vector<char32_t> missingGlyphs(const std::string& utf8, bool bold = false);

  // Asks fontconfig for the files of font patterns such as "DejaVu Sans:bold".
  static std::vector<std::string> find(const std::vector<std::string>& patterns);

 private:
  // A new stream over the font file mapped in memory (null: read from the
  // file). FreeType reads each glyph when it is first drawn; from the file
  // each read is a seek and a read call, thousands of them at a start.
  SDL_RWops* source(bool bold);
  struct Paths {
    std::string regular, bold;  // bold empty: the regular face made bold
  };
  const Paths& resolved() const;
  std::filesystem::path lookupCache_;
  mutable Paths paths_;
  mutable bool resolved_ = false;
  bool failed_ = false;  // TTF_Init failed: no text at all
  struct Mapped {
    void* data = nullptr;
    size_t size = 0;
    bool tried = false;
  };
  Mapped mapped_[2];  // regular, bold
  struct Open {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  std::map<std::pair<int, bool>, Open> open_;
  uint64_t uses_ = 0;
};

// A laid-out block of text: lines broken to a width, rendered white into one
// texture (the label colour is a colour modulation).
struct TextBlock {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  int pixelSize = 0;
  // End of the last line inside the block, for a caret.
  int caretX = 0, caretY = 0, lineHeight = 0;
  uint64_t lastUsed = 0;
  // The block's cover, one byte a pixel (the text is white), while the
  // first picture's texts are being kept.
  std::vector<uint8_t> alpha;
  ~TextBlock();
};

struct TextRequest {
  std::string text;
  int pixelSize = 16;
  int minPixelSize = 16;  // below pixelSize when the text may shrink to fit
  bool bold = false;
  bool wrap = true;
  int maxWidth = 0;       // pixels
  int maxHeight = 0;      // only for shrinking to fit
  int hAlign = 0;         // -1 left, 0 centre, 1 right (per line)
  bool ellipsis = false;  // cut what does not fit at minPixelSize, ending in "…"
  // At a larger text setting: the size at the normal one. The text never
  // ends smaller than it is there (that size fits the same rect).
  int normalPixelSize = 0;
};

// The request that draws a label in a rect of w x h output pixels, at the
// view's scale and the player's text size.
TextRequest labelRequest(const Label& label, float w, float h, float viewScale);

// Where a request's text lands: the size it is drawn at (after shrinking to
// fit) and the block it fills, in pixels.
struct TextFit {
  int pixelSize = 0;
  int lines = 0;
  int width = 0, height = 0;
  bool brokeWord = false;  // a word was cut between letters to fit the width
};

// Lays out and renders text, keeping recent blocks so that a screen that
// redraws every frame does not render its labels every frame.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
  // Null for empty text or when no font is available.
  const TextBlock* get(const TextRequest& request, uint64_t frame);
  // Frees blocks not used for a while.
  void trim(uint64_t frame);
  size_t size() const { return blocks_.size(); }
  // Blocks rendered so far (each is a texture load).
  uint64_t loads() const { return loads_; }

  // Where the texts of a start's first picture are kept between runs: the
  // next start takes them from there instead of opening the font at each
  // size and shaping and rasterising every label. Kept for the same font
  // files and the same text libraries only. Set before the first text.
  void setFirstPictureFile(const std::filesystem::path& file) { firstFile_ = file; }
  // The first picture is painted: its texts are written down when any of
  // them had to be rendered. Later calls do nothing.
  void firstPictureDone();

  // Lays the text out as it would be drawn, without drawing it.
  static TextFit measure(Fonts& fonts, const TextRequest& request);
  // Breaks text into lines no wider than maxWidth (when wrapping).
  static std::vector<std::string> layout(TTF_Font* font, const std::string& text, bool wrap, int maxWidth);

 private:
  std::unique_ptr<TextBlock> render(const TextRequest& request);
  // The first picture's texts kept by the last run: what they were made
  // with, then for each the key, its metrics and its cover.
  struct Kept {
    int width = 0, height = 0, pixelSize = 0, caretX = 0, caretY = 0, lineHeight = 0;
    size_t alpha = 0;  // offset in keptData_
  };
  std::string keptStamp() const;
  void loadKept();
  std::unique_ptr<TextBlock> fromKept(const std::string& key);
  SDL_Renderer* renderer_;
  Fonts& fonts_;
  std::unordered_map<std::string, std::unique_ptr<TextBlock>> blocks_;
  uint64_t loads_ = 0;
  std::filesystem::path firstFile_;
  bool firstDone_ = false, keptLoaded_ = false, renderedFresh_ = false;
  std::string keptData_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace platform::sdl
