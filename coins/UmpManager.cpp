/*
 * Runs the consent question as a chain of callbacks: start() refreshes the consent information,
 * then LoadConsentForm() loads a form and shows it while the status is Required. A form closed
 * without error leads back to LoadConsentForm(), which reads the new status and passes an obtained
 * answer on. The asking() flag goes up before the first request, and showPrivacyOptions() shares
 * it, so the menu cannot open a second form over the first.
 */
#include "coins/UmpManager.h"

#include "platform/Engine.h"
#include "platform/WallClock.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"

namespace sdk = platform::sdk;
using platform::WallClock;

namespace {
struct Asking {
  bool now = false;
};
// Kept in the engine's state rather than in the component, so the static methods can read it
// without a manager.
bool& asking() { return platform::Engine::current().state().get<Asking>().now; }
}  // namespace

bool UmpManager::isAsking() { return asking(); }

namespace {
// The second network hears the answer itself; the first network's consent
// SDK is the one that keeps it.
void tellSecondNetwork() {
  // Reads hasConsent() at the moment of the call, so it belongs after the form has been answered.
  sdk::secondAdNetwork().setMetaData("gdpr", "consent", sdk::consentSdk().hasConsent() ? "true" : "false");
}
}  // namespace

bool UmpManager::consentApplies() {
  if (!Admob::isAdmob()) return false;
  auto status = sdk::consentSdk().consentStatus();
  return status == sdk::ConsentStatus::Required || status == sdk::ConsentStatus::Obtained;
}

void UmpManager::showPrivacyOptions() {
  if (!consentApplies() || asking()) return;
  asking() = true;
  // The callbacks capture no component, so the form can be shown and answered even when no manager
  // is alive.
  sdk::consentSdk().loadConsentForm([](std::shared_ptr<sdk::ConsentForm> form, const sdk::AdError* error) {
    if (error || !form) {
      if (error) platform::Log::error("Privacy choices not loaded: " + error->toString());
      asking() = false;
      return;
    }
    form->show([](const sdk::AdError* dismissError) {
      asking() = false;
      if (dismissError) {
        platform::Log::error("Privacy choices not shown: " + dismissError->toString());
        return;
      }
      tellSecondNetwork();
    });
  });
}

bool UmpManager::isPastStartDate() {
  return platform::WallClock::now() > WallClock::fromLocal(2024, 1, 10);
}

void UmpManager::start() {
  if (!isPastStartDate()) return;
  // An ads-free game shows no advertising, so it has nothing to ask.
  if (!Admob::isAdmob()) return;
  // The answer may arrive after this component is gone, so the callback goes through the reference
  // and checks it for null.
  platform::Ref<UmpManager> self(this);
  // Raised before the request: if the callback ran at once, raising the flag afterwards would
  // leave it up with nothing to lower it.
  asking() = true;
  sdk::consentSdk().requestConsentInfoUpdate(false, [self](const sdk::AdError* error) {
    // Asked again at the next start.
    if (error) {
      platform::Log::error("Consent information not updated: " + error->toString());
      asking() = false;
      return;
    }
    UmpManager* m = self.get();
    if (m && sdk::consentSdk().isConsentFormAvailable()) m->LoadConsentForm();
    else asking() = false;
  });
}

void UmpManager::LoadConsentForm() {
  platform::Ref<UmpManager> self(this);
  sdk::consentSdk().loadConsentForm([self](std::shared_ptr<sdk::ConsentForm> form, const sdk::AdError* error) {
    if (error) {
      platform::Log::error("Consent form not loaded: " + error->toString());
      asking() = false;
      return;
    }
    UmpManager* m = self.get();
    if (!m || !form) {
      asking() = false;
      return;
    }
    m->_consentForm = form;
    auto& consent = sdk::consentSdk();
    if (consent.consentStatus() == sdk::ConsentStatus::Required) {
      form->show([self](const sdk::AdError* dismissError) {
        if (dismissError) {
          platform::Log::error("Consent form not shown: " + dismissError->toString());
          asking() = false;
          return;
        }
        // The flag stays up here: the reload either shows the form again, if the status is still
        // Required, or ends the question.
        if (UmpManager* again = self.get()) again->LoadConsentForm();
      });
    }
    else asking() = false;
    // Also reached without showing a form when the status was Obtained from the outset, so the
    // second network is told again at such a start.
    if (consent.consentStatus() == sdk::ConsentStatus::Obtained) {
      // An obtained status only says the user answered; the second network
      // hears what the answer was.
      tellSecondNetwork();
    }
  });
}
