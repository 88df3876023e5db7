#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/Element.h"
#include "platform/Types.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Textures.h"

namespace platform {
class Engine;
class Image;
class Label;
class Button;
}  // namespace platform

namespace platform::sdl {

// Edges of the output a picture keeps clear of (a phone's notch, rounded
// corners and home indicator), in output pixels.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

// How reference pixels map to the renderer's output pixels.
struct View {
  float scale = 0.5f;
  float offsetX = 0, offsetY = 0;
  SDL_Rect content{0, 0, 540, 960};  // the picture's area, in output pixels
  Color background = Color::rgba(0x0E, 0x10, 0x20);

  Vec2 toOutput(Vec2 ref) const { return {offsetX + ref.x * scale, offsetY + ref.y * scale}; }
  Vec2 toReference(Vec2 out) const { return {(out.x - offsetX) / scale, (out.y - offsetY) / scale}; }
  // Fits the reference size into an output of w x h less the insets, inside
  // the camera's normalised viewport.
  static View fit(int w, int h, Vec2 referenceSize, RectF viewport = {0, 0, 1, 1}, Insets insets = {});
};

// Draws the live tree of the engine in draw order: panels, pictures, fills,
// labels, the caret of the focused field.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, const std::filesystem::path& imagesDir);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Whole: the picture is drawn over the whole output. Changes: the output
  // still holds the last picture painted (nothing else drew there since),
  // so only the parts where this one differs are drawn again.
  enum class Paint { Whole, Changes };
  // Draws the picture on the output. With mayKeep, a picture whose draws
  // all equal the last picture's is not drawn at all (nothing changed).
  void paint(Engine& engine, const View& view, Paint how = Paint::Whole, bool mayKeep = false);
  // The output rectangles the last paint drew afresh (none: unchanged).
  const std::vector<SDL_Rect>& changed() const { return changed_; }
  long long pixelsRedrawn() const;
  // One textured triangle list of the picture being recorded.
  void submit(std::vector<SDL_Vertex> v, std::vector<int> i, SDL_Texture* t);
  // A fingerprint of everything paint() would draw: equal values mean an
  // unchanged picture, so nothing needs drawing. With the view it is painted
  // in, a change that moves no pixel of a cut panel leaves it as it was.
  static uint64_t signature(Engine& engine, const View* view = nullptr);
  // Seconds a filled picture keeps the same cut in whole output pixels
  // while its amount changes by `rate` a second (infinity: no change; 0:
  // every change shows, its fingerprint takes the amount itself).
  static double fillHoldsFor(const Image& img, const RectF& world, const View& view, float rate);
  Fonts& fonts() { return fonts_; }
  TextCache& texts() { return texts_; }
  Textures& textures() { return textures_; }

  // The caret blinks at this rate (seconds on, seconds off).
  static constexpr double kCaretBlink = 0.5;

 private:
  void walk(Element* e, float alpha, const Element::Frame* parentFrame);
  void drawImage(Element* e, const RectF& world, Image* img, float alpha);
  void drawOutline(const Image* img, SDL_FRect r, float radius, int radiusPx, float alpha);
  void drawLabel(Element* e, const RectF& world, Label* l, float alpha);
  void drawCaret(const RectF& rect, Label* l, const TextBlock* block, int bx, int by, float alpha);
  struct Command {
    SDL_Texture* texture = nullptr;  // none: a clear in `color`
    SDL_Color color{};
    SDL_Rect clip{}, bounds{};       // output pixels it may touch
    std::vector<SDL_Vertex> v;
    std::vector<int> i;
    uint64_t hash = 0;
    uint64_t serial = 0;  // the texture's
    SDL_FRect cover{};  // where it paints every pixel opaque, hiding what is under it
    bool hides(const SDL_Rect& part) const;
  };
  // The first command to play for a part: the last one that hides it whole.
  size_t firstShown(const SDL_Rect& part) const;
  void clearTo(SDL_Color color);
  void play();
  void playPart(const SDL_Rect& part);
  std::vector<SDL_Rect> damage() const;
  bool sameAsLast() const;
  uint64_t serial(SDL_Texture* t);
  SDL_FRect toOutput(const RectF& r) const;
  bool coversOutput(const SDL_FRect& r) const;
  void setClip(const SDL_Rect* extra);

  SDL_Renderer* renderer_;
  Fonts fonts_;
  TextCache texts_;
  Textures textures_;
  View view_;
  int outputW_ = 0, outputH_ = 0;
  SDL_Rect clip_{};
  std::vector<Command> commands_, previous_;
  std::vector<SDL_Rect> changed_;
  bool painted_ = false;
  uint64_t nextSerial_ = 1;
  uint64_t frame_ = 0;
  Engine* engine_ = nullptr;
  const Element* layerRoot_ = nullptr;
  std::map<const Image*, Color> tints_;
};

}  // namespace platform::sdl
