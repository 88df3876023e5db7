#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

// The interface language and the translation table. Static operations over
// the engine's one table; as a component it loads the table when its screen
// starts and offers changeLanguage to buttons.
class Idioma : public platform::Component {
 public:
  static inline const std::string SPANISH = "es";
  static inline const std::string ENGLISH = "en";
  static inline const std::string FRENCH = "fr";
  static inline const std::string PORTUGUESE = "pt";
  static inline const std::string ITALIAN = "it";
  static inline const std::string GERMAN = "de";
  static inline const std::string CATALAN = "ca";
  static inline const std::string HUNGARY = "hu";
  static inline const std::string RUSSIAN = "ru";
  static inline const std::string DUTCH = "nl";
  // Where the resource lived in the original project layout; kept for
  // reference, the desktop loads it from assets/resources.
  static inline const std::string path = "Assets/VorlaLib/Resources/";
  static inline const std::string resourceName = "string";

  static std::string getText(const std::string& tag);
  static std::string getTextUp(const std::string& tag);
  static std::string getIdioma();
  // A stored date (YYYY-MM-DD) written as the current language writes dates
  // ("formato_fecha": the last day of 2000 in that form, e.g. 31.12.2000);
  // any other text comes back as it is.
  static std::string formatDate(const std::string& isoDate);
  // One of the ten language codes.
  static bool isIdioma(const std::string& code);
  static bool isSavedIdioma();
  static void saveIdioma(const std::string& idioma);
  static void updateTranslations();
  // Loads the column of `idioma` from the text of a translation resource.
  static void loadTable(std::string content, const std::string& idioma);
  static void changeLanguageStatic(const std::string& lang);

  // The "language changed" notice: a component that shows a translated text
  // listens while it is enabled, and hears the change while it is active.
  static void listen(platform::Component* listener, std::function<void()> onChange);
  static void unlisten(platform::Component* listener);

  // The ten codes in the chooser's order.
  static const std::string* codes();
  static constexpr int codeCount = 10;
  // Empties the table (tests and a full reload).
  static void clearTable();
  static size_t tableSize();

  void start() override { updateTranslations(); }
  void changeLanguage(const std::string& lang) { changeLanguageStatic(lang); }

 private:
  static std::map<std::string, std::string>& table();
  struct Listener {
    platform::Component* key;
    platform::Ref<platform::Component> alive;
    std::function<void()> onChange;
  };
  static std::vector<Listener>& listeners();
  struct Shared;
  static Shared& shared();
};
