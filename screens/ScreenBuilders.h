#pragma once
#include <string>

namespace platform {
class Element;
}

void buildMainScene(platform::Element& root);
void buildCanvasToast(platform::Element& root);
void buildFinishScene(platform::Element& root);
void buildGameSceneDiez(platform::Element& root);
void buildGameSceneCalculadora(platform::Element& root);
void buildGameSceneSabio(platform::Element& root);
void buildGameSceneDuelo(platform::Element& root);
void buildGameSceneLlamada(platform::Element& root);
void buildGameSceneReto(platform::Element& root);
void buildSelectTemaScene(platform::Element& root);
void buildFlyingCoin(platform::Element& root);

// The announcement and rate dialogs, placed over the main screen.
void messageDialogs(platform::Element* place);

// Translation tags of the six mode names, by mode number 1..6.
std::string modeNameTag(int mode);
