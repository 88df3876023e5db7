// The consent SDK's stand-in: the consent state, kept in the preference
// store as a real SDK keeps it, and its form.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layer.h"
#include "platform/sdk/HouseAds.h"

namespace platform::sdk {

using namespace house;

namespace {

// Holds the numbers of DesktopAds::Answer: 0 for none, 1 for consent, 2 for refusal. They outlive
// a run, so renumbering would change the meaning of answers already stored.
const char* kConsentKey = "DesktopAds.consent";

class DesktopConsentForm : public ConsentForm {
 public:
  explicit DesktopConsentForm(std::shared_ptr<DesktopAds::Shared> s) : s_(std::move(s)) {}
  void show(std::function<void(const AdError*)> dismissed) override;

 private:
  std::shared_ptr<DesktopAds::Shared> s_;
};

}  // namespace

// A stored number other than 1 or 2 counts as no answer, so a stray 3 leads to the question being
// asked again.
DesktopAds::Answer DesktopAds::consentAnswer() const {
  int v = Engine::current().prefs().getInt(kConsentKey, 0);
  return v == 1 ? Answer::Consented : v == 2 ? Answer::Refused : Answer::None;
}

// Leaves consentUpdated_ alone: where consent is required and an update has succeeded, the status
// goes straight from Obtained back to Required.
void DesktopAds::forgetConsent() { Engine::current().prefs().setInt(kConsentKey, 0); }

// The outcome is fixed when the call is made, so changing the setting during the wait affects the
// next request. A failed update does not undo an earlier successful one.
void DesktopAds::requestConsentInfoUpdate(bool, std::function<void(const AdError*)> done) {
  ++consentUpdates;
  bool fails = settings.consentUpdateFails;
  shared_->later(settings.loadSeconds, [this, fails, done] {
    // Set before done runs, so that the callback can already ask for the status and for the form's
    // availability.
    if (!fails) consentUpdated_ = true;
    AdError e{"2", "Consent information could not be updated."};
    if (done) done(fails ? &e : nullptr);
  });
}

// False until an update has succeeded, whatever the settings say; after that the settings are read
// afresh at each call.
bool DesktopAds::isConsentFormAvailable() const {
  return consentUpdated_ && settings.consentRequired && settings.consentFormAvailable;
}

// done gets either a form or an error, with null for the other. The error is a local of the
// delayed call, so its pointer must not be kept after done returns.
void DesktopAds::loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const AdError*)> done) {
  bool fails = settings.consentFormFails;
  auto s = shared_;
  shared_->later(settings.loadSeconds, [s, fails, done] {
    if (!done) return;
    if (fails) {
      AdError e{"1", "The consent form could not be loaded."};
      done(nullptr, &e);
    } else {
      done(std::make_shared<DesktopConsentForm>(s), nullptr);
    }
  });
}

// The update is tested first, so an answer stored by an earlier run still gives Unknown until this
// run has updated. Obtained means that the user answered, even with a refusal; hasConsent() tells
// which.
ConsentStatus DesktopAds::consentStatus() const {
  if (!consentUpdated_) return ConsentStatus::Unknown;
  if (!settings.consentRequired) return ConsentStatus::NotRequired;
  return consentAnswer() == Answer::None ? ConsentStatus::Required : ConsentStatus::Obtained;
}

// Reads the stored answer alone, so consent given in an earlier run counts before any update.
bool DesktopAds::hasConsent() const { return consentAnswer() == Answer::Consented; }

// The consent form: what it is for and two equal answers.
struct ConsentSurface : Component {
  std::function<void(bool yes)> answered;
  // The first answer wins: a second press or Escape after it neither overwrites the stored choice
  // nor reports twice.
  bool done = false;
  void answer(bool yes) {
    if (done) return;
    done = true;
    // Stored before the form goes and the callback runs, so whoever is told finds the new answer
    // in hasConsent().
    Engine::current().prefs().setInt(kConsentKey, yes ? 1 : 2);
    Engine::current().destroy(element());
    if (answered) answered(yes);
  }
};

void DesktopConsentForm::show(std::function<void(const AdError*)> dismissed) {
  auto s = s_;
  if (!s->live()) return;
  ++s->owner->consentFormsShown;
  s->later(0, [s, dismissed] {
    Element* root = s->host(Kind::Consent, "ConsentForm");
    root->stretch();
    // The veil takes presses itself, so those beside the card do not reach the game beneath.
    fill(root, Color{0, 0, 0, 0.65f})->raycastTarget = true;
    auto* surface = root->addComponent<ConsentSurface>();
    // Escape is an answer too: no consent.
    Ref<ConsentSurface> answerer(surface);
    // The handlers keep a Ref and look it up at each press, because answering destroys the element
    // that the surface sits on.
    root->addComponent<Layer>(LayerKind::Overlay)->onBack = [answerer] {
      if (ConsentSurface* c = answerer.get()) c->answer(false);
    };
    // The answer is dropped here because answer() has already stored it; dismissed gets a null
    // error for yes and no alike. Going through later() keeps the game's callback out of the press
    // handler that is taking the form down.
    surface->answered = [s, dismissed](bool) {
      s->later(0, [dismissed] {
        if (dismissed) dismissed(nullptr);
      });
    };
    Element* card = root->addChild("Card");
    card->place(0, 0, 920, 1080);
    fill(card, Color::rgba(0xF7, 0xF7, 0xFB), 40);
    Element* logo = card->addChild("Logo");
    logo->anchor(0.5f, 0, 0, 130, 150, 150);
    auto* li = logo->addComponent<Image>(colors::white, "logo.svg");
    li->preserveAspect = true;
    li->raycastTarget = false;
    Element* title = card->addChild("Title");
    title->anchor(0.5f, 0, 0, 290, 820, 100);
    Label* t = text(title, "Text", s->tx("consent_title"), 62, Color::rgba(0x1B, 0x1F, 0x3B));
    t->bold = true;
    Element* body = card->addChild("Body");
    body->anchor(0.5f, 0, 0, 520, 800, 320);
    text(body, "Text", s->tx("consent_text"), 42, Color::rgba(0x3D, 0x44, 0x6A));
    Ref<ConsentSurface> self(surface);
    Button* yes = pill(card, "ButtonConsent", s->tx("consent_yes"), Color::rgba(0x3D, 0x7B, 0xF2), colors::white, 46);
    // Both buttons are 760 by 130 and their offsets, -250 and -100, are 150 apart, which leaves a
    // gap of 20. Keep the sizes the same so that neither answer stands out by its size.
    yes->element()->anchor(0.5f, 1, 0, -250, 760, 130);
    yes->addListener([self] {
      if (auto* c = self.get()) c->answer(true);
    });
    Button* no = pill(card, "ButtonDoNotConsent", s->tx("consent_no"), Color::rgba(0xE3, 0xE6, 0xF2),
                      Color::rgba(0x1B, 0x1F, 0x3B), 46);
    no->element()->anchor(0.5f, 1, 0, -100, 760, 130);
    no->addListener([self] {
      if (auto* c = self.get()) c->answer(false);
    });
  });
}

}  // namespace platform::sdk
