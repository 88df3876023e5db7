#pragma once
#include "platform/MeshEffect.h"

namespace platform {
class Element;
class Label;
}  // namespace platform

// Where the small behaviours live on the screens.
namespace ui {

// A title lit from above: light at the top, deeper at the bottom.
void titleGradient(platform::Label* title, platform::Color32 top, platform::Color32 bottom);
// The main screen: the title's gradient, the mode buttons sliding in (a long
// press on one tells what the mode is), a double tap on the logo for the
// about dialog.
void mainSceneBehaviours(platform::Element* canvas);

}  // namespace ui
