#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using window_test::Rgb;
using window_test::WindowFixture;

namespace {
const Color kBack = Color::rgba(10, 20, 30);
const Color kInk = Color::rgba(255, 230, 0);

// One label in a rect centred at (x, y), on a plain background.
Label* labelScreen(WindowFixture& f, const std::string& text, RectF rect, float size, TextAlign align,
                   bool bestFit = false) {
  // Filled by the builder while open() runs. The builder holds this variable, size, align and
  // bestFit by reference, so it must not run again after this function returns.
  Label* out = nullptr;
  f.engine->registerScreen("T", [&, text, rect](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    c->addComponent<Image>(kBack);
    Element* e = c->addChild("Label");
    // The anchor takes a centre, the rect a top left corner: {140, 600, 800, 400} is placed at
    // (540, 800).
    e->anchor(0, 0, rect.x + rect.w / 2, rect.y + rect.h / 2, rect.w, rect.h);
    out = e->addComponent<Label>(text, size, kInk);
    out->align = align;
    out->bestFit = bestFit;
    out->minFontSize = 10;
  });
  f.driver->open("T");
  return out;
}

// With a tolerance of 60 only nearly solid ink counts. Red differs by 245 between ink and
// background, so an edge pixel blended half and half is off by about 122 and is left out.
int inkIn(const window_test::Picture& p, RectF r) { return p.count(r, Rgb::of(kInk), 60); }

// Each sample gathers accented letters, quotation marks or special signs of its language, which
// plain ASCII text would not exercise.
const std::pair<const char*, const char*> kSamples[] = {
    {"es", "¿Qué pingüino añoró el ñandú? ¡Sí!"},
    {"ca", "Ploma, col·lecció, caçar, què, sí"},
    {"fr", "Où êtes-vous ? Cœur, naïf, Ærø, « ça »"},
    {"pt", "Ação, coração, pães, você, à"},
    {"it", "Perché è già più città"},
    {"de", "Größe, Übung, Äpfel, Straße"},
    {"hu", "Árvíztűrő tükörfúrógép ŐŰ őű"},
    {"ru", "Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖ"},
    {"nl", "Één ĳsje, geïnd, café"},
    {"en", "The quick brown fox — “quoted” ‘text’ …"},
};
}  // namespace

TEST(Text, EveryLanguageHasItsGlyphs) {
  sdl::Fonts fonts;
  ASSERT_TRUE(fonts.ok()) << "no interface font";
  // Regular and bold are separate faces, so a letter present in one says nothing about the other.
  for (auto& [lang, sample] : kSamples) {
    EXPECT_TRUE(fonts.missingGlyphs(sample).empty()) << lang;
    EXPECT_TRUE(fonts.missingGlyphs(sample, true).empty()) << lang << " (bold)";
  }
  // The check itself sees a letter the font lacks.
  EXPECT_EQ(fonts.missingGlyphs("a\u4E0Db"), std::vector<char32_t>{0x4E0D});
  // Every interface text that ships, in every language column.
  std::ifstream in(testing_support::assetsDir() / "resources" / "string.txt", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  auto missing = fonts.missingGlyphs(all.str());
  std::string list;
  for (char32_t c : missing) list += " U+" + std::to_string(static_cast<unsigned>(c));
  EXPECT_TRUE(missing.empty()) << "missing glyphs:" << list;
}

TEST(Text, HungarianAndRussianAreDrawn) {
  for (const char* sample : {"Árvíztűrő tükörfúrógép ŐŰ", "Съешь ещё этих булок ЁЖ"}) {
    WindowFixture f;
    labelScreen(f, sample, {40, 800, 1000, 300}, 64, TextAlign::Center);
    auto pic = f.capture();
    EXPECT_GT(inkIn(*pic, {40, 800, 1000, 300}), 800) << sample;
    // The empty area stops at 780, 20 units above the rect, so accents on capitals have some room.
    EXPECT_EQ(inkIn(*pic, {0, 0, 1080, 780}), 0) << sample;
  }
}

TEST(Text, AlignmentWrappingAndShrinking) {
  const RectF box{140, 600, 800, 400};
  // The halves meet at x = 540. The outer areas keep 4 units away from the rect to allow for
  // slight overhang: below starts at 1004, and beside starts at 944 and is 136 wide.
  const RectF left{box.x, box.y, box.w / 2, box.h}, right{box.x + box.w / 2, box.y, box.w / 2, box.h};
  const RectF above{0, 0, 1080, box.y - 4}, below{0, box.y + box.h + 4, 1080, 1920 - box.y - box.h - 4};
  const RectF beside{box.x + box.w + 4, 0, 1080 - box.x - box.w - 4, 1920};
  {
    WindowFixture f;
    labelScreen(f, "Hola", box, 60, TextAlign::Left);
    auto pic = f.capture();
    EXPECT_GT(inkIn(*pic, left), 100);
    EXPECT_EQ(inkIn(*pic, right), 0);
  }
  {
    WindowFixture f;
    labelScreen(f, "Hola", box, 60, TextAlign::BottomRight);
    auto pic = f.capture();
    EXPECT_EQ(inkIn(*pic, left), 0);
    // Only the lower half of the right side, from y = 800, is searched, so the vertical alignment
    // is tested too.
    EXPECT_GT(inkIn(*pic, {right.x, right.y + right.h / 2, right.w, right.h / 2}), 100);
  }
  const std::string longText = "Una pregunta bastante larga que no cabe en una sola linea del recuadro";
  {
    // Wrapped at the rect's width: several lines, nothing beside the rect.
    WindowFixture f;
    labelScreen(f, longText, box, 60, TextAlign::Top);
    auto pic = f.capture();
    EXPECT_EQ(inkIn(*pic, beside), 0);
    EXPECT_GT(inkIn(*pic, {box.x, box.y + 150, box.w, 100}), 100);  // a third line
  }
  {
    // Too tall for the rect at 90 pixels: it runs out below ...
    WindowFixture f;
    labelScreen(f, longText + " " + longText, box, 90, TextAlign::Center);
    auto pic = f.capture();
    // Centred text may run out at either end, so the two areas are added.
    EXPECT_GT(inkIn(*pic, above) + inkIn(*pic, below), 0);
  }
  {
    // ... unless it may shrink to fit.
    WindowFixture f;
    labelScreen(f, longText + " " + longText, box, 90, TextAlign::Center, true);
    auto pic = f.capture();
    EXPECT_EQ(inkIn(*pic, above) + inkIn(*pic, below) + inkIn(*pic, beside), 0);
    // Guards against passing the check above by drawing nothing.
    EXPECT_GT(inkIn(*pic, box), 1000);
  }
}

TEST(Text, LinesBreakAtSpacesAndInsideOverlongWords) {
  sdl::Fonts fonts;
  TTF_Font* font = fonts.get(20, false);
  ASSERT_NE(font, nullptr);
  int w = 0, h = 0;
  // The limit is ten letters without a space. "mmmmm mmmmm" is ten letters plus a space and has to
  // break, while "mmmmm mm" fits; fifteen letters in one word split into ten and five. Without
  // wrapping the width is ignored but a newline still ends a line, and empty text gives one empty
  // line.
  TTF_SizeUTF8(font, "mmmmmmmmmm", &w, &h);  // ten letters wide
  struct Case {
    std::string text;
    bool wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"mm mm mm", true, {"mm mm mm"}},
      {"mmmmm mmmmm mm", true, {"mmmmm", "mmmmm mm"}},
      {"one\ntwo", true, {"one", "two"}},
      {"one\ntwo", false, {"one", "two"}},
      {"mmmmm mmmmm mmmmm", false, {"mmmmm mmmmm mmmmm"}},
      {"mmmmmmmmmmmmmmm", true, {"mmmmmmmmmm", "mmmmm"}},
      {"", true, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::TextCache::layout(font, c.text, c.wrap, w), c.lines) << c.text;
}

// French sets its marks apart with no-break spaces (U+00A0, narrow U+202F):
// a line never breaks there, and the spaces are drawn and measured.
TEST(Text, NoBreakSpacesHoldTheMarkOnItsLine) {
  sdl::Fonts fonts;
  TTF_Font* font = fonts.get(20, false);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(fonts.missingGlyphs("\u00A0\u202F").empty());
  EXPECT_TRUE(fonts.missingGlyphs("\u00A0\u202F", true).empty());
  int joined = 0, nb = 0, narrow = 0, h = 0;
  // Two letters with nothing between them are the baseline: any extra width comes from the space,
  // and the narrow one must add less than the ordinary one.
  TTF_SizeUTF8(font, "mm", &joined, &h);
  TTF_SizeUTF8(font, "m\u00A0m", &nb, &h);
  TTF_SizeUTF8(font, "m\u202Fm", &narrow, &h);
  EXPECT_GT(nb, joined);
  EXPECT_GT(narrow, joined);
  EXPECT_LT(narrow, nb);
  // Holds the spaces as well as the marks, since a line may start with neither.
  const std::u32string marks = U" ?!:;»\u00A0\u202F";
  // Plain spaces vanish where a line breaks, so they are removed from both sides before comparing.
  // No-break spaces stay in and must survive.
  auto withoutSpaces = [](const std::string& s) { return text::replaceAll(s, " ", ""); };
  int m = 0;
  TTF_SizeUTF8(font, "m", &m, &h);
  // Set with no-break spaces, and with plain ones as a message from outside may be.
  for (const std::string sentence :
       {"Quel peintre a fait «\u00A0la Joconde\u00A0»\u202F? Score\u00A0: 10 questions\u00A0: sans faute\u202F!",
        "Quel peintre a fait « la Joconde » ? Score : 10 questions : sans faute !"}) {
    // From lines narrower than a word (broken between letters) to one line.
    for (int width = 3 * m; width <= 30 * m; width += m / 2) {
      auto lines = sdl::TextCache::layout(font, sentence, true, width);
      std::string back;
      for (const auto& l : lines) {
        // Decoded first because the guillemets and no-break spaces take several bytes in UTF-8, so
        // looking at single bytes would not find them.
        std::u32string cps = text::decode(l);
        // An empty line has no front() or back() to look at, so the test stops here.
        ASSERT_FALSE(cps.empty()) << width;
        EXPECT_EQ(marks.find(cps.front()), std::u32string::npos) << "line starts with a mark: " << l;
        EXPECT_NE(cps.back(), U'«') << l;
        EXPECT_NE(cps.back(), U'\u00A0') << l;
        EXPECT_NE(cps.back(), U' ') << l;
        back += l;
      }
      // Joined again, the lines must give the sentence with no letter or mark lost or doubled,
      // also where a word was split.
      EXPECT_EQ(withoutSpaces(back), withoutSpaces(sentence)) << "width " << width;
    }
  }
}

TEST(Text, OnlyTheSizesUsedLatelyStayOpen) {
  sdl::Fonts fonts;
  // Thirty different fonts: sizes 10 to 39, the even ones bold. A handle may be closed by later
  // get() calls, so do not hold on to one across them.
  for (int size = 10; size < 40; ++size) ASSERT_NE(fonts.get(size, size % 2 == 0), nullptr);
  EXPECT_LE(fonts.openCount(), sdl::Fonts::kMaxOpen);
  // Bold, because size 10 was even in the loop: the same font as the first one opened.
  TTF_Font* again = fonts.get(10, true);  // closed a while ago, opened again
  ASSERT_NE(again, nullptr);
  EXPECT_GT(TTF_FontHeight(again), 0);
}

TEST(Text, TheFontLookupIsKeptUntilTheFontSetupChanges) {
  testing_support::TempDir d;
  // The test does not create the "cache" folder, so storing the first answer has to.
  const std::filesystem::path cache = d.path() / "cache" / "fonts.txt";
  auto lines = [&] {
    std::ifstream in(cache);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  auto keep = [&](const std::string& stamp, const std::string& regular) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next lookup reads it.
    std::ofstream(cache, std::ios::trunc) << "fonts 1\n" << stamp << "\n" << regular << "\n\n";
  };
  auto lookUp = [&] {
    // A new object for every lookup, so an answer can come only from the file or a fresh search,
    // not from memory. The cache is set before the path is asked for.
    sdl::Fonts fonts;
    fonts.setLookupCache(cache);
    return fonts.path(false);
  };
  const std::string regular = lookUp();
  ASSERT_FALSE(regular.empty());
  const std::vector<std::string> first = lines();
  // The second line is the stamp of the font setup and the third the regular font's path; the
  // cases below reuse that stamp.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[2], regular);
  std::string other;
  {
    sdl::Fonts fonts;  // without a cache: fontconfig's answer
    other = fonts.path(true);
  }
  // The bold file serves as a recognisable wrong answer: it exists, but a fresh search for the
  // regular font would not return it.
  ASSERT_NE(other, regular);

  // A kept answer is taken as it is.
  keep(first[1], other);
  EXPECT_EQ(lookUp(), other);
  // Fonts or their configuration changed, or the file is gone: asked again, and kept again.
  for (const auto& [stamp, file] : std::vector<std::pair<std::string, std::string>>{
           {"another setup", other}, {first[1], (d.path() / "gone.ttf").string()}}) {
    keep(stamp, file);
    EXPECT_EQ(lookUp(), regular) << stamp << " " << file;
    EXPECT_EQ(lines(), first);
  }
}

TEST(Text, TheFirstPicturesTextsComeBackFromTheirFile) {
  testing_support::TempDir d;
  const std::filesystem::path file = d.path() / "cache" / "texts.bin";
  struct Run {
    std::vector<uint32_t> pixels;
    size_t fontsOpened = 0;
  };
  // A start: the first picture, then a change that renders a new text.
  auto start = [&] {
    WindowFixture f;
    f.sdl->painter()->texts().setFirstPictureFile(file);
    Label* l = labelScreen(f, "¿Qué pingüino? Árvíztűrő", {40, 800, 1000, 300}, 64, TextAlign::Center);
    Run run;
    auto pic = f.capture();
    for (int y = 0; y < pic->height(); ++y)
      for (int x = 0; x < pic->width(); ++x) {
        Rgb c = pic->pixel(x, y);
        run.pixels.push_back(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
      }
    run.fontsOpened = f.sdl->painter()->fonts().openCount();
    l->setText("Drawn after the first picture");
    EXPECT_GT(inkIn(*f.capture(), {40, 800, 1000, 300}), 800);
    return run;
  };
  auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const Run first = start();
  ASSERT_GT(first.fontsOpened, 0u);
  const std::string kept = bytes();
  ASSERT_FALSE(kept.empty());
  // The next start draws the same pixels without opening the font, and
  // leaves the file as it was (the later text is not the first picture's).
  Run again = start();
  EXPECT_EQ(again.fontsOpened, 0u);
  EXPECT_TRUE(again.pixels == first.pixels);
  EXPECT_EQ(bytes(), kept);

  // A file cut short, with a block larger than itself, or made with other
  // fonts or libraries is not trusted: the texts are rendered and kept again.
  const size_t head = kept.find('\n', kept.find('\n') + 1) + 1;
  std::string oversized = kept;
  int32_t huge = 1 << 30;
  std::memcpy(oversized.data() + head + 4 + static_cast<unsigned char>(kept[head]), &huge, sizeof huge);
  const std::pair<const char*, std::string> damaged[] = {
      {"cut short", kept.substr(0, kept.size() - 7)},
      {"a block larger than the file", oversized},
      {"other libraries", std::string(kept).replace(kept.find(" ft "), 4, " FT ")},
      {"nothing", ""},
  };
  for (const auto& [what, content] : damaged) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    Run run = start();
    EXPECT_GT(run.fontsOpened, 0u) << what;
    EXPECT_TRUE(run.pixels == first.pixels) << what;
    EXPECT_EQ(bytes(), kept) << what;
  }
}
