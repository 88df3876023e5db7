/*
 * Fills labels with translated texts. On enable a component looks up its tag or tags in Idioma and
 * writes the result to a label on its own element or below it. TextScript also registers for
 * language changes until it is disabled, and does nothing without a tag or a label.
 */
#include "language/TextScript.h"

#include "language/Idioma.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"

platform::Label* TextScript::findLabel(platform::Element* e) {
  if (!e) return nullptr;
  if (auto* l = e->getComponent<platform::Label>()) return l;
  for (auto& child : e->children())
    if (auto* l = child->getComponentInChildren<platform::Label>(true)) return l;
  return nullptr;
}

std::string TextScript::piece(const std::string& tag, bool upper) {
  if (tag.empty()) return "";
  return upper ? Idioma::getTextUp(tag) : Idioma::getText(tag);
}

void TextScript::setLenguage() {
  if (tagName.empty()) return;
  platform::Label* label = findLabel(element());
  if (!label) return;
  label->setText(piece(tagName, mayusculas));
}

void TextScript::setTagName(const std::string& tagN) {
  tagName = tagN;
  setLenguage();
}

void TextScriptNew::setLenguage() {
  if (tagsName.empty()) {
    platform::Log::warning("idioma tagName == \"\" " + element()->name());
    return;
  }
  platform::Label* label = TextScript::findLabel(element());
  if (!label) return;
  std::string out;
  for (size_t i = 0; i < tagsName.size(); ++i) {
    std::string p = TextScript::piece(tagsName[i], mayusculas);
    // Later pieces are lowered so the result reads as one phrase: "New" and "Game" give "New
    // game".
    if (i > 0 && !mayusculas) p = platform::text::toLower(p);
    out += p;
    if (espacios) out += " ";
  }
  // Trimming removes the space added after the last piece.
  label->setText(platform::text::trim(out));
}

void TextScript::onEnable() {
  setLenguage();
  Idioma::listen(this, [this] { setLenguage(); });
}

// The listener captures this, so it must not outlast the enabled state.
void TextScript::onDisable() { Idioma::unlisten(this); }
