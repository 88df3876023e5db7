/*
 * Checks which layer gets presses and keys, how Escape closes layers, and in what order layers are
 * drawn. Stack builds a screen with a large button and a key counter, then lets a function put a
 * dialog, overlay or toast over it, which gets a button and a counter of its own. Comparing the
 * two sets of counters after the same input shows who received it. The last test does without
 * Stack and runs the real finish screen under the leaderboard overlay.
 */
#include <gtest/gtest.h>

#include <functional>

#include "coins/CoinsHelper.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layer.h"
#include "platform/sdk/GameServices.h"
#include "ui/Kit.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using platform::sdk::LocalGameServices;
using testing_support::EngineFixture;

namespace {

// Counts the keys a component on some layer is given.
struct KeyProbe : Component {
  int enter = 0, escape = 0;
  // Keys are polled here, so a count rises only in a frame where the key is let through to this
  // component.
  void update() override {
    if (keyPressed(Key::Enter)) ++enter;
    if (keyPressed(Key::Escape)) ++escape;
  }
};

// A screen with one big button and key readers, and something over it.
struct Stack : EngineFixture {
  int screenClicks = 0, topClicks = 0;
  KeyProbe* screenKeys = nullptr;
  KeyProbe* topKeys = nullptr;
  Element* top = nullptr;

  explicit Stack(const std::function<Element*(Element* canvas)>& over) {
    // The engine keeps this builder after the constructor has returned, so the function is
    // captured by value; a reference to the parameter would dangle if the screen were opened
    // again.
    engine->registerScreen("S", [&, over](Element& root) {
      Element* canvas = root.addChild("Canvas");
      canvas->stretch();
      Element* big = canvas->addChild("Big");
      big->place(0, 0, 1000, 1800);
      big->addComponent<Image>();
      big->addComponent<Button>()->addListener([this] { ++screenClicks; });
      screenKeys = canvas->addComponent<KeyProbe>();
      top = over(canvas);
      Element* ok = top->addChild("ButtonOK");
      ok->place(0, 0, 200, 100);
      ok->addComponent<Image>();
      ok->addComponent<Button>()->addListener([this] { ++topClicks; });
      topKeys = top->addComponent<KeyProbe>();
    });
    driver->open("S");
  }
  // Sends the pointer to a place instead of naming an element, so the engine itself decides who is
  // hit. driver->click would throw for a covered button.
  void press(Vec2 p) {
    engine->pointerMove(p);
    engine->pointerDown(p);
    engine->pointerUp(p);
    driver->frames(1);
  }
};

// Returns the Body, which carries the layer and is what Escape deactivates. The canvas is
// therefore two parents up from it, a step the Escape test relies on to add a second dialog.
Element* dialog(Element* canvas) {
  Element* body = canvas->addChild("DialogTest")->addChild("Body");
  body->stretch();
  body->addComponent<Image>(Color{0, 0, 0, 0.5f});
  body->addComponent<Layer>(LayerKind::Dialog);
  return body;
}

// Lives in the screen's tree but draws and listens as an overlay.
Element* overlay(Element* canvas) {
  Element* o = canvas->addChild("Overlay");
  o->stretch();
  auto* l = o->addComponent<Layer>(LayerKind::Overlay);
  // Going back destroys the element, unlike a dialog, whose body is only made inactive and can
  // still be inspected afterwards.
  l->onBack = [o] { Engine::current().destroy(o); };
  return o;
}

Element* toast(Element* canvas) {
  Element* t = canvas->addChild("Toast");
  t->place(0, 0, 800, 300);
  t->addComponent<Image>();
  t->addComponent<Layer>(LayerKind::Toast);
  return t;
}

}  // namespace

TEST(Layers, PressesAndKeysReachOnlyTheTopmostLayerThatTakesInput) {
  struct Case {
    const char* name;
    std::function<Element*(Element*)> over;
    bool topTakesInput;
  };
  // Both points lie on the screen's 1000 x 1800 button, but only the second is also on the 200 x
  // 100 one in the middle. A dialog or overlay swallows the first press and takes the second,
  // giving 0 and 1; under a toast the screen gets both, giving 2 and 0.
  const Vec2 offButton{540, 300}, onButton{540, 960};
  for (const Case& c : {Case{"dialog", dialog, true}, Case{"overlay", overlay, true}, Case{"toast", toast, false}}) {
    SCOPED_TRACE(c.name);
    Stack s(c.over);
    s.press(offButton);  // on the screen's button, beside the top layer's
    s.press(onButton);   // where both have a button
    s.engine->keyDown(Key::Enter);
    s.driver->frames(1);
    if (c.topTakesInput) {
      EXPECT_EQ(s.screenClicks, 0);
      EXPECT_EQ(s.topClicks, 1);
      EXPECT_EQ(s.screenKeys->enter, 0);
      EXPECT_EQ(s.topKeys->enter, 1);
      EXPECT_THROW(s.driver->click("Canvas/Big"), std::runtime_error);  // a script is told it is covered
    } else {
      EXPECT_EQ(s.screenClicks, 2);
      EXPECT_EQ(s.topClicks, 0);
      EXPECT_EQ(s.screenKeys->enter, 1);
      EXPECT_EQ(s.topKeys->enter, 0);
    }
  }
}

TEST(Layers, EscapeClosesTheTopmostDialogFirstOnePerPress) {
  Stack s(dialog);
  // A second dialog opened later sits over the first.
  Element* second = s.top->parent()->parent()->addChild("DialogSecond")->addChild("Body");
  second->stretch();
  second->addComponent<Layer>(LayerKind::Dialog);
  s.driver->frames(1);
  s.driver->key(Key::Escape);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_TRUE(s.top->activeSelf());
  s.driver->key(Key::Escape);
  EXPECT_FALSE(s.top->activeSelf());
  // The two presses that closed dialogs were used up by closing them: neither the screen's probe
  // nor the one on the closed dialog saw Escape. Only the third press gets through to the screen.
  EXPECT_EQ(s.screenKeys->escape, 0);
  EXPECT_EQ(s.topKeys->escape, 0);
  s.driver->key(Key::Escape);
  EXPECT_EQ(s.screenKeys->escape, 1);
  // Closed, the dialog no longer stands in the way.
  s.press({540, 960});
  EXPECT_EQ(s.screenClicks, 1);
}

TEST(Layers, AModalLayerThatDoesNotCloseOnBackKeepsEscapeForItself) {
  Stack s([](Element* canvas) {
    Element* o = overlay(canvas);
    o->getComponent<Layer>()->closesOnBack = false;  // a consent form must be answered
    return o;
  });
  s.driver->key(Key::Escape);
  // The overlay survives, and its own components see the key while the screen below still does
  // not.
  EXPECT_NE(s.engine->find("Canvas/Overlay"), nullptr);
  EXPECT_EQ(s.topKeys->escape, 1);
  EXPECT_EQ(s.screenKeys->escape, 0);
}

TEST(Layers, ALayerIsDrawnOverLaterScreenElementsAndToastsOverDialogs) {
  Stack s(dialog);
  Element* canvas = s.engine->find("Canvas");
  // Added after the dialog, so plain tree order would draw it on top; the dialog's layer must lift
  // it above this element.
  canvas->addChild("AddedLater");
  Element* t = toast(canvas);
  std::vector<Element*> order;
  s.engine->collectDrawOrder(order);
  auto at = [&](Element* e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
  EXPECT_LT(at(s.engine->find("Canvas/AddedLater")), at(s.top));
  EXPECT_LT(at(s.top), at(t));
}

TEST(Layers, LeaderboardOverFinishScreenTakesEnterAndEscape) {
  EngineFixture f;
  registerScreens(*f.engine);
  f.engine->prefs().setString("IDIOMA", "en");
  f.engine->prefs().setInt("firts_time_coins_1", 1);
  CoinsHelper::saveCoins(100);
  GamePref::saveGameMode(3);
  GamePref::savePoints(800);
  LocalGameServices::instance().authenticate(nullptr);
  f.driver->open("FinishScene");
  f.driver->click("Canvas/ButtonLeaderBoard");
  ASSERT_NE(LocalGameServices::instance().overlay(), nullptr);
  f.driver->key(Key::Enter);  // would play again under the overlay
  EXPECT_EQ(f.engine->currentScreen(), "FinishScene");
  f.driver->key(Key::Escape);  // closes the overlay, not the screen
  f.driver->frames(1);
  EXPECT_EQ(f.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(LocalGameServices::instance().overlay(), nullptr);
  // With the overlay gone, the same key now reaches the finish screen, which goes back to the main
  // one.
  f.driver->key(Key::Escape);
  f.driver->frames(1);
  EXPECT_EQ(f.engine->currentScreen(), "MainScene");
}
