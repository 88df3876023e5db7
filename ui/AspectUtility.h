#pragma once
#include <string>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Types.h"

// Keeps the game's picture at one aspect ratio: the camera's viewport shrinks
// to it and a background camera paints the bars around it. The camera, the
// background camera, the ratio and the colour are shared by every instance
// (in the engine's game state).
class AspectUtility : public platform::Component {
 public:
  float _wantedAspectRatio = 1.3333333f;
  static float& wantedAspectRatio();
  static platform::Ref<platform::Camera>& cam();
  static platform::Ref<platform::Camera>& backgroundCam();
  platform::Color colorFons = platform::colors::black;
  static platform::Color& color();

  static inline const std::string mainCameraTag = "MainCamera";

  void awake() override;
  // A desktop window can be resized at any time: set up again when it is.
  void update() override;
  double quietFor() const override;
  static void setCamera();

 private:
  int seenWidth_ = 0, seenHeight_ = 0;
};
