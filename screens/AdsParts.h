#pragma once

namespace platform {
class Button;
class Element;
class Engine;
}  // namespace platform

// The advertising pieces of the screen files, so each screen names them in a line.
namespace ads {

// The banner of a screen (at its bottom edge).
void banner(platform::Element* canvas);
// Everything the main screen carries: the daily coins flying to coinIcon, the
// banner, the interstitial manager, the consent check and the rewarded button.
void mainScene(platform::Element* canvas, platform::Element* coinIcon);
// The rewarded-video button (none while advertising is off).
platform::Button* rewardedButton(platform::Element* canvas);
// The daily toast template and the house advertisements of the stand-ins.
void registerParts(platform::Engine& engine);

}  // namespace ads
