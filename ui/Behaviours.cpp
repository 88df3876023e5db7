#include "ui/Behaviours.h"

#include "language/Idioma.h"
#include "shell/GameModes.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/Util.h"
#include "ui/Appear.h"
#include "ui/DialogFrame.h"
#include "ui/DoubleClick.h"
#include "ui/Gradient.h"
#include "ui/LongPressEventTrigger.h"

using namespace platform;

namespace ui {

void titleGradient(Label* title, Color32 top, Color32 bottom) {
  if (!title) return;
  auto* g = title->element()->addComponent<Gradient>();
  g->StartColor = top;
  g->EndColor = bottom;
}

namespace {
// What a long press on a mode button says; a hold on another mode while it
// shows says that mode instead.
struct ModeHint : Component {
  Ref<Label> shown;
  void tell(const std::string& tag) { Util::retellToast(this, shown, Idioma::getText(tag), 2.5); }
};
}  // namespace

void mainSceneBehaviours(Element* canvas) {
  auto* hint = canvas->addComponent<ModeHint>();
  if (Element* t = canvas->find("Title/Text")) titleGradient(t->getComponent<Label>(), {0xFF, 0xE8, 0x8A, 0xFF}, {0xF2, 0x9A, 0x1F, 0xFF});
  if (Element* logo = canvas->findChild("Logo"))
    logo->addComponent<DoubleClick>()->onDoubleClick.addListener([] { openDialog("DialogAbout"); });
  for (const GameModeInfo& info : GameModes::all()) {
    Element* e = canvas->findChild("ButtonMode" + std::to_string(info.number));
    if (!e) continue;
    // Row by row from below, a little after one another.
    auto* appear = e->addComponent<Appear>();
    appear->distance = {0, -200, 0};
    appear->delay = 0.04f * static_cast<float>(info.number - 1);
    appear->smoothTime = 0.25f;  // snappy: in place within a second
    auto* hold = e->addComponent<LongPressEventTrigger>();
    std::string tag = "descripcion_" + info.titleTag;
    Ref<ModeHint> says(hint);
    hold->onLongPress.addListener([says, tag] {
      // The hold said what the mode is; lifting the finger must not start it.
      Engine::current().input().cancelPress();
      if (ModeHint* h = says.get()) h->tell(tag);
    });
  }
}

}  // namespace ui
