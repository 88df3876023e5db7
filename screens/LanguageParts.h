#pragma once

namespace platform {
class Button;
class Element;
}  // namespace platform
namespace gamescreen {
struct Frame;
}
class SpeakerButton;

// The language chooser and the reading-aloud controls, as screens place them.
namespace languageparts {

// "DialogChangeLanguage" under the holder of dialogs: ten flags with their
// language's name in a grid of two columns, a title and a close button.
platform::Element* languageDialog(platform::Element* holder);
// "Flag": the current language's flag; a press opens the chooser.
platform::Button* flagButton(platform::Element* canvas);
// "ButtonReadAloud": reading aloud on and off, kept across runs.
platform::Button* readAloudSwitch(platform::Element* canvas);
// "SpeakerButton" on the question card's corner, with F4 at a desk.
SpeakerButton* speakerButton(const gamescreen::Frame& f);

}  // namespace languageparts
