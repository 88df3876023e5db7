#pragma once
#include "platform/Component.h"
#include "platform/Types.h"

// The one colour scheme of every dialog under its element (the holder two
// levels above each dialog's "Body").
class DialogDefaultColors : public platform::Component {
 public:
  platform::Color colorBackgroundTransparent = platform::Color::rgba(0x05, 0x06, 0x12, 0xB8);
  platform::Color colorBackground = platform::Color::rgba(0xF7, 0xF7, 0xFB);
  platform::Color colorTexts = platform::Color::rgba(0x1B, 0x1F, 0x3B);
  platform::Color colorButtons = platform::Color::rgba(0x3D, 0x7B, 0xF2);
  platform::Color colorButtonsText = platform::Color::rgba(0xFF, 0xFF, 0xFF);
  // A secondary button (refuse, later): a muted face ringed in the button
  // colour, with the texts' colour, so the main button stands out.
  platform::Color colorButtonsQuiet = platform::Color::rgba(0xE6, 0xE9, 0xF5);
};
