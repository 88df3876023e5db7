#include "screens/LanguageParts.h"

#include "language/DialogChangeLanguage.h"
#include "language/FlagChoosser.h"
#include "language/Idioma.h"
#include "modes/SpeakerButton.h"
#include "language/TextToSpeechVorla.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "screens/GameScreen.h"
#include "shell/Platform.h"
#include "shell/Util.h"
#include "ui/Kit.h"
#include "ui/DialogFrame.h"

using namespace platform;

namespace languageparts {

namespace {
// Flag pictures by FlagChoosser's numbers.
const std::vector<std::string> kFlags = {"flag_en.svg", "flag_es.svg", "flag_fr.svg", "flag_pt.svg", "flag_it.svg",
                                         "flag_de.svg", "flag_hu.svg", "flag_ca.svg", "flag_ru.svg", "flag_nl.svg"};

// The list's order must match getIdiomaNum, where number 2 picks flag_fr.svg. The index is not
// checked, so a code whose number lies outside the list must not get here.
std::string flagOf(const std::string& code) { return kFlags[static_cast<size_t>(FlagChoosser::getIdiomaNum(code))]; }

// Shows whether reading aloud is on.
class ReadAloudToggle : public Component {
 public:
  Image* icon = nullptr;
  void toggle() {
    // Saved first, because refresh() reads the setting back to pick the icon, and the reading that
    // follows has to meet the new state.
    TextToSpeechVorla::saveSound(!TextToSpeechVorla::isSound());
    refresh();
    // Turned on: say so in the new voice; turned off: silence at once.
    TextToSpeechVorla::instance()->readTraduccion("lectura_activada");
  }
  void refresh() {
    // The icon is assigned after the component is added, so an earlier refresh finds it null and
    // does nothing.
    if (icon) icon->sprite = TextToSpeechVorla::isSound() ? "speech_on.svg" : "speech_off.svg";
  }
  void onEnable() override { refresh(); }
};
}  // namespace

Element* languageDialog(Element* holder) {
  ui::DialogParts d = ui::dialogFrame(holder, "DialogChangeLanguage", 900, 1420);
  Element* title = d.background->addChild("TextTitle");
  title->anchor(0.5f, 0, 0, 100, 800, 100);
  Label* t = kit::tagLabel(title, "Text", "elige_idioma", 56);
  t->bold = true;
  t->bestFit = true;
  t->minFontSize = 32;
  Element* grid = d.background->addChild("GridLayout");
  grid->stretch(40, 180, 40, 220);
  for (int i = 0; i < Idioma::codeCount; ++i) {
    const std::string& code = Idioma::codes()[i];
    std::string upper = code;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    Button* b = kit::button(grid, "Button" + upper, "", colors::white, nullptr);
    Element* e = b->element();
    e->anchor(i % 2 ? 0.75f : 0.25f, 0, 0, 80 + (i / 2) * 200, 380, 160);
    e->getComponent<Image>()->outlineWidth = 3;
    e->getComponent<Image>()->outlineColor = Color::rgba(0x1B, 0x1F, 0x3B, 0x30);
    Element* flag = e->addChild("Flag");
    flag->anchor(0, 0.5f, 82, 0, 114, 76);
    auto* pic = flag->addComponent<Image>(colors::white, flagOf(code));
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    // Each language by its own name, the same in every interface language.
    Label* name = kit::tagLabel(e, "Text", "idioma_" + code, 40);
    name->bold = true;
    name->bestFit = true;
    name->minFontSize = 24;
    name->element()->stretch(150, 10, 14, 10);
    // At a desk 1 to 9 and 0 choose, as the small number in the corner says.
    Key key = static_cast<Key>(static_cast<int>(Key::Digit0) + (i + 1) % 10);
    Element* cap = e->addChild("Key");
    cap->anchor(0, 0, 22, 21, 30, 30);
    kit::label(cap, "Text", std::to_string((i + 1) % 10), 22, Color::rgba(0x1B, 0x1F, 0x3B, 0x90));
    platform::bindKey(d.body, key, b);
  }
  Element* body = d.body;
  Button* close = ui::dialogButton(d.background, "ButtonClose", "close", [body] { body->setActive(false); });
  close->element()->anchor(0.5f, 1, 0, -110, 420, 120);
  platform::bindKey(d.body, Key::Enter, close);
  auto* chooser = d.body->addComponent<DialogChangeLanguage>();
  // A language whose questions cannot be had now (a page offline that never
  // fetched them) is not taken: the current one stays.
  chooser->mayChoose = [chooser](const std::string& code) {
    if (Platform::isLanguagePlayable(code)) return true;
    Util::showToast(chooser, Idioma::getText("idioma_sin_conexion"), 3.5);
    return false;
  };
  return d.root;
}

Button* flagButton(Element* canvas) {
  Button* b = kit::button(canvas, "Flag", "", colors::white, nullptr);
  Element* e = b->element();
  e->anchor(0, 0, 230, 90, 110, 110);
  // The flag is the button's own picture, framed like the other top-bar buttons.
  auto* face = e->getComponent<Image>();
  face->preserveAspect = true;
  face->sprite = flagOf(Idioma::getIdioma());  // already on the screen's first frame
  // The flag (3:2) has square corners: its rounded frame stands a little
  // outside it, so that no corner sticks out of the frame.
  Element* frame = e->addChild("Frame");
  frame->anchor(0.5f, 0.5f, 0, 0, 110 + 14, 110.0f * 2 / 3 + 14);
  auto* ring = frame->addComponent<Image>(colors::clear);
  ring->cornerRadius = 16;
  ring->outlineWidth = 3;
  ring->outlineColor = Color{1, 1, 1, 0.6f};
  ring->raycastTarget = false;
  auto* chooser = e->addComponent<FlagChoosser>();
  chooser->banderas = kFlags;
  return b;
}

Button* readAloudSwitch(Element* canvas) {
  Button* b = kit::iconButton(canvas, "ButtonReadAloud", "speech_off.svg", kit::palette::panel, nullptr);
  b->element()->anchor(0, 0, 510, 90, 110, 110);
  auto* toggle = b->element()->addComponent<ReadAloudToggle>();
  toggle->icon = b->element()->findChild("Icon")->getComponent<Image>();
  b->addListener([toggle] { toggle->toggle(); });
  // toggle() speaks through TextToSpeechVorla::instance(), so the component is put on the canvas
  // along with the switch.
  canvas->addComponent<TextToSpeechVorla>();
  return b;
}

// Runs inside frame(), before the Frame is complete, so it may use just the card, the question and
// the canvas.
SpeakerButton* speakerButton(const gamescreen::Frame& f) {
  Button* b = kit::iconButton(f.card, "SpeakerButton", "speech_off.svg", kit::palette::button, nullptr);
  b->element()->anchor(1, 0, -64, 0, 96, 96);
  b->element()->getComponent<Image>()->outlineWidth = 3;
  b->element()->getComponent<Image>()->outlineColor = Color{1, 1, 1, 0.5f};
  auto* speaker = b->element()->addComponent<SpeakerButton>();
  speaker->question = f.question;
  // The answer buttons do not exist yet at this point, so the speaker gets the canvas they will be
  // added to.
  speaker->answers = f.canvas;
  speaker->icon = b->element()->findChild("Icon")->getComponent<Image>();
  b->addListener([speaker] { speaker->press(); });
  // F1 to F3 belong to the help buttons, which leaves F4 free on the same canvas.
  platform::bindKey(f.canvas, Key::F4, b);
  f.canvas->addComponent<TextToSpeechVorla>();
  return speaker;
}

}  // namespace languageparts
