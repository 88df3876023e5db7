#include "shell/SaveNotice.h"

#include "language/Idioma.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "shell/Util.h"

void SaveNotice::ensure() {
  auto& engine = platform::Engine::current();
  if (!engine.findComponents<SaveNotice>(true).empty()) return;
  platform::Element* holder = engine.persistentRoot()->addChild("SaveNotice");
  holder->addComponent<SaveNotice>();
}

double SaveNotice::quietFor() const {
  return platform::Engine::current().prefs().noticeWaiting() ? 0 : kForever;
}

void SaveNotice::update() {
  auto& engine = platform::Engine::current();
  if (!engine.prefs().noticeWaiting()) return;
  // Another toast showing: the notice waits for a later frame.
  if (engine.findWithTag(Util::TOAST_TAG)) return;
  // What fails now comes first; what the last run could not save after it.
  if (engine.prefs().takeTroubleNotice()) Util::showToast(this, Idioma::getText(TAG), SECONDS);
  else if (engine.prefs().takeLastRunNotice()) Util::showToast(this, Idioma::getText(LAST_RUN_TAG), SECONDS);
}
