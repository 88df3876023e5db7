#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/KeyShortcuts.h"
#include "platform/Ref.h"
#include "shell/Sound.h"

// Small builders shared by the screen files, so every screen has one look.
namespace kit {

namespace palette {
inline constexpr platform::Color background = platform::Color::rgba(0x1B, 0x1F, 0x3B);
inline constexpr platform::Color backgroundBottom = platform::Color::rgba(0x2E, 0x1A, 0x47);
inline constexpr platform::Color panel = platform::Color::rgba(0x2C, 0x33, 0x5E);
inline constexpr platform::Color accent = platform::Color::rgba(0xFF, 0xC8, 0x3D);
inline constexpr platform::Color text = platform::Color::rgba(0xFF, 0xFF, 0xFF);
inline constexpr platform::Color textDim = platform::Color::rgba(0xC9, 0xCE, 0xF0);
inline constexpr platform::Color button = platform::Color::rgba(0x3D, 0x7B, 0xF2);
// Bright tones for the modes' buttons and the screens' main actions.
inline constexpr platform::Color violet = platform::Color::rgba(0x8E, 0x5C, 0xF0);
inline constexpr platform::Color blue = platform::Color::rgba(0x3D, 0x7B, 0xF2);
inline constexpr platform::Color orange = platform::Color::rgba(0xF2, 0x6B, 0x3D);
inline constexpr platform::Color green = platform::Color::rgba(0x2F, 0xB5, 0x8A);
inline constexpr platform::Color pink = platform::Color::rgba(0xE8, 0x4A, 0x8B);
inline constexpr platform::Color amber = platform::Color::rgba(0xF2, 0xA9, 0x3D);
}  // namespace palette

// The screen's "Canvas": stretched over the screen with a gradient background.
platform::Element* canvas(platform::Element& root);
platform::Element* panel(platform::Element* parent, const std::string& name, platform::Color color,
                         float radius = 24);
platform::Label* label(platform::Element* parent, const std::string& name, const std::string& text,
                       float size = 48, platform::Color color = palette::text,
                       platform::TextAlign align = platform::TextAlign::Center);
// A label whose text follows a translation tag.
platform::Label* tagLabel(platform::Element* parent, const std::string& name, const std::string& tag,
                          float size = 48, platform::Color color = palette::text, bool upper = false);
// A rounded button with a child label "Text" bound to a tag (or plain text).
platform::Button* button(platform::Element* parent, const std::string& name, const std::string& tag,
                         platform::Color color, std::function<void()> onClick, float fontSize = 44);
// A small back button in the top-left corner, wired to the screen's BackButton.
platform::Button* backButton(platform::Element* canvas);
// A round button showing a picture, for the small controls of the top bar.
platform::Button* iconButton(platform::Element* parent, const std::string& name, const std::string& sprite,
                             platform::Color color, std::function<void()> onClick);

// The sounds the screens play (the switch is shell/Sound.h).
namespace sound {
inline const std::string click = "click.wav";
inline const std::string correct = "correct.wav";
}  // namespace sound

platform::Button* soundButton(platform::Element* parent);

// The sound source a game screen plays when an answer is right.
platform::SoundSource* correctSound(platform::Element* host);

// The "showText" state of a game screen's animator: the text fades in while
// sliding up into place. The animator sits on host, the pose on text.
platform::Animator* showTextAnimator(platform::Element* host, platform::Element* text, double seconds = 0.35);

}  // namespace kit
