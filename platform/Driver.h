#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace platform {

class Label;

// Drives the engine without a window: open screens, run frames on the
// virtual clock, find elements by path, press buttons, type, read labels.
// Used by tests and by the program's --headless and --script modes.
class Driver {
 public:
  explicit Driver(Engine& engine, double frameDelta = 1.0 / 60.0) : engine_(engine), dt_(frameDelta) {}

  void open(const std::string& screen);
  void frames(int n = 1);
  void seconds(double s);

  Element* find(const std::string& path) const { return engine_.find(path); }
  // Throws std::runtime_error naming the path when nothing is there.
  Element& require(const std::string& path) const;
  // Press and release on the element (or its nearest pointer handler), then one frame.
  void click(const std::string& path);
  void click(Element& e);
  void key(Key k);
  // Gives the field at path the focus (when given) and types into it.
  void type(const std::string& text, const std::string& path = "");
  // The text of the label at path, or of the first label under it.
  std::string text(const std::string& path) const;
  static Label* labelOf(const Element& e);
  // Texts of every visible label, in draw order.
  std::vector<std::string> labels() const;

  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
  double dt_;
};

// Key names of scripts and tests: escape, enter, backspace, 0-9.
Key keyFromName(const std::string& name);

}  // namespace platform
