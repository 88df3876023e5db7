#pragma once
#include "platform/Element.h"

class ButtonDropdown;

// The parts of the main screen this kit adds: the drop-down menu in the
// top-left corner and the dialogs it opens.
namespace ui {

// "Menu" under the canvas: the toggle "ButtonMenu", the panel
// "VerticalLayout" with the six entries and "MenuShade", which closes it.
ButtonDropdown* sideMenu(platform::Element* canvas);
// "DialogAbout" under the holder of dialogs.
platform::Element* aboutDialog(platform::Element* holder);

}  // namespace ui
