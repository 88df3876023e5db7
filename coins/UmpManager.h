#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/sdk/Ads.h"

// Asks for advertising consent through the first network's consent SDK where
// the law requires it, and passes the answer on to the second network.
class UmpManager : public platform::Component {
 public:
  std::shared_ptr<platform::sdk::ConsentForm> _consentForm;

  void start() override;
  void LoadConsentForm();
  // Consent is asked only after this local instant (10 January 2024, 00:00).
  static bool isPastStartDate();
  // From the start of the question until it is known that no form shows or
  // the form shown was answered: what opens meanwhile would be hidden by it.
  static bool isAsking();
  // Consent applies here: it was asked for, or must be.
  static bool consentApplies();
  // Opens the consent form again (the side menu's "Privacy choices"); the new
  // answer reaches the advertising networks as soon as it is given.
  static void showPrivacyOptions();
};
