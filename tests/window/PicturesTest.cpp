/*
 * Checks where a rasterised SVG comes from: a prepared copy, a kept copy or a fresh drawing. One
 * disc picture is drawn into the prepared folder, then requested again with a separate kept folder
 * set; pixels and file counts tell which source answered. The steps depend on their order, since
 * later cases compare with the first drawing and count the files earlier ones left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/window/WindowEnv.h"

using window_test::WindowFixture;
namespace fs = std::filesystem;

namespace {
const char* kDisc =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#%s\"/></svg>";

std::string disc(const char* colour) {
  char svg[200];
  std::snprintf(svg, sizeof svg, kDisc, colour);
  return svg;
}

// Takes ownership of the surface and frees it. Null gives an empty vector, so callers check the
// size before trusting a comparison. Rows are stepped by pitch, which may exceed the width, at
// four bytes a pixel.
std::vector<uint32_t> pixelsOf(SDL_Surface* s) {
  std::vector<uint32_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.push_back(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
  SDL_FreeSurface(s);
  return out;
}

// A folder that does not exist counts as 0 files, because the error code ends the loop.
size_t filesIn(const fs::path& dir) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
  return n;
}
}  // namespace

TEST(Pictures, PreparedAndKeptCopiesStandForTheirPictureAtTheirSize) {
  testing_support::TempDir d;
  const fs::path svg = d.path() / "disc.svg", prepared = d.path() / "prepared", kept = d.path() / "kept";
  std::ofstream(svg) << disc("FFB21E");
  WindowFixture f;
  platform::sdl::Textures& t = f.sdl->painter()->textures();

  // The build rasterises into the prepared folder.
  t.setPreparedDir(prepared, true);
  const std::vector<uint32_t> drawn = pixelsOf(t.rasterise(svg, 64, 64));
  ASSERT_EQ(drawn.size(), 64u * 64u);
  ASSERT_EQ(filesIn(prepared), 1u);

  // A start takes it from there: nothing rasterised, nothing kept.
  t.setPreparedDir(prepared);
  t.setCacheDir(kept);
  EXPECT_EQ(pixelsOf(t.rasterise(svg, 64, 64)), drawn);
  EXPECT_EQ(filesIn(kept), 0u);

  // Another size, the picture edited or its prepared copy damaged: drawn
  // afresh and kept in the data folder, which serves the next start.
  const fs::path copy = prepared / fs::directory_iterator(prepared)->path().filename();
  struct Case {
    const char* what;
    int size;
    std::string content;
    std::function<void()> damage;
    bool same;
  };
  const Case cases[] = {
      {"another size", 96, disc("FFB21E"), [] {}, false},
      {"edited", 64, disc("1E90FF"), [] {}, false},
      {"prepared copy cut short", 64, disc("FFB21E"), [&] { fs::resize_file(copy, 100); }, true},
  };
  // Each case must add exactly one kept file, so the count runs 1, 2, 3.
  size_t keptFiles = 0;
  for (const Case& c : cases) {
    std::ofstream(svg, std::ios::trunc) << c.content;
    c.damage();
    std::vector<uint32_t> fresh = pixelsOf(t.rasterise(svg, c.size, c.size));
    EXPECT_EQ(fresh == drawn, c.same) << c.what;
    EXPECT_EQ(filesIn(kept), ++keptFiles) << c.what;
    EXPECT_EQ(pixelsOf(t.rasterise(svg, c.size, c.size)), fresh) << c.what;
    EXPECT_EQ(filesIn(kept), keptFiles) << c.what << ": taken from the kept copy";
  }
}
