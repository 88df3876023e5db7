#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace platform {
class Label;
}

// Binds a label (on its element or the first child label) to one tag.
class TextScript : public platform::Component {
 public:
  TextScript() = default;
  explicit TextScript(std::string tag, bool upper = false) : tagName(std::move(tag)), mayusculas(upper) {}

  std::string tagName;
  bool mayusculas = false;

  void setLenguage();
  void setTagName(const std::string& tagN);
  void onEnable() override;
  void onDisable() override;

  // The label a text component writes to: own element first, then children.
  static platform::Label* findLabel(platform::Element* e);
  static std::string piece(const std::string& tag, bool upper);
};

// Joins the texts of several tags into one label.
class TextScriptNew : public platform::Component {
 public:
  TextScriptNew() = default;
  explicit TextScriptNew(std::vector<std::string> tags, bool upper = false, bool spaces = true)
      : tagsName(std::move(tags)), mayusculas(upper), espacios(spaces) {}

  std::vector<std::string> tagsName;
  bool mayusculas = false;
  bool espacios = true;

  void setLenguage();
  // Not a listener of the language notice: joined texts change when shown again.
  void onEnable() override { setLenguage(); }
};
