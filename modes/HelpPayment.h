#pragma once
#include <functional>
#include <string>

namespace platform {
class Component;
}

// Paying for a help, the same for every help of every mode:
//   1. refused, silently and free, while the screen cannot take a help
//      (`busy`: an answer is being revealed, the questions failed to load);
//   2. refused with the "no_coins" toast when the wallet holds less than the
//      price;
//   3. refused with "nomes_pots_utilizar_un_cop_aquest_comodi" when the help
//      is once per game and was used (pass `usedThisGame`);
//   4. `deliver` does the help and answers "", or answers the tag of the toast
//      that says why it could not (nothing changed then, nothing is charged);
//   5. only a help that was given is paid for.
//
// A mode's help button calls, for example:
//   payForHelp(this, priceAjuda, isRevealing(), [&] {
//     if (answers.openCount() <= 2) return std::string("nomes_pots_utilizar_un_cop_aquest_comodi");
//     answers.removeWrong(correctAnswer, 2);
//     return std::string();
//   });
// How long the toast that says why a help was refused stays.
inline constexpr double kHelpToastSeconds = 1.5;

enum class HelpOutcome { Given, Busy, NoCoins, UsedUp, CannotDeliver };

HelpOutcome payForHelp(platform::Component* host, int price, bool busy, const std::function<std::string()>& deliver,
                       bool* usedThisGame = nullptr);
