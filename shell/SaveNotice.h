#pragma once
#include "platform/Component.h"

// Tells the player, once each time it starts, that the preference store
// cannot save right now (locked, full, read-only), and once at start when
// the last run quit with changes it could not save. Lives through screen
// changes, since a failed save can happen on any screen.
class SaveNotice : public platform::Component {
 public:
  static inline const char* TAG = "progress_not_saved";
  // At start: the last run quit with changes it could not save.
  static inline const char* LAST_RUN_TAG = "last_run_not_saved";
  static constexpr double SECONDS = 3.0;

  // Places the one notice of the engine, if not there yet.
  static void ensure();
  void update() override;
  double quietFor() const override;
};
