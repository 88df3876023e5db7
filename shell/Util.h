#pragma once
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class Component;
class Label;
}

// Shared services of the game screens, in two groups: toasts, delayed
// actions and the display's sleep (Util.cpp), and the links to the world
// outside the game, sharing, mail and store pages (UtilShare.cpp).
class Util {
 public:
  static inline const std::string TOAST_TAG = "Toast";
  static inline const std::string TOAST_TEMPLATE = "CanvasToast";
  // An empty element a screen puts where its toasts may sit without hiding
  // a button; without one the toast keeps the template's place.
  static inline const std::string TOAST_PLACE = "ToastPlace";

  // Shows text for `seconds` unless a toast is already showing (then dropped).
  static void showToast(platform::Component* owner, const std::string& text, double seconds);
  // Presses in a row each say their own: while the toast `shown` (owner's
  // last one) is up, its text becomes `text` and its time starts again;
  // otherwise as showToast, and `shown` holds the new toast's label. The
  // owner's routines are stopped on a retelling.
  static void retellToast(platform::Component* owner, platform::Ref<platform::Label>& shown, const std::string& text,
                          double seconds);
  // Runs callback once, dTime seconds of game time later, as a routine of owner.
  // The routine that removes every toast after `seconds`.
  static platform::Routine hideToasts(double seconds);
  static void delayAction(platform::Component* owner, double dTime, std::function<void()> callback);
  static void screenOn();
  static void screenOff();

  // Sharing, mail and store links.
  // Where no mail program takes the mail, its text goes to the clipboard and
  // a toast (hidden by host's routine) says so.
  static void SendEmail(platform::Component* host = nullptr);
  static void SendEmail(const std::string& txtAdd, platform::Component* host = nullptr);
  // A mail to the support address about one question: its text, right answer
  // and the language it was asked in, with the player's own words to follow.
  static void ReportQuestion(const std::string& question, const std::string& answer,
                             platform::Component* host = nullptr);
  static std::string MyEscapeURL(const std::string& url);
  static void goToRateApp();
  static void goToRateThisApp();
  static void goToRateApp(const std::string& pakage);
  static void goToMyAPPs();
  // On a phone the system's share sheet; on a desktop the text goes to the
  // clipboard and a toast (hidden by host's routine) tells whether it did.
  static void share(platform::Component* host = nullptr);
  static void share(const std::string& txt, platform::Component* host = nullptr);
  static std::string getDownloadLink();
  static bool isAppIsntalled(const std::string& package);
  // Opens a link that came from outside the game (an announcement): only
  // http and https addresses; anything else is logged and left closed.
  static bool openWebLink(const std::string& url);
  // The address last handed to the platform (for the log and tests).
  static std::string& lastOpenedUrl();

 private:
  static bool openUrl(const std::string& url);
  static void sendMail(const std::string& subject, const std::string& body, platform::Component* host);
};
