#include <algorithm>

#include "coins/CoinsHelper.h"
#include "coins/UmpManager.h"
#include "language/Idioma.h"
#include "shell/GameModes.h"
#include "platform/Engine.h"
#include "platform/Layer.h"
#include "questions/DataBaseAccess.h"
#include "ui/Kit.h"
#include "screens/LanguageParts.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenParts.h"
#include "screens/AdsParts.h"
#include "shell/App.h"
#include "shell/AppParams.h"
#include "shell/BackButton.h"
#include "services/PlayGames.h"
#include "shell/SceneManagerVorla.h"
#include "shell/TextSize.h"
#include "ui/Behaviours.h"
#include "ui/DialogFrame.h"
#include "ui/ProfileInUse.h"
#include "ui/ButtonDropdown.h"
#include "ui/SideMenu.h"

using namespace platform;

namespace {
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color lighten(Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }

// One button per mode of the table, two in a row, each a picture over its
// name, between the title and the sign-in panel: the rows share that room
// (three rows have the full size), and a last mode alone sits in the middle.
void modeButtons(Element* c, SceneManagerVorla* router) {
  constexpr float kTop = 580, kRoom = 945, kGap = 35, kFullPitch = 315;
  const std::vector<GameModeInfo>& all = GameModes::all();
  const int rows = static_cast<int>((all.size() + 1) / 2);
  const float pitch = rows > 0 ? std::min(kFullPitch, kRoom / static_cast<float>(rows)) : kFullPitch;
  const float h = pitch - kGap, s = h / (kFullPitch - kGap);
  std::vector<Button*> buttons;
  for (size_t i = 0; i < all.size(); ++i) {
    const GameModeInfo& info = all[i];
    int mode = info.number;
    const int col = static_cast<int>(i % 2), row = static_cast<int>(i / 2);
    const bool alone = col == 0 && i + 1 == all.size();
    Color tone = info.color;
    Button* b = kit::button(c, "ButtonMode" + std::to_string(mode), "", colors::white,
                            [router, mode] { router->openScene(mode); });
    buttons.push_back(b);
    Element* e = b->element();
    e->anchor(0.5f, 0, alone ? 0 : col == 0 ? -240 : 240, kTop + h / 2 + static_cast<float>(row) * pitch, 450, h);
    auto* face = e->getComponent<Image>();
    face->cornerRadius = 36 * s;
    face->vertexColors = std::array<Color, 4>{lighten(tone, 0.12f), lighten(tone, 0.12f), shade(tone, 0.82f),
                                              shade(tone, 0.82f)};
    face->outlineWidth = 4;
    face->outlineColor = Color{1, 1, 1, 0.22f};
    Element* disc = e->addChild("IconBack");
    disc->anchor(0.5f, 0, 0, 100 * s, 150 * s, 150 * s);
    auto* discImage = disc->addComponent<Image>(Color{1, 1, 1, 0.18f});
    discImage->cornerRadius = 75 * s;
    discImage->raycastTarget = false;
    Element* pic = e->addChild("Icon");
    pic->anchor(0.5f, 0, 0, 100 * s, 104 * s, 104 * s);
    auto* picImage = pic->addComponent<Image>(colors::white, info.picture);
    picImage->raycastTarget = false;
    picImage->preserveAspect = true;
    Label* name = kit::tagLabel(e, "Text", info.titleTag, 44 * std::min(1.0f, s + 0.15f), kit::palette::text);
    name->bold = true;
    name->bestFit = true;
    name->minFontSize = 24;
    name->shadow = true;
    name->element()->anchor(0.5f, 1, 0, -48 * s, 410, 80 * s);
  }
  // At a desk, the number keys choose a mode (1 to 9).
  platform::bindNumberKeys(c, buttons);
}
}  // namespace

// The game-services panel: a sign-in button while signed out, the
// leaderboard and achievement buttons once signed in.
static void signInPanel(Element* c) {
  Element* place = c->addChild("SignInPanel");
  place->anchor(0.5f, 1, 0, -320, 900, 140);
  Button* signIn = kit::button(place, "ButtonSignIn", "iniciar_sesion", kit::palette::panel,
                               [] { PlayGames::InicioSesionGooglePlayStatic(); }, 44);
  signIn->element()->anchor(0.5f, 0.5f, 0, 0, 560, 120);
  Element* panel = place->addChild("PanelSignedIn");
  panel->stretch();
  Button* board = kit::button(panel, "ButtonLeaderBoard", "clasificacion", kit::palette::panel,
                              [] { PlayGames::showLeaderBoardStatic(); }, 40);
  board->element()->anchor(0.5f, 0.5f, -225, 0, 430, 120);
  Button* achievements = kit::button(panel, "ButtonArchievements", "logros", kit::palette::panel,
                                     [] { PlayGames::showArchivementsStatic(); }, 40);
  achievements->element()->anchor(0.5f, 0.5f, 225, 0, 430, 120);
  auto* games = c->addComponent<PlayGames>();
  games->panelIsSignIn = panel;
  games->buttonSignIn = signIn->element();
}

void buildMainScene(Element& root) {
  Element* c = kit::canvas(root);
  auto* app = c->addComponent<App>();
  app->isAdsFree = App::adsFreeBuild();
  app->isDebugVorla = AppParams::config("debugLog") == "true";
  c->addComponent<LeftoverCleaner>();
  c->addComponent<WelcomeCoins>();
  c->addComponent<Idioma>();
  auto* router = c->addComponent<SceneManagerVorla>();
  auto* back = c->addComponent<BackButton>();
  back->isQuitOnBack = true;

  // Top bar: the menu and the flag come first (their places are kept), then
  // the sound switch; the coin counter sits on the right.
  ButtonDropdown* menu = ui::sideMenu(c);
  menu->privacyApplies = [] { return UmpManager::consentApplies(); };
  menu->privacyChoices = [] { UmpManager::showPrivacyOptions(); };
  languageparts::flagButton(c);
  kit::soundButton(c)->element()->anchor(0, 0, 370, 90, 110, 110);
  languageparts::readAloudSwitch(c);
  Button* textSize = kit::button(c, "ButtonTextSize", "", kit::palette::panel, nullptr, 48);
  textSize->element()->anchor(0, 0, 650, 90, 110, 110);
  textSize->element()->getComponent<Image>()->cornerRadius = 55;
  kit::label(textSize->element(), "Text", "Aa", 48, kit::palette::text)->bold = true;
  auto* sizes = textSize->element()->addComponent<TextSizeButton>();
  textSize->addListener([sizes] { sizes->next(); });

  Element* coinIcon = coinCounter(c);

  // The game's mark and title.
  Element* logo = c->addChild("Logo");
  logo->anchor(0.5f, 0, 0, 275, 220, 220);
  auto* logoImage = logo->addComponent<Image>(colors::white, "logo.svg");
  logoImage->raycastTarget = false;
  logoImage->preserveAspect = true;
  Element* title = c->addChild("Title");
  title->anchor(0.5f, 0, 0, 460, 960, 130);
  Label* t = kit::label(title, "Text", Engine::current().app().productName(), 100, kit::palette::accent);
  t->bold = true;
  t->shadow = true;
  t->bestFit = true;
  t->minFontSize = 60;
  toastPlace(c, 460, 130);  // over the title: the mode buttons stay free

  modeButtons(c, router);
  ui::mainSceneBehaviours(c);

  // Places kept for the sign-in panel, the banner and the dialogs (the rate
  // and notification dialogs open over everything else).
  signInPanel(c);
  Element* dialogs = ui::dialogHolder(c);
  messageDialogs(dialogs);
  ui::aboutDialog(dialogs);
  languageparts::languageDialog(dialogs);
  ui::profileInUseDialog(dialogs);  // last: over any other dialog
  ads::mainScene(c, coinIcon);
}

void buildCanvasToast(Element& root) {
  root.setTag("Toast");
  root.addComponent<Layer>(LayerKind::Toast);  // over everything, never in the way
  Element* toast = kit::panel(&root, "Toast", Color::rgba(0x10, 0x12, 0x24), 60);  // opaque: what it covers must not show through
  toast->setTag("Toast");
  toast->anchor(0.5f, 0, 0, 205, 780, 110);  // under the top bar; a screen's ToastPlace moves it
  auto* face = toast->getComponent<Image>();
  face->outlineWidth = 3;
  face->outlineColor = kit::palette::accent.withAlpha(0.7f);
  Label* l = kit::label(toast, "TextToast", "", 46, kit::palette::text);
  l->element()->stretch(40, 10, 40, 10);
  l->bestFit = true;
  l->minFontSize = 24;
}
