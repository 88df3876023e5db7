/*
 * Sells a help through a chain of early returns, so coins are taken and the once-per-game flag is
 * set only after the delivery callback has answered with an empty string. The button component
 * polls the same refusal text from its game and fades when that changes.
 */
#include "modes/HelpPayment.h"

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/GameMode.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "shell/Util.h"

HelpOutcome payForHelp(platform::Component* host, int price, const std::string& refusal,
                       const std::function<std::string()>& deliver, bool* usedThisGame) {
  if (!refusal.empty()) {
    Util::showToast(host, Idioma::getText(refusal), kHelpToastSeconds);
    return HelpOutcome::Busy;
  }
  if (!CoinsHelper::haveCoins(price)) {
    Util::showToast(host, Idioma::getText("no_coins"), kHelpToastSeconds);
    return HelpOutcome::NoCoins;
  }
  if (usedThisGame && *usedThisGame) {
    Util::showToast(host, Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"), kHelpToastSeconds);
    return HelpOutcome::UsedUp;
  }
  // A missing callback counts as delivered, since it gives the same empty string as success, and
  // the price is charged.
  std::string cannot = deliver ? deliver() : std::string();
  if (!cannot.empty()) {
    Util::showToast(host, Idioma::getText(cannot), kHelpToastSeconds);
    return HelpOutcome::CannotDeliver;
  }
  CoinsHelper::downCoins(price);
  if (usedThisGame) *usedThisGame = true;
  return HelpOutcome::Given;
}

bool HelpButtonLooks::looksOff() const { return game && !game->helpRefusal().empty(); }

// Gives 0 while the look lags behind the game's state, until update() has brought disabled_ into
// line.
double HelpButtonLooks::quietFor() const { return looksOff() != disabled_ ? 0 : kForever; }

void HelpButtonLooks::update() {
  bool off = looksOff();
  if (off == disabled_) return;
  disabled_ = off;
  // The whole button fades; its Button stays pressable for the reason.
  auto* group = getComponent<platform::CanvasGroup>();
  if (!group) group = element()->addComponent<platform::CanvasGroup>();
  group->alpha = off ? kDisabledAlpha : 1;
}
