#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace platform {
class Element;
}

// The announcement dialog of the main screen. Each load shows the message
// kept from an earlier load (never waiting for the network) and fetches the
// current one for the next load. Pictures come from the image host and are
// kept in the preference store as Base64 PNG.
class DialogNotification : public platform::Component {
 public:
  static constexpr int CRITICAL_UPDATE = 1;
  static constexpr int UPDATE = 2;
  static constexpr int PUBLICITY = 3;
  static constexpr int INTERNAL_MESSAGE = 4;
  static constexpr int MESSAGE = 5;
  static constexpr int PUBLICITY_MESSAGE_FIX = 6;
  static constexpr int PUBLICITY_MESSAGE_LINK = 7;

  static inline const std::string BOTO_OK = "OK";
  static inline const std::string BOTO_DESCARGAR = "download";
  static inline const std::string BOTO_CANCELAR = "close";
  static inline const std::string BOTO_DESPRES = "later";
  static inline const std::string BOTO_NO_GRACIES = "no_thanks";

  static inline const std::string KEY_RECORD = "text_information2";
  static inline const std::string KEY_LATER_DAY = "DialogNoti";
  static inline const std::string KEY_FIRST_OPEN = "firts_time_open_app";
  static inline const std::string KEY_NO_MORE = "NO_MORE";

  // True once a dialog has opened since the main screen loaded; the rate
  // dialog reads it so that only one of the two opens per load.
  static bool& shaMostrat();

  // Build configuration; empty means nothing is requested.
  std::string pathNotification;
  std::string imageHost;

  // Answer text to fields: the text without its first two and last two
  // characters, split at every "," between quotes (empty fields kept).
  static std::vector<std::string> JSonToArray(const std::string& text);
  std::vector<std::string> getSplitInformation() const;
  // The endpoint's address with every query value percent-encoded.
  std::string queryAddress() const;
  // The cached picture of a record; null when it does not decode.
  static std::shared_ptr<const platform::Picture> decodePicture(const std::string& base64Png);

  void awake() override;

 private:
  platform::Routine downloadMessage();
  platform::Routine downloadPicture(std::vector<std::string> record);
  void showStored();
  void buildDialog(int type, const std::string& id, const std::string& package, const std::string& text,
                   const std::string& link, const std::string& picture);
  void hideBody();
};
