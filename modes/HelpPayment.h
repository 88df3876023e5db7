#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

class GameMode;

// Paying for a help, the same for every help of every mode:
//   1. refused, with a toast of the tag `refusal`, while the screen cannot
//      take a help (an answer is being revealed, the time is up, the
//      questions failed to load): the mode's helpRefusal();
//   2. refused with the "no_coins" toast when the wallet holds less than the
//      price;
//   3. refused with "nomes_pots_utilizar_un_cop_aquest_comodi" when the help
//      is once per game and was used (pass `usedThisGame`);
//   4. `deliver` does the help and answers "", or answers the tag of the toast
//      that says why it could not (nothing changed then, nothing is charged);
//   5. only a help that was given is paid for.
//
// A mode's help button calls, for example:
//   payForHelp(this, priceAjuda, helpRefusal(), [&] {
//     if (answers.openCount() <= 2) return std::string("nomes_pots_utilizar_un_cop_aquest_comodi");
//     answers.removeWrong(correctAnswer, 2);
//     return std::string();
//   });
// How long the toast that says why a help was refused stays.
inline constexpr double kHelpToastSeconds = 1.5;

enum class HelpOutcome { Given, Busy, NoCoins, UsedUp, CannotDeliver };

HelpOutcome payForHelp(platform::Component* host, int price, const std::string& refusal,
                       const std::function<std::string()>& deliver, bool* usedThisGame = nullptr);

// On a help button: the button looks disabled while its mode sells no help,
// and keeps taking presses, so that one says why.
class HelpButtonLooks : public platform::Component {
 public:
  static constexpr float kDisabledAlpha = 0.45f;
  GameMode* game = nullptr;
  bool looksDisabled() const { return disabled_; }
  void update() override;
  double quietFor() const override;

 private:
  bool looksOff() const;
  bool disabled_ = false;
};
