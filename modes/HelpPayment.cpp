#include "modes/HelpPayment.h"

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "shell/Util.h"

HelpOutcome payForHelp(platform::Component* host, int price, bool busy, const std::function<std::string()>& deliver,
                       bool* usedThisGame) {
  if (busy) return HelpOutcome::Busy;
  if (!CoinsHelper::haveCoins(price)) {
    Util::showToast(host, Idioma::getText("no_coins"), kHelpToastSeconds);
    return HelpOutcome::NoCoins;
  }
  if (usedThisGame && *usedThisGame) {
    Util::showToast(host, Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"), kHelpToastSeconds);
    return HelpOutcome::UsedUp;
  }
  std::string refusal = deliver ? deliver() : std::string();
  if (!refusal.empty()) {
    Util::showToast(host, Idioma::getText(refusal), kHelpToastSeconds);
    return HelpOutcome::CannotDeliver;
  }
  CoinsHelper::downCoins(price);
  if (usedThisGame) *usedThisGame = true;
  return HelpOutcome::Given;
}
