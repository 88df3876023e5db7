#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace platform {
class Element;
class Button;
}  // namespace platform

// Asks for a store rating once the main screen has been opened often enough
// over enough days. Shares DialogNotification::shaMostrat(), so at most one
// of the two dialogs opens per load.
class DialogRateUs : public platform::Component {
 public:
  platform::Element* body = nullptr;
  platform::Button* buttonRateNow = nullptr;
  platform::Button* buttonNoThanks = nullptr;
  static constexpr int DAYS_UNTIL_PROMPT = 2;
  static constexpr int LAUNCH_UNTIL_PROMPT = 8;
  // Time stamps count whole seconds from 1970-01-01 00:00:00 UTC.
  static constexpr int64_t UnixEpoch = 0;

  static inline const std::string KEY_DONT_SHOW = "dontShowAgainRate2";
  static inline const std::string KEY_LAUNCH_COUNT = "LaunchCount1";
  static inline const std::string KEY_FIRST_LAUNCH = "FirtsLaunch";

  // Whole seconds since the epoch (not milliseconds, despite the name).
  static int64_t GetCurrentUnixTimestampMillis();
  static int64_t daysToMilis() { return static_cast<int64_t>(DAYS_UNTIL_PROMPT) * 86400; }

  void awake() override;
  void start() override;
};
