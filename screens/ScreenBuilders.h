#pragma once
#include <string>

namespace platform {
class Element;
}

void buildMainScene(platform::Element& root);
void buildCanvasToast(platform::Element& root);
void buildFinishScene(platform::Element& root);
void buildSelectTemaScene(platform::Element& root);
void buildFlyingCoin(platform::Element& root);

// The announcement and rate dialogs, placed over the main screen.
void messageDialogs(platform::Element* place);

