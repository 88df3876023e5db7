#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "platform/MeshEffect.h"

namespace platform::sdl {

View View::fit(int w, int h, Vec2 ref, RectF vp, Insets in) {
  View v;
  // Insets wider than the output leave it a sliver, never a negative size.
  const float left = static_cast<float>(std::clamp(in.left, 0, std::max(0, w - 1)));
  const float top = static_cast<float>(std::clamp(in.top, 0, std::max(0, h - 1)));
  const float sw = std::max(1.0f, static_cast<float>(w) - left - static_cast<float>(std::max(0, in.right)));
  const float sh = std::max(1.0f, static_cast<float>(h) - top - static_cast<float>(std::max(0, in.bottom)));
  float ax = left + vp.x * sw, ay = top + vp.y * sh, aw = vp.w * sw, ah = vp.h * sh;
  v.scale = std::max(1e-3f, std::min(aw / ref.x, ah / ref.y));
  float cw = ref.x * v.scale, ch = ref.y * v.scale;
  v.offsetX = std::round(ax + (aw - cw) / 2);
  v.offsetY = std::round(ay + (ah - ch) / 2);
  v.content = {static_cast<int>(v.offsetX), static_cast<int>(v.offsetY), static_cast<int>(std::lround(cw)),
               static_cast<int>(std::lround(ch))};
  return v;
}

namespace {

SDL_Color toSdl(const Color& c) {
  auto b = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Colour at (u, v) of the unit square from the corner colours
// (top-left, top-right, bottom-right, bottom-left).
struct Shade {
  Color base;
  const std::array<Color, 4>* corners = nullptr;
  Color at(float u, float v) const {
    if (!corners) return base;
    const auto& c = *corners;
    Color top = lerp(c[0], c[1], u), bottom = lerp(c[3], c[2], u);
    return base * lerp(top, bottom, v);
  }
};

struct Mesh {
  std::vector<SDL_Vertex> v;
  std::vector<int> i;
  int add(float x, float y, SDL_Color c, float u = 0, float w = 0) {
    v.push_back({{x, y}, c, {u, w}});
    return static_cast<int>(v.size()) - 1;
  }
  void quad(int a, int b, int c, int d) { i.insert(i.end(), {a, b, c, a, c, d}); }
  void draw(Painter& p, SDL_Texture* t) {
    if (!v.empty() && !i.empty()) p.submit(std::move(v), std::move(i), t);
  }
};

// A rectangle with rounded corners cut from a disc texture: a 4 x 4 grid whose
// corner cells show the disc's quarters and whose edge cells stretch the
// disc's middle row or column, which keeps the edges anti-aliased too.
// A ring's middle cell would shade its whole area for no visible pixel:
// with `hollow` it is left out. A disc's middle cell is the disc's centre
// stretched, plain colour: with `middle` it goes there instead, to be drawn
// with the white texel (without blending where it is opaque).
void nineSlice(Mesh& m, const SDL_FRect& r, float radius, int discRadius, const Shade& shade, bool hollow = false,
               Mesh* middle = nullptr) {
  // The middle cells sample half a texel around the disc's centre, not a
  // single point: SDL's software renderer draws a triangle whose texture
  // area is empty as plain colour. A middle row or column with no size is
  // left out (pills, discs), so no two cells meet along a needless seam.
  float e = 0.25f / std::max(discRadius, 1);
  auto lines = [&](float start, float length, std::vector<float>& pos, std::vector<float>& tex) {
    if (length - 2 * radius < 0.5f) {
      pos = {start, start + length};  // the disc spans the whole length
      tex = {0, 1};
    } else {
      pos = {start, start + radius, start + length - radius, start + length};
      tex = {0, 0.5f - e, 0.5f + e, 1};
    }
  };
  std::vector<float> xs, us, ys, vs;
  lines(r.x, r.w, xs, us);
  lines(r.y, r.h, ys, vs);
  int cols = static_cast<int>(xs.size());
  int base = static_cast<int>(m.v.size());
  for (size_t row = 0; row < ys.size(); ++row)
    for (size_t col = 0; col < xs.size(); ++col) {
      float u = r.w > 0 ? (xs[col] - r.x) / r.w : 0, v = r.h > 0 ? (ys[row] - r.y) / r.h : 0;
      m.add(xs[col], ys[row], toSdl(shade.at(u, v)), us[col], vs[row]);
    }
  for (int row = 0; row + 1 < static_cast<int>(ys.size()); ++row)
    for (int col = 0; col + 1 < cols; ++col) {
      int a = base + row * cols + col;
      if (row == 1 && col == 1 && ys.size() == 4 && xs.size() == 4 && (hollow || middle)) {
        if (middle) {
          int b = static_cast<int>(middle->v.size());
          for (int k : {a, a + 1, a + cols + 1, a + cols}) middle->v.push_back(m.v[k]);
          middle->quad(b, b + 1, b + 2, b + 3);
        }
        continue;
      }
      m.quad(a, a + 1, a + cols + 1, a + cols);
    }
}

// A sub-rectangle [u0,u1] x [v0,v1] of r, textured with the same part of the texture.
void subQuad(Mesh& m, const SDL_FRect& r, float u0, float v0, float u1, float v1, const Shade& shade) {
  auto p = [&](float u, float v) { return m.add(r.x + u * r.w, r.y + v * r.h, toSdl(shade.at(u, v)), u, v); };
  int a = p(u0, v0), b = p(u1, v0), c = p(u1, v1), d = p(u0, v1);
  m.quad(a, b, c, d);
}

// The part of r swept by a clock hand from the origin edge over `amount` of
// a turn, as a fan from the centre. Corners are included as fan points so
// the straight edges between them stay exact.
void radialFan(Mesh& m, const SDL_FRect& r, float amount, int origin, bool clockwise, const Shade& shade) {
  double start = (origin & 3) * 90.0, sweep = std::clamp(amount, 0.0f, 1.0f) * 360.0;
  std::vector<double> angles{0};
  for (double corner = 45; corner < 720; corner += 90) {
    double rel = std::fmod(corner - start + 720.0, 360.0);  // degrees from start, clockwise
    if (!clockwise) rel = std::fmod(360.0 - std::fmod(corner - start + 720.0, 360.0), 360.0);
    if (rel > 0 && rel < sweep && std::find(angles.begin(), angles.end(), rel) == angles.end()) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  auto point = [&](double rel) {
    double deg = clockwise ? start + rel : start - rel;
    double rad = deg * M_PI / 180.0;
    double dx = std::sin(rad), dy = -std::cos(rad);
    double t = 0.5 / std::max(std::abs(dx), std::abs(dy));
    float u = static_cast<float>(0.5 + dx * t), v = static_cast<float>(0.5 + dy * t);
    return m.add(r.x + u * r.w, r.y + v * r.h, toSdl(shade.at(u, v)), u, v);
  };
  int centre = m.add(r.x + r.w / 2, r.y + r.h / 2, toSdl(shade.at(0.5f, 0.5f)), 0.5f, 0.5f);
  int prev = point(angles[0]);
  for (size_t k = 1; k < angles.size(); ++k) {
    int next = point(angles[k]);
    m.i.insert(m.i.end(), {centre, prev, next});
    prev = next;
  }
}

int hAlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return -1;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return 1;
    default: return 0;
  }
}
int vAlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return -1;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 1;
    default: return 0;
  }
}

// The colours a mesh effect on the element gives the corners (top-left,
// top-right, bottom-right, bottom-left) of a quad over r, drawn in `base`.
std::optional<std::array<Color, 4>> effectCorners(const Element* e, const SDL_FRect& r, const Color& base) {
  const MeshEffect* fx = nullptr;
  for (auto& c : e->components())
    if (c->isActiveAndEnabled())
      if (auto* m = componentAs<const MeshEffect>(c.get())) {
        fx = m;
        break;
      }
  if (!fx) return std::nullopt;
  SDL_Color b = toSdl(base);
  Color32 col{b.r, b.g, b.b, b.a};
  // Two triangles, y up as the effect expects.
  MeshVertex tl{{r.x, -r.y}, col}, tr{{r.x + r.w, -r.y}, col};
  MeshVertex br{{r.x + r.w, -(r.y + r.h)}, col}, bl{{r.x, -(r.y + r.h)}, col};
  std::vector<MeshVertex> tris{tl, tr, br, tl, br, bl};
  fx->modifyMesh(tris);
  if (tris.size() < 6) return std::nullopt;
  return std::array<Color, 4>{tris[0].color.toColor(), tris[1].color.toColor(), tris[2].color.toColor(),
                              tris[5].color.toColor()};
}

bool caretVisible(Engine& engine) {
  return static_cast<long long>(engine.clock().unscaledTime() / Painter::kCaretBlink) % 2 == 0;
}

SDL_FRect outputRect(const View& view, const RectF& r) {
  Vec2 a = view.toOutput({r.x, r.y});
  return {a.x, a.y, r.w * view.scale, r.h * view.scale};
}

float cornerRadius(const Image& img, const SDL_FRect& r, float scale) {
  return std::min({img.cornerRadius * scale, r.w / 2, r.h / 2});
}

// The part of a filled picture drawn, in texture coordinates.
struct FillSpan {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool partial() const { return u0 > 0 || v0 > 0 || u1 < 1 || v1 < 1; }
};
FillSpan fillSpan(const Image& img, float amount) {
  FillSpan f;
  if (img.type != Image::Type::Filled || amount >= 1) return f;
  if (img.fillMethod == Image::FillMethod::Horizontal) {
    if (img.fillOrigin == 1) f.u0 = 1 - amount;
    else f.u1 = amount;
  } else {
    if (img.fillOrigin == 1) f.v1 = amount;  // from the top
    else f.v0 = 1 - amount;                  // from the bottom
  }
  return f;
}

// Rounded panels are cut by a clip rectangle when partly filled.
SDL_Rect fillCut(const SDL_FRect& r, const FillSpan& f) {
  return {static_cast<int>(std::floor(r.x + f.u0 * r.w)), static_cast<int>(std::floor(r.y + f.v0 * r.h)),
          static_cast<int>(std::ceil((f.u1 - f.u0) * r.w)), static_cast<int>(std::ceil((f.v1 - f.v0) * r.h))};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const std::filesystem::path& imagesDir)
    : renderer_(renderer), texts_(renderer, fonts_), textures_(renderer, imagesDir) {}

Painter::~Painter() = default;

SDL_FRect Painter::toOutput(const RectF& r) const { return outputRect(view_, r); }

bool Painter::coversOutput(const SDL_FRect& r) const {
  // A clear ignores the clip, so it stands in for a fill only where the
  // picture fills the whole output (no bars beside it).
  const SDL_Rect& c = view_.content;
  return c.x <= 0 && c.y <= 0 && c.x + c.w >= outputW_ && c.y + c.h >= outputH_ && r.x <= 0 && r.y <= 0 &&
         r.x + r.w >= outputW_ && r.y + r.h >= outputH_;
}

void Painter::setClip(const SDL_Rect* extra) {
  SDL_Rect clip = view_.content;
  if (extra && !SDL_IntersectRect(&clip, extra, &clip)) clip = {0, 0, 0, 0};
  if (clip.w <= 0 || clip.h <= 0) clip = {view_.content.x, view_.content.y, 0, 0};
  clip_ = clip;
}

// ---- recorded drawing ------------------------------------------------------
// A picture is first recorded as a list of commands, then played: all of it,
// or only where it differs from the last one.

namespace {
uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t hashBytes(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t w;
    std::memcpy(&w, b + k, 8);
    h = mix(h, w);
  }
  for (; k < n; ++k) h = mix(h, b[k]);
  return h;
}
uint64_t hashRect(uint64_t h, const SDL_Rect& r) {
  return mix(mix(mix(mix(h, static_cast<uint32_t>(r.x)), static_cast<uint32_t>(r.y)), static_cast<uint32_t>(r.w)),
             static_cast<uint32_t>(r.h));
}
long long area(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? static_cast<long long>(r.w) * r.h : 0; }
// The parts of a outside b (up to four bands).
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
  SDL_Rect in;
  if (area(a) == 0) return;
  if (!SDL_IntersectRect(&a, &b, &in)) {
    out.push_back(a);
    return;
  }
  if (in.y > a.y) out.push_back({a.x, a.y, a.w, in.y - a.y});
  if (in.y + in.h < a.y + a.h) out.push_back({a.x, in.y + in.h, a.w, a.y + a.h - in.y - in.h});
  if (in.x > a.x) out.push_back({a.x, in.y, in.x - a.x, in.h});
  if (in.x + in.w < a.x + a.w) out.push_back({in.x + in.w, in.y, a.x + a.w - in.x - in.w, in.h});
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  if (area(a) == 0) return b;
  if (area(b) == 0) return a;
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}
}  // namespace

uint64_t Painter::serial(SDL_Texture* t) {
  // A texture made where an old one was freed gets a new number, so a
  // changed label never passes for the old one.
  if (!t) return 0;
  auto id = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t));
  if (id == 0) {
    id = nextSerial_++;
    SDL_SetTextureUserData(t, reinterpret_cast<void*>(id));
  }
  return id;
}

void Painter::submit(std::vector<SDL_Vertex> v, std::vector<int> i, SDL_Texture* t) {
  if (clip_.w <= 0 || clip_.h <= 0) return;  // clipped away entirely
  if (t && t == textures_.white() &&
      std::all_of(v.begin(), v.end(), [](const SDL_Vertex& p) { return p.color.a == 255; }))
    t = textures_.opaqueWhite();
  Command c;
  c.texture = t;
  c.clip = clip_;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x), y0 = std::min(y0, p.position.y);
    x1 = std::max(x1, p.position.x), y1 = std::max(y1, p.position.y);
  }
  // A pixel is touched when its centre is inside a triangle: a pixel of
  // margin covers rounding.
  SDL_Rect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) + 1 - box.x;
  box.h = static_cast<int>(std::ceil(y1)) + 1 - box.y;
  if (!SDL_IntersectRect(&box, &clip_, &c.bounds)) return;
  c.serial = serial(t);
  uint64_t h = mix(1469598103934665603ull, c.serial);
  h = hashRect(h, c.clip);
  h = hashBytes(h, v.data(), v.size() * sizeof(SDL_Vertex));
  h = hashBytes(h, i.data(), i.size() * sizeof(int));
  c.hash = h;
  // An opaque rectangle (two triangles over its corners, drawn without
  // blending) replaces every pixel it covers.
  if (t == textures_.opaqueWhite() && v.size() == 4 && i.size() == 6 && i[3] == i[0] && i[4] == i[2]) {
    auto corner = [&](int k) {
      const SDL_FPoint& p = v[static_cast<size_t>(k)].position;
      return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
    };
    const SDL_FPoint& a = v[static_cast<size_t>(i[0])].position;
    const SDL_FPoint& d = v[static_cast<size_t>(i[2])].position;
    bool corners = corner(0) && corner(1) && corner(2) && corner(3) && a.x != d.x && a.y != d.y;
    bool four = i[0] != i[1] && i[0] != i[2] && i[0] != i[5] && i[1] != i[2] && i[1] != i[5] && i[2] != i[5];
    if (corners && four && std::all_of(i.begin(), i.end(), [](int k) { return k >= 0 && k < 4; }))
      c.cover = {x0, y0, x1 - x0, y1 - y0};
  }
  c.v = std::move(v);
  c.i = std::move(i);
  commands_.push_back(std::move(c));
}

void Painter::clearTo(SDL_Color color) {
  // What a clear covers is gone: nothing recorded before it shows.
  commands_.clear();
  Command c;
  c.color = color;
  c.clip = c.bounds = {0, 0, outputW_, outputH_};
  c.cover = {0, 0, static_cast<float>(outputW_), static_cast<float>(outputH_)};
  c.hash = mix(mix(42, (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b), area(c.bounds));
  commands_.push_back(std::move(c));
}

bool Painter::Command::hides(const SDL_Rect& part) const {
  // A pixel is drawn when its centre is inside: every centre of the part
  // is half a pixel within a cover that reaches its edges.
  SDL_Rect in;
  return cover.w > 0 && SDL_IntersectRect(&clip, &part, &in) && SDL_RectEquals(&in, &part) && cover.x <= part.x &&
         cover.y <= part.y && part.x + part.w <= cover.x + cover.w && part.y + part.h <= cover.y + cover.h;
}

size_t Painter::firstShown(const SDL_Rect& part) const {
  for (size_t k = commands_.size(); k-- > 0;)
    if (commands_[k].hides(part)) return k;
  return 0;
}

void Painter::play() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{0, 0, outputW_, outputH_};
  for (size_t k = firstShown(whole); k < commands_.size(); ++k) {
    const Command& c = commands_[k];
    if (!c.texture) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
      SDL_RenderClear(renderer_);
      continue;
    }
    SDL_RenderSetClipRect(renderer_, SDL_RectEquals(&c.clip, &whole) ? nullptr : &c.clip);
    SDL_RenderGeometry(renderer_, c.texture, c.v.data(), static_cast<int>(c.v.size()), c.i.data(),
                       static_cast<int>(c.i.size()));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::playPart(const SDL_Rect& part) {
  // Every draw that reaches the part, cut to it: the part's pixels come out
  // as a whole picture draws them, the rest of the output is left alone.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (size_t k = firstShown(part); k < commands_.size(); ++k) {
    const Command& c = commands_[k];
    if (!SDL_HasIntersection(&c.bounds, &part)) continue;
    if (!c.texture) {
      // A clear ignores the clip: the part is filled instead, by the same
      // textured draw as everything else (a GL renderer then makes no
      // program of its own for it).
      SDL_RenderSetClipRect(renderer_, &part);
      if (SDL_Texture* fill = textures_.opaqueWhite()) {
        const SDL_Color fillColor{c.color.r, c.color.g, c.color.b, 255};
        const float x0 = static_cast<float>(part.x), y0 = static_cast<float>(part.y);
        const float x1 = x0 + static_cast<float>(part.w), y1 = y0 + static_cast<float>(part.h);
        const SDL_Vertex v[4] = {{{x0, y0}, fillColor, {0, 0}}, {{x1, y0}, fillColor, {1, 0}},
                                 {{x1, y1}, fillColor, {1, 1}}, {{x0, y1}, fillColor, {0, 1}}};
        const int i[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, fill, v, 4, i, 6);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
        SDL_RenderFillRect(renderer_, &part);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      continue;
    }
    SDL_Rect clip;
    if (!SDL_IntersectRect(&c.clip, &part, &clip)) continue;
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderGeometry(renderer_, c.texture, c.v.data(), static_cast<int>(c.v.size()), c.i.data(),
                       static_cast<int>(c.i.size()));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

std::vector<SDL_Rect> Painter::damage() const {
  // Commands equal at the start and at the end of both lists draw the same
  // pixels; only what the differing ones in between touch can change.
  const auto& a = previous_;
  const auto& b = commands_;
  size_t pre = 0;
  while (pre < a.size() && pre < b.size() && a[pre].hash == b[pre].hash) ++pre;
  size_t post = 0;
  while (post < a.size() - pre && post < b.size() - pre && a[a.size() - 1 - post].hash == b[b.size() - 1 - post].hash)
    ++post;
  size_t na = a.size() - pre - post, nb = b.size() - pre - post;
  // In between, the longest run of equal draws both lists make in the same
  // order draws the same pixels too (a coin added or gone leaves the panels
  // around it alone); only what one list draws alone can change.
  std::vector<char> sharedA(na, 0), sharedB(nb, 0);
  constexpr size_t kMaxCells = size_t{1} << 18;  // past this, everything in between counts
  if (na > 0 && nb > 0 && (na + 1) * (nb + 1) <= kMaxCells) {
    const size_t w = nb + 1;
    std::vector<uint16_t> run((na + 1) * w, 0);  // run[i*w+j]: longest shared run of a[i..], b[j..]
    for (size_t i = na; i-- > 0;)
      for (size_t j = nb; j-- > 0;)
        run[i * w + j] = a[pre + i].hash == b[pre + j].hash
                             ? static_cast<uint16_t>(run[(i + 1) * w + j + 1] + 1)
                             : std::max(run[(i + 1) * w + j], run[i * w + j + 1]);
    for (size_t i = 0, j = 0; i < na && j < nb;) {
      if (a[pre + i].hash == b[pre + j].hash) {
        sharedA[i++] = 1;
        sharedB[j++] = 1;
      } else if (run[(i + 1) * w + j] >= run[i * w + j + 1]) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  // The draws of each list between the same two shared ones: where one
  // draw took the place of one that differs from it only in its clip (a
  // bar cut shorter), only the pixels one clip takes and the other leaves
  // can change.
  auto clipOnly = [](const Command& x, const Command& y) {
    return x.texture && x.texture == y.texture && x.serial == y.serial && x.v.size() == y.v.size() &&
           x.i == y.i && std::memcmp(x.v.data(), y.v.data(), x.v.size() * sizeof(SDL_Vertex)) == 0;
  };
  std::vector<SDL_Rect> rects;
  for (size_t i = 0, j = 0; i < na || j < nb;) {
    size_t i0 = i, j0 = j;
    while (i < na && !sharedA[i]) ++i;
    while (j < nb && !sharedB[j]) ++j;
    if (i - i0 == 1 && j - j0 == 1 && clipOnly(a[pre + i0], b[pre + j0])) {
      subtract(a[pre + i0].bounds, b[pre + j0].bounds, rects);
      subtract(b[pre + j0].bounds, a[pre + i0].bounds, rects);
    } else {
      for (size_t k = i0; k < i; ++k) rects.push_back(a[pre + k].bounds);
      for (size_t k = j0; k < j; ++k) rects.push_back(b[pre + k].bounds);
    }
    if (i < na) ++i;  // the shared pair
    if (j < nb) ++j;
  }
  // Overlapping areas become one; past a handful, the pair that grows least
  // when joined is joined.
  auto join = [&](size_t i, size_t j) {
    rects[i] = unite(rects[i], rects[j]);
    rects.erase(rects.begin() + static_cast<long>(j));
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j)
        if (SDL_HasIntersection(&rects[i], &rects[j])) {
          join(i, j);
          merged = true;
        }
  }
  while (rects.size() > 6) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        long long grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
        if (best < 0 || grow < best) best = grow, bi = i, bj = j;
      }
    join(bi, bj);
  }
  return rects;
}

bool Painter::sameAsLast() const {
  if (commands_.size() != previous_.size()) return false;
  for (size_t k = 0; k < commands_.size(); ++k)
    if (commands_[k].hash != previous_[k].hash) return false;
  return true;
}

long long Painter::pixelsRedrawn() const {
  long long n = 0;
  for (const SDL_Rect& r : changed_) n += area(r);
  return n;
}

void Painter::paint(Engine& engine, const View& view, Paint how, bool mayKeep) {
  engine_ = &engine;
  view_ = view;
  ++frame_;
  int lastW = outputW_, lastH = outputH_;
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  commands_.clear();
  clearTo(toSdl(view.background));
  setClip(nullptr);

  // A button colours its target picture, which may sit on another element.
  tints_.clear();
  for (Button* b : engine.findComponents<Button>())
    if (Image* target = b->targetGraphic()) tints_[target] = b->tint();

  for (Element* root : engine.drawRoots()) {
    layerRoot_ = root;
    walk(root, 1, nullptr);
  }

  const SDL_Rect whole{0, 0, outputW_, outputH_};
  bool same = painted_ && lastW == outputW_ && lastH == outputH_;
  changed_.clear();
  if (mayKeep && same && sameAsLast()) {
    // Every draw as last time: the output still shows this picture.
  } else if (how == Paint::Changes && same) {
    changed_ = damage();
    if (changed_.size() == 1 && area(changed_[0]) >= area(whole)) {
      play();
      changed_ = {whole};
    } else {
      for (const SDL_Rect& r : changed_) playPart(r);
    }
  } else {
    play();
    changed_ = {whole};
  }
  painted_ = true;
  previous_.swap(commands_);
  commands_.clear();
  texts_.firstPictureDone();
  texts_.trim(frame_);
  textures_.trim(frame_);
  engine_ = nullptr;
}

void Painter::walk(Element* e, float alpha, const Element::Frame* parentFrame) {
  if (!e || !e->activeSelf() || e->isPendingDestroy()) return;
  if (e != layerRoot_ && Layer::startsLayer(e)) return;  // drawn in its own turn
  if (auto* g = e->getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  if (alpha <= 0.002f) return;
  const Element::Frame frame = parentFrame ? e->frameIn(*parentFrame) : e->frame();
  const RectF world = frame.rect();
  for (auto& c : e->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* img = componentAs<Image>(c.get())) drawImage(e, world, img, alpha);
    else if (auto* l = componentAs<Label>(c.get())) drawLabel(e, world, l, alpha);
  }
  for (auto& ch : e->children()) walk(ch.get(), alpha, &frame);
}

void Painter::drawImage(Element* e, const RectF& world, Image* img, float alpha) {
  if (world.w <= 0 || world.h <= 0) return;
  Color c = img->color;
  if (auto it = tints_.find(img); it != tints_.end()) c = c * it->second;
  c.a *= alpha;
  SDL_FRect r = toOutput(world);
  bool filled = img->type == Image::Type::Filled;
  float amount = std::clamp(img->fillAmount, 0.0f, 1.0f);
  if (filled && amount <= 0) return;

  SDL_Texture* tex = nullptr;
  if (img->picture || !img->sprite.empty()) {
    tex = img->picture ? textures_.picture(*img->picture, frame_)
                       : textures_.sprite(img->sprite, static_cast<int>(std::ceil(r.w)),
                                          static_cast<int>(std::ceil(r.h)), frame_);
    if (!tex) return;
    if (img->preserveAspect) {
      int tw = 1, th = 1;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      float s = std::min(r.w / tw, r.h / th);
      float w = tw * s, h = th * s;
      r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
  }
  // A mesh effect's vertex colours replace the picture's colour.
  auto fx = effectCorners(e, r, img->color);
  Shade shade = fx ? Shade{Color{1, 1, 1, alpha}, &*fx} : Shade{c, img->vertexColors ? &*img->vertexColors : nullptr};
  float radius = cornerRadius(*img, r, view_.scale);
  int radiusPx = static_cast<int>(std::lround(radius));

  if (c.a > 0.002f && !tex && radiusPx <= 0 && !(filled && amount < 1) && !shade.corners && coversOutput(r) &&
      toSdl(c).a == 255) {
    // An opaque backdrop over the whole picture hides everything drawn
    // before it: a clear gives the same pixels without shading a screenful.
    clearTo(toSdl(c));
  } else if (c.a > 0.002f) {
    Mesh m;
    if (filled && amount < 1 && img->fillMethod == Image::FillMethod::Radial360) {
      SDL_Texture* t = tex ? tex
                           : radiusPx > 0 ? textures_.roundedRect(static_cast<int>(std::lround(r.w)),
                                                                  static_cast<int>(std::lround(r.h)), radiusPx, frame_)
                                          : nullptr;
      radialFan(m, r, amount, img->fillOrigin, img->fillClockwise, shade);
      m.draw(*this, t ? t : textures_.white());
    } else {
      FillSpan span = fillSpan(*img, amount);
      if (tex || radiusPx <= 0) {
        subQuad(m, r, span.u0, span.v0, span.u1, span.v1, shade);
        m.draw(*this, tex ? tex : textures_.white());
      } else {
        bool partial = span.partial();
        SDL_Rect cut = fillCut(r, span);
        if (partial) setClip(&cut);
        // The four texels around the centre of a disc of two pixels or more
        // are wholly covered: its middle is the white texel's colour.
        Mesh middle;
        nineSlice(m, r, radius, radiusPx, shade, false, radiusPx >= 2 ? &middle : nullptr);
        m.draw(*this, textures_.disc(radiusPx, 0, frame_));
        middle.draw(*this, textures_.white());
        if (partial) setClip(nullptr);
      }
    }
  }

  if (img->outlineWidth > 0 && img->outlineColor.a * alpha > 0.002f) drawOutline(img, r, radius, radiusPx, alpha);
}

// The outline of a picture or panel, over it.
void Painter::drawOutline(const Image* img, SDL_FRect r, float radius, int radiusPx, float alpha) {
  float width = std::min({std::max(1.0f, img->outlineWidth * view_.scale), r.w / 2, r.h / 2});
  Color oc = img->outlineColor;
  oc.a *= alpha;
  Mesh m;
  if (radiusPx > width + 1) {
    // A ring cut from a disc with a hole, rounded like the panel. The middle
    // cell samples the four texels around the disc's centre, which a hole
    // of two pixels or more leaves with no cover at all.
    int inner = std::max(0, radiusPx - static_cast<int>(std::lround(width)));
    nineSlice(m, r, radius, radiusPx, Shade{oc}, inner >= 2);
    m.draw(*this, textures_.disc(radiusPx, inner, frame_));
  } else {
    // Square corners: four bars.
    Shade s{oc};
    subQuad(m, r, 0, 0, 1, width / r.h, s);
    subQuad(m, r, 0, 1 - width / r.h, 1, 1, s);
    subQuad(m, r, 0, width / r.h, width / r.w, 1 - width / r.h, s);
    subQuad(m, r, 1 - width / r.w, width / r.h, 1, 1 - width / r.h, s);
    m.draw(*this, textures_.white());
  }
}

void Painter::drawLabel(Element* e, const RectF& world, Label* l, float alpha) {
  SDL_FRect r = toOutput(world);
  InputField* field = engine_->focusedField();
  bool caretHere = field && field->textComponent == l && field->isActiveAndEnabled();
  Color c = l->color;
  c.a *= alpha;
  if (c.a <= 0.002f && !caretHere) return;

  TextRequest req = labelRequest(*l, r.w, r.h, view_.scale);
  req.hAlign = hAlignOf(l->align);
  const TextBlock* block = texts_.get(req, frame_);

  int bx = 0, by = 0;
  if (block) {
    int h = hAlignOf(l->align), v = vAlignOf(l->align);
    float x = h < 0 ? r.x : h > 0 ? r.x + r.w - block->width : r.x + (r.w - block->width) / 2;
    float y = v < 0 ? r.y : v > 0 ? r.y + r.h - block->height : r.y + (r.h - block->height) / 2;
    bx = static_cast<int>(std::lround(x));
    by = static_cast<int>(std::lround(y));
    SDL_Color sc = toSdl(c);
    if (sc.a > 0) {
      // Text goes through the textured-geometry path too, coloured by its
      // vertices (one GL pipeline for the whole picture).
      auto quad = [&](float x0, float y0, SDL_Color col) {
        Mesh m;
        float x1 = x0 + static_cast<float>(block->width), y1 = y0 + static_cast<float>(block->height);
        m.quad(m.add(x0, y0, col, 0, 0), m.add(x1, y0, col, 1, 0), m.add(x1, y1, col, 1, 1), m.add(x0, y1, col, 0, 1));
        m.draw(*this, block->texture);
      };
      if (l->shadow) {
        int off = std::max(1, static_cast<int>(std::lround(4 * view_.scale)));
        quad(static_cast<float>(bx + off / 2), static_cast<float>(by + off),
             SDL_Color{0, 0, 0, static_cast<Uint8>(sc.a * 0.45f)});
      }
      SDL_FRect area{static_cast<float>(bx), static_cast<float>(by), static_cast<float>(block->width),
                     static_cast<float>(block->height)};
      if (auto fx = effectCorners(e, area, l->color)) {
        // The text's own colour gives way to the effect's vertex colours.
        Mesh m;
        subQuad(m, area, 0, 0, 1, 1, Shade{Color{1, 1, 1, alpha}, &*fx});
        m.draw(*this, block->texture);
      } else {
        quad(static_cast<float>(bx), static_cast<float>(by), sc);
      }
    }
  }
  if (caretHere && caretVisible(*engine_)) drawCaret(world, l, block, bx, by, alpha);
}

void Painter::drawCaret(const RectF& world, Label* l, const TextBlock* block, int bx, int by, float alpha) {
  SDL_FRect r = toOutput(world);
  float w = std::max(2.0f, 4 * view_.scale);
  float x, y, h;
  if (block) {
    x = bx + block->caretX + w / 2;
    y = static_cast<float>(by + block->caretY);
    h = static_cast<float>(block->lineHeight);
  } else {
    TTF_Font* f = fonts_.get(std::max(4, static_cast<int>(std::lround(l->fontSize * view_.scale))), l->bold);
    h = f ? static_cast<float>(TTF_FontHeight(f)) : l->fontSize * view_.scale;
    int ha = hAlignOf(l->align), va = vAlignOf(l->align);
    x = ha < 0 ? r.x : ha > 0 ? r.x + r.w - w : r.x + r.w / 2;
    y = va < 0 ? r.y : va > 0 ? r.y + r.h - h : r.y + (r.h - h) / 2;
  }
  Color c = l->color;
  c.a = std::max(c.a, 0.8f) * alpha;
  SDL_Color sc = toSdl(c);
  Mesh m;
  int a = m.add(x, y + h * 0.1f, sc), b = m.add(x + w, y + h * 0.1f, sc);
  int c2 = m.add(x + w, y + h * 0.9f, sc), d = m.add(x, y + h * 0.9f, sc);
  m.quad(a, b, c2, d);
  m.draw(*this, textures_.white());
}

// ---- fingerprint -----------------------------------------------------------

namespace {
// Taken on every pass of the loop over the whole tree: eight bytes a step.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void word(uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
      uint64_t w;
      std::memcpy(&w, b + k, 8);
      word(w);
    }
    if (k < n) {
      uint64_t w = 0;
      std::memcpy(&w, b + k, n - k);
      word(w ^ (static_cast<uint64_t>(n - k) << 59));
    }
  }
  template <class T>
  void pod(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void str(const std::string& s) {
    pod(s.size());
    bytes(s.data(), s.size());
  }
  void color(const Color& c) { pod(c.r), pod(c.g), pod(c.b), pod(c.a); }
};

// What a filled picture's amount changes in the picture. A rounded panel
// without a texture is only cut, to whole output pixels: a bar that drains
// by less than a pixel leaves the picture as it was, and the loop passes in
// between need not record it again.
// A rounded panel without a texture, partly filled.
bool cutInPixels(const Image& img, const SDL_FRect& r, const View& view) {
  float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
  return img.type == Image::Type::Filled && img.fillMethod != Image::FillMethod::Radial360 && !img.picture &&
         img.sprite.empty() && amount > 0 && amount < 1 && std::lround(cornerRadius(img, r, view.scale)) > 0;
}

void hashFill(Hasher& hs, const Image& img, const RectF& world, const View* view) {
  if (view && img.type == Image::Type::Filled) {
    SDL_FRect r = outputRect(*view, world);
    if (cutInPixels(img, r, *view)) {
      SDL_Rect cut = fillCut(r, fillSpan(img, std::clamp(img.fillAmount, 0.0f, 1.0f)));
      hs.pod(cut.x), hs.pod(cut.y), hs.pod(cut.w), hs.pod(cut.h);
      return;
    }
  }
  hs.pod(img.fillAmount);
}

void hashTree(Hasher& hs, Element* e, Engine& engine, const Element* root, const View* view,
              const Element::Frame* parentFrame) {
  if (!e || !e->activeSelf() || e->isPendingDestroy()) return;
  if (e != root && Layer::startsLayer(e)) return;
  hs.pod(e);
  const Element::Frame frame = parentFrame ? e->frameIn(*parentFrame) : e->frame();
  RectF r = frame.rect();
  hs.pod(r.x), hs.pod(r.y), hs.pod(r.w), hs.pod(r.h);
  for (auto& c : e->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* img = componentAs<Image>(c.get())) {
      hs.color(img->color);
      hs.str(img->sprite);
      hs.pod(img->picture ? img->picture->id() : 0);
      hs.pod(img->type), hs.pod(img->fillMethod), hs.pod(img->fillClockwise);
      hashFill(hs, *img, r, view);
      hs.pod(img->fillOrigin), hs.pod(img->preserveAspect), hs.pod(img->cornerRadius), hs.pod(img->outlineWidth);
      hs.color(img->outlineColor);
      hs.pod(img->vertexColors.has_value());
      if (img->vertexColors)
        for (auto& vc : *img->vertexColors) hs.color(vc);
    } else if (auto* l = componentAs<Label>(c.get())) {
      hs.str(l->text);
      hs.pod(l->fontSize), hs.pod(Label::textScale()), hs.color(l->color), hs.pod(l->align), hs.pod(l->wrap), hs.pod(l->bold);
      hs.pod(l->bestFit), hs.pod(l->minFontSize), hs.pod(l->shadow);
    } else if (auto* g = componentAs<CanvasGroup>(c.get())) {
      hs.pod(g->alpha);
    } else if (auto* b = componentAs<Button>(c.get())) {
      hs.color(b->tint());
      hs.pod(b->targetGraphic());
    } else if (auto* f = componentAs<InputField>(c.get())) {
      bool focused = engine.focusedField() == f;
      hs.pod(focused);
      if (focused) hs.pod(caretVisible(engine));
    } else if (auto* cam = componentAs<Camera>(c.get())) {
      hs.pod(cam->viewport.x), hs.pod(cam->viewport.y), hs.pod(cam->viewport.w), hs.pod(cam->viewport.h);
      hs.color(cam->background);
      hs.pod(cam->depth), hs.pod(cam->drawsObjects);
    } else if (auto* fx = componentAs<MeshEffect>(c.get())) {
      hs.pod(fx->fingerprint());
    }
  }
  hs.pod(e->childCount());
  for (auto& ch : e->children()) hashTree(hs, ch.get(), engine, root, view, &frame);
}
}  // namespace

double Painter::fillHoldsFor(const Image& img, const RectF& world, const View& view, float rate) {
  if (rate == 0) return std::numeric_limits<double>::infinity();
  SDL_FRect r = outputRect(view, world);
  // Only a cut that grows from a fixed edge moves by its length alone.
  bool horizontal = img.fillMethod == Image::FillMethod::Horizontal;
  bool fixedEdge = horizontal ? img.fillOrigin != 1 : img.fillOrigin == 1;
  float length = horizontal ? r.w : r.h;
  if (!cutInPixels(img, r, view) || !fixedEdge || length <= 0) return 0;
  // The cut ends at the first whole pixel past amount x length; it shows
  // another once that crosses the next whole pixel (or the fill is full).
  double edge = static_cast<double>(std::clamp(img.fillAmount, 0.0f, 1.0f)) * length;
  double speed = std::abs(static_cast<double>(rate)) * length;  // output pixels a second
  double pixels = rate < 0 ? edge - (std::ceil(edge) - 1) : std::floor(edge) + 1 - edge;
  if (rate > 0) pixels = std::min(pixels, length - edge);
  // A hundredth of a pixel more, for the rounding of the painter's own sum.
  return std::max(0.0, (pixels + 0.01) / speed);
}

uint64_t Painter::signature(Engine& engine, const View* view) {
  Hasher hs;
  for (Element* root : engine.drawRoots()) hashTree(hs, root, engine, root, view, nullptr);
  return hs.h;
}

}  // namespace platform::sdl
