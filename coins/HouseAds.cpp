/*
 * Builds the house creatives afresh on each call: one for each mode in GameModes::all() except the
 * one being played, then a store entry if the configuration gives a page. Titles and texts are
 * read from Idioma during the call, so a list built before a language change keeps the old
 * language.
 */
#include "coins/HouseAds.h"

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "shell/AppParams.h"
#include "shell/GameModes.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"

using namespace platform;
namespace sdk = platform::sdk;

std::vector<sdk::HouseCreative> HouseAds::creatives() {
  std::vector<sdk::HouseCreative> out;
  int playing = GamePref::getGameMode();
  for (const GameModeInfo& info : GameModes::all()) {
    int mode = info.number;
    if (mode == playing) continue;  // the other modes, not the one being played
    // The action holds its own copy of the mode number, since it runs after this loop has ended.
    out.push_back({info.picture, info.color, Idioma::getText(info.titleTag),
                   Idioma::getText("descripcion_" + info.titleTag), Idioma::getText("ad_play"),
                   [mode] { SceneManagerVorla::goToScene(mode); }});
  }
  std::string store = AppParams::config("stores.developerPage");
  if (!store.empty())
    out.push_back({"logo.svg", Color::rgba(0x2E, 0x1A, 0x47), Idioma::getText("house_more_games"),
                   text::replaceAll(Idioma::getText("house_more_games_text"), "#appname",
                                    Engine::current().app().productName()),
                   Idioma::getText("house_visit_store"),
                   [store] { Engine::current().backend().openUrl(store); }});
  // Empty when no other mode exists and no store page is configured.
  return out;
}
