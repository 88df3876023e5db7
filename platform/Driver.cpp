/*
 * Drives the engine from a script: opens screens, clicks, types, and reads the labels shown.
 * Elements are looked up by path through require(), which throws when there is none, so a wrong
 * path stops the script at once. Each input action ends with one frame, so its effects are
 * processed before the next call.
 */
#include "platform/Driver.h"

#include <stdexcept>

#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "platform/Text.h"

namespace platform {

void Driver::open(const std::string& screen) {
  engine_.openScreen(screen);
  frames(1);
}

void Driver::frames(int n) {
  // Stops early once the game has asked to quit, so fewer than n frames may run.
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(dt_);
}

void Driver::seconds(double s) { engine_.runFor(s, dt_); }

Element& Driver::require(const std::string& path) const {
  Element* e = engine_.find(path);
  if (!e) throw std::runtime_error("no element at path \"" + path + "\" on screen \"" + engine_.currentScreen() + "\"");
  return *e;
}

void Driver::click(const std::string& path) { click(require(path)); }

void Driver::click(Element& e) {
  if (!e.activeInHierarchy()) throw std::runtime_error("element \"" + e.path() + "\" is not active");
  // A real pointer could not reach an element under another layer, so the click is refused and the
  // error names the covering element.
  if (Layer* cover = engine_.input().coveringLayer(&e))
    throw std::runtime_error("element \"" + e.path() + "\" is covered by \"" + cover->element()->path() + "\"");
  // Press and release happen with no frame between them; the frame afterwards lets the game react.
  engine_.pressElement(&e);
  engine_.releaseElement(&e);
  frames(1);
}

void Driver::key(Key k) {
  engine_.keyDown(k);
  frames(1);
}

void Driver::type(const std::string& text, const std::string& path) {
  // An empty path leaves the focus as it is and just sends the text.
  if (!path.empty()) {
    Element& e = require(path);
    InputField* f = e.getComponent<InputField>();
    // The path may name a container, so a field on the element itself is preferred and its
    // children are searched next.
    if (!f) f = e.getComponentInChildren<InputField>();
    if (!f) throw std::runtime_error("no text field at path \"" + path + "\"");
    f->focus();
  }
  engine_.textInput(text);
  frames(1);
}

// The element's own label wins over one in its children; null when neither exists.
Label* Driver::labelOf(const Element& e) {
  if (auto* l = e.getComponent<Label>()) return l;
  return e.getComponentInChildren<Label>(true);
}

std::string Driver::text(const std::string& path) const {
  Element& e = require(path);
  Label* l = labelOf(e);
  if (!l) throw std::runtime_error("no label at path \"" + path + "\"");
  return l->text;
}

std::vector<std::string> Driver::labels() const {
  std::vector<Element*> order;
  // The texts come out in draw order, not in tree or reading order.
  engine_.collectDrawOrder(order);
  std::vector<std::string> out;
  Vec2 screen = engine_.referenceSize();
  for (Element* e : order) {
    auto* l = e->getComponent<Label>();
    if (!l || !l->isActiveAndEnabled() || text::trim(l->text).empty()) continue;
    // A panel slid out of the screen (a closed menu) shows nothing.
    RectF r = e->worldRect();
    // Touching an edge counts as outside: a panel 300 wide at x = -300 has its right edge at 0 and
    // is skipped.
    if (r.x >= screen.x || r.y >= screen.y || r.x + r.w <= 0 || r.y + r.h <= 0) continue;
    out.push_back(l->text);
  }
  return out;
}

// Case is ignored, and an unknown name gives Key::None instead of an error.
Key keyFromName(const std::string& raw) {
  std::string n = text::toLower(raw);
  if (n == "escape" || n == "esc" || n == "back") return Key::Escape;
  if (n == "enter" || n == "return") return Key::Enter;
  if (n == "backspace") return Key::Backspace;
  if (n == "delete" || n == "del") return Key::Delete;
  if (n == "tab") return Key::Tab;
  if (n == "left") return Key::Left;
  if (n == "right") return Key::Right;
  if (n == "up") return Key::Up;
  if (n == "down") return Key::Down;
  if (n == "space") return Key::Space;
  if (n == "f1") return Key::F1;
  if (n == "f2") return Key::F2;
  if (n == "f3") return Key::F3;
  if (n == "f4") return Key::F4;
  // "7" becomes Digit0 + 7, which relies on the digit keys being consecutive in Key.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[0] - '0'));
  return Key::None;
}

}  // namespace platform
