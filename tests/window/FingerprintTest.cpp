/*
 * Checks that the painter's signature stays equal while the picture would stay the same and
 * differs once something drawn differs. A test registers a screen whose callback builds elements
 * and keeps pointers to them, opens it through the driver, takes a signature, changes a field
 * through a pointer and compares. One test walks a table of single changes. Two others study
 * filled bars, where a view's scale decides whether a small change can be seen at all. The last
 * counts the frames a window draws, to show that equal pictures are not drawn again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "tests/window/WindowEnv.h"
#include "ui/Gradient.h"

using namespace platform;
using testing_support::EngineFixture;
using window_test::WindowFixture;

namespace {
// One element of every drawn kind, so that each field can be changed alone.
struct Scene {
  // These pointers stay null until build() runs, so a change may use them only after the screen
  // has been opened.
  Element* panel = nullptr;
  Element* other = nullptr;
  Image* image = nullptr;
  Label* label = nullptr;
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  InputField* field = nullptr;
  Camera* camera = nullptr;
  Gradient* gradient = nullptr;
  Element* dialog = nullptr;

  void build(Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    camera = c->addComponent<Camera>();
    panel = c->addChild("Panel");
    panel->place(0, -300, 600, 300);
    image = panel->addComponent<Image>(Color::rgba(200, 40, 40), "coin.svg");
    button = panel->addComponent<Button>();
    group = panel->addComponent<CanvasGroup>();
    Element* text = c->addChild("Text");
    text->place(0, 200, 800, 200);
    label = text->addComponent<Label>("Hello", 60);
    gradient = text->addComponent<Gradient>();
    Element* input = c->addChild("Input");
    input->place(0, 500, 800, 120);
    // The focus row calls focus() on this field, so it gets a label of its own to show its text
    // in.
    field = input->addComponent<InputField>();
    field->textComponent = input->addChild("Shown")->addComponent<Label>("", 40);
    // Added after the panel, the text and the input, so that moving it to first place really
    // changes the drawing order.
    other = c->addChild("Other");
    other->place(0, 700, 100, 100);
    other->addComponent<Image>();
    dialog = c->addChild("Dialog");
    dialog->stretch();
    // The layer starts disabled so that the "layer opened" row has something to switch on.
    dialog->addComponent<Layer>(LayerKind::Dialog)->setEnabled(false);
  }
};
}  // namespace

TEST(Fingerprint, FollowsEveryDrawnField) {
  using Change = std::function<void(Scene&)>;
  // A row must set a value that differs from what build() left, or the signature rightly stays and
  // the row fails: the font size goes from 60 to 61, for example. The name is printed when a row
  // fails.
  const std::vector<std::pair<const char*, Change>> changes = {
      {"position", [](Scene& s) { s.panel->anchoredPosition.x += 1; }},
      {"size", [](Scene& s) { s.panel->sizeDelta.y += 1; }},
      {"scale", [](Scene& s) { s.panel->localScale = {0.5f, 0.5f}; }},
      {"pivot", [](Scene& s) { s.panel->pivot = {0, 0}; }},
      {"anchors", [](Scene& s) { s.panel->anchorMax = {1, 1}; }},
      {"active", [](Scene& s) { s.other->setActive(false); }},
      {"order", [](Scene& s) { s.other->setAsFirstSibling(); }},
      {"new child", [](Scene& s) { s.other->addChild("New"); }},
      {"image colour", [](Scene& s) { s.image->color.g = 0.5f; }},
      {"sprite", [](Scene& s) { s.image->sprite = "logo.svg"; }},
      {"fill type", [](Scene& s) { s.image->type = Image::Type::Filled; }},
      {"fill method", [](Scene& s) { s.image->fillMethod = Image::FillMethod::Radial360; }},
      {"fill amount", [](Scene& s) { s.image->fillAmount = 0.5f; }},
      {"fill direction", [](Scene& s) { s.image->fillClockwise = false; }},
      {"fill origin", [](Scene& s) { s.image->fillOrigin = 1; }},
      {"aspect", [](Scene& s) { s.image->preserveAspect = true; }},
      {"corners", [](Scene& s) { s.image->cornerRadius = 12; }},
      {"outline", [](Scene& s) { s.image->outlineWidth = 3; }},
      {"outline colour", [](Scene& s) { s.image->outlineColor = colors::white; }},
      {"vertex colours (white)", [](Scene& s) { s.image->vertexColors = std::array<Color, 4>{}; }},
      {"image off", [](Scene& s) { s.image->setEnabled(false); }},
      {"text", [](Scene& s) { s.label->text = "Hallo"; }},
      {"font size", [](Scene& s) { s.label->fontSize = 61; }},
      {"text scale", [](Scene&) { Label::textScale() = 1.15f; }},
      {"text colour", [](Scene& s) { s.label->color.b = 0.2f; }},
      {"align", [](Scene& s) { s.label->align = TextAlign::Left; }},
      {"wrap", [](Scene& s) { s.label->wrap = false; }},
      {"bold", [](Scene& s) { s.label->bold = true; }},
      {"best fit", [](Scene& s) { s.label->bestFit = true; }},
      {"min size", [](Scene& s) { s.label->minFontSize = 20; }},
      {"shadow", [](Scene& s) { s.label->shadow = true; }},
      {"label off", [](Scene& s) { s.label->setEnabled(false); }},
      {"group alpha", [](Scene& s) { s.group->alpha = 0.5f; }},
      {"button state", [](Scene& s) { s.button->setInteractable(false); }},
      {"focus", [](Scene& s) { s.field->focus(); }},
      {"viewport", [](Scene& s) { s.camera->viewport.w = 0.5f; }},
      {"camera colour", [](Scene& s) { s.camera->background = colors::white; }},
      {"camera depth", [](Scene& s) { s.camera->depth = -1; }},
      {"camera draws", [](Scene& s) { s.camera->drawsObjects = false; }},
      {"gradient type", [](Scene& s) { s.gradient->GradientType = Gradient::Type::Horizontal; }},
      {"gradient offset", [](Scene& s) { s.gradient->Offset = 0.25f; }},
      {"gradient start", [](Scene& s) { s.gradient->StartColor.g = 7; }},
      {"gradient end", [](Scene& s) { s.gradient->EndColor.a = 100; }},
      {"gradient off", [](Scene& s) { s.gradient->setEnabled(false); }},
      {"layer opened", [](Scene& s) { s.dialog->getComponent<Layer>()->setEnabled(true); }},
  };
  for (auto& [name, change] : changes) {
    // A new engine and scene for each row keep changes from adding up, so a difference can come
    // only from the row's own change.
    EngineFixture f;
    Scene s;
    f.engine->registerScreen("S", [&s](Element& root) { s.build(root); });
    f.driver->open("S");
    uint64_t before = sdl::Painter::signature(*f.engine);
    // Taken twice with nothing changed in between: if the signature varied by itself, the
    // inequality below would pass for any row and prove nothing.
    EXPECT_EQ(sdl::Painter::signature(*f.engine), before) << "unstable";
    change(s);
    EXPECT_NE(sdl::Painter::signature(*f.engine), before) << name;
    // The text scale is reached through a static call and not through the scene, so it is put back
    // by hand. Otherwise the 1.15 of its row could reach the rows after it.
    Label::textScale() = 1.0f;
  }
}

// Painted at half size, a 600-wide bar is 300 output pixels: a rounded
// untextured one is cut to whole pixels (ceil of the filled width), so only
// a drain that moves the cut's edge is a change; anything textured or square
// moves its vertices with every change of the amount.
TEST(Fingerprint, ARoundedBarChangesOnlyWhenItsCutMovesAPixel) {
  struct Case {
    const char* name;
    float cornerRadius;
    const char* sprite;
    float from, to;
    bool changes;
  };
  // The filled width in output pixels is amount * 600 / 2. "From full" must differ although 0.9999
  // gives 299.97, which rounds up to the whole 300: a cut at the full width still counts as
  // different from no cut. "To empty" goes from 0.3, cut at 1, to 0.
  const Case cases[] = {
      {"less than a pixel", 8, "", 0.502f, 0.503f, false},   // 150.6 and 150.9: both cut at 151
      {"over a pixel's edge", 8, "", 0.503f, 0.504f, true},  // 150.9 to 151.2
      {"from full", 8, "", 1.0f, 0.9999f, true},             // full is not cut at all
      {"to empty", 8, "", 0.001f, 0.0f, true},               // empty draws nothing
      {"square", 0, "", 0.502f, 0.503f, true},
      {"textured", 8, "coin.svg", 0.502f, 0.503f, true},
  };
  const sdl::View view;  // half size
  for (const Case& c : cases) {
    EngineFixture f;
    Image* bar = nullptr;
    f.engine->registerScreen("S", [&](Element& root) {
      Element* canvas = root.addChild("Canvas");
      canvas->stretch();
      canvas->addComponent<Camera>();
      Element* b = canvas->addChild("Bar");
      b->place(0, 0, 600, 40);
      bar = b->addComponent<Image>(Color::rgba(65, 178, 56), c.sprite);
      bar->type = Image::Type::Filled;
      bar->cornerRadius = c.cornerRadius;
    });
    f.driver->open("S");
    bar->fillAmount = c.from;
    // Both signatures are taken at the starting amount, one with the view and one without, because
    // each is compared later only with its own kind.
    uint64_t before = sdl::Painter::signature(*f.engine, &view);
    uint64_t beforeAnyView = sdl::Painter::signature(*f.engine);
    bar->fillAmount = c.to;
    EXPECT_EQ(sdl::Painter::signature(*f.engine, &view) != before, c.changes) << c.name;
    // Without the view every change of the amount counts.
    EXPECT_NE(sdl::Painter::signature(*f.engine), beforeAnyView) << c.name;
  }
}

// The loop sleeps while a bar's cut holds: the fingerprint stays until the
// time told and changes once it is over.
TEST(Fingerprint, ABarHoldsItsCutForTheTimeItTells) {
  struct Case {
    const char* name;
    float from, rate;  // amount, and its change a second
    int origin;
    float cornerRadius;
    double holds;  // seconds (< 0: any time past 0 may change it)
  };
  // At half size a rate of 0.1 a second moves the edge 30 pixels a second. Draining from 150.69,
  // the cut stays at 151 until the edge passes 150, which is 0.69 pixels away; growing, it stays
  // until 151, 0.31 away. The extra 0.01 pixel carries the edge just past the boundary.
  const Case cases[] = {
      {"draining", 0.5023f, -0.1f, 0, 8, (150.69 - 150 + 0.01) / 30},
      {"growing", 0.5023f, 0.1f, 0, 8, (151 - 150.69 + 0.01) / 30},
      {"draining to empty", 0.002f, -0.1f, 0, 8, (0.6 + 0.01) / 30},
      {"growing to full", 0.999f, 0.1f, 0, 8, (0.3 + 0.01) / 30},
      {"from the far edge", 0.5023f, -0.1f, 1, 8, -1},
      {"square", 0.5023f, -0.1f, 0, 0, -1},
  };
  const sdl::View view;  // half size: the bar is 300 output pixels long
  for (const Case& c : cases) {
    EngineFixture f;
    Image* bar = nullptr;
    f.engine->registerScreen("S", [&](Element& root) {
      Element* canvas = root.addChild("Canvas");
      canvas->stretch();
      Element* b = canvas->addChild("Bar");
      b->place(0, 0, 600, 40);
      bar = b->addComponent<Image>(Color::rgba(65, 178, 56));
      bar->type = Image::Type::Filled;
      bar->fillOrigin = c.origin;
      bar->cornerRadius = c.cornerRadius;
    });
    f.driver->open("S");
    bar->fillAmount = c.from;
    uint64_t before = sdl::Painter::signature(*f.engine, &view);
    double holds = sdl::Painter::fillHoldsFor(*bar, bar->element()->worldRect(), view, c.rate);
    // A negative expectation means no hold at all: the answer must be exactly 0, and there is no
    // span in which to test the signature.
    if (c.holds < 0) {
      EXPECT_EQ(holds, 0) << c.name;
      continue;
    }
    // The tolerance is 0.003 pixels at this speed, less than the 0.01 pixel margin.
    EXPECT_NEAR(holds, c.holds, 1e-4) << c.name;
    // After nine tenths of the time the draining bar has lost 0.63 of its 0.69 pixels, so its cut
    // is still at 151.
    bar->fillAmount = c.from + c.rate * static_cast<float>(holds * 0.9);
    EXPECT_EQ(sdl::Painter::signature(*f.engine, &view), before) << c.name << ": changed early";
    // The margin takes the last step slightly past the ends, to about -0.00003 or 1.00003, so the
    // amount is clamped to exactly empty or full.
    bar->fillAmount = std::clamp(c.from + c.rate * static_cast<float>(holds), 0.0f, 1.0f);
    EXPECT_NE(sdl::Painter::signature(*f.engine, &view), before) << c.name << ": still the same";
  }
  // With a rate of 0 nothing will ever move the cut, so the time is infinite. This image belongs
  // to no element, so its rectangle is passed by hand.
  Image still;
  EXPECT_TRUE(std::isinf(sdl::Painter::fillHoldsFor(still, {0, 0, 600, 40}, view, 0)));
}

TEST(Fingerprint, ATextureLoadedOutsideAPicturePresentsNothingNew) {
  WindowFixture f;
  Scene s;
  f.engine->registerScreen("S", [&s](Element& root) { s.build(root); });
  f.driver->open("S");
  // The opening picture is drawn in these frames, so the count read next is a settled starting
  // point.
  f.driver->frames(2);
  int drawn = f.sdl->framesDrawn();
  f.driver->frames(3);
  EXPECT_EQ(f.sdl->framesDrawn(), drawn);  // nothing changed, nothing drawn
  // Asks the painter's texture store for a sprite directly, between frames and without touching
  // the scene.
  f.sdl->painter()->textures().sprite("mode1.svg", 96, 96, 0);
  f.driver->frames(3);
  // The frame looks again, finds every draw as before and presents nothing.
  EXPECT_EQ(f.sdl->framesDrawn(), drawn);
  s.image->color.g = 0.5f;  // a real change is drawn once
  f.driver->frames(3);
  // Three frames ran but the count may rise by only one: this catches a missed change as well as
  // one drawn repeatedly.
  EXPECT_EQ(f.sdl->framesDrawn(), drawn + 1);
}
