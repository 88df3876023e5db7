/*
 * Offers two themes for the stored level and keeps the pressed one in the engine's state, where
 * the ten-question mode reads it when drawing a question. start() loads the pair and offer() fills
 * each button.
 */
#include "modes/CanvasSelectTema.h"

#include "language/Idioma.h"
#include "language/TextScript.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"

namespace {
struct ChosenTheme {
  std::optional<std::string> tema;
};
}  // namespace

std::optional<std::string>& CanvasSelectTema::tema() {
  return platform::Engine::current().state().get<ChosenTheme>().tema;
}

void CanvasSelectTema::offer(platform::Button* b, const std::string& theme) {
  if (!b) return;
  if (theme.empty()) {
    b->element()->setActive(false);
    return;
  }
  if (platform::Label* l = TextScript::findLabel(b->element())) l->setText(StringUtil::firtsCapital(theme));
  // The theme is captured by copy, because the listener runs long after offer() has returned. It
  // is stored before the scene changes, so the next screen finds it.
  b->addListener([theme] {
    tema() = theme;  // as stored, not capitalised: the queries compare it
    SceneManagerVorla::goToGameSceneDiez();
  });
}

void CanvasSelectTema::start() {
  // Forgets the theme of an earlier choice, even if loading fails below.
  tema().reset();
  std::string both;
  try {
    both = DataBaseAccess::GetTemes(GamePref::getNivell());
  } catch (const std::exception& e) {
    platform::Log::error(std::string("Themes could not be loaded: ") + e.what());
    if (b1) b1->element()->setActive(false);
    if (b2) b2->element()->setActive(false);
    if (textError) {
      textError->element()->setActive(true);
      textError->setText(Idioma::getText("error_preguntas"));
    }
    return;
  }
  auto parts = platform::text::split(both, ';');
  tema1_ = parts.size() > 0 ? parts[0] : "";
  // With a single theme this is empty, and offer() hides the second button.
  tema2_ = parts.size() > 1 ? parts[1] : "";
  offer(b1, tema1_);
  offer(b2, tema2_);
}
