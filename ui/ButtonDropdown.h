#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Types.h"
#include "ui/SmoothDamp.h"

namespace platform {
class Button;
class Element;
class Layer;
}  // namespace platform

// The main screen's drop-down menu: a panel that slides between a raised
// (hidden) and a dropped (shown) place and offers share, rate, mail, more
// apps, about and language. Positions are the panel's local ones, y up.
class ButtonDropdown : public platform::Component {
 public:
  platform::Element* panelDropdown = nullptr;
  bool isMoviment = false;
  int downPosY = -725;
  int UpPosY = 55;
  bool isOpen = true;  // at, or heading for, the raised place
  platform::Vec2 upPos, downPos;
  float delay = 0;
  bool move = false;
  float smoothTime = 0.1f;
  ui::Vec3 velocity;
  platform::Button* ButtonShare = nullptr;
  platform::Button* ButtonRate = nullptr;
  platform::Button* ButtonSendMail = nullptr;
  platform::Button* ButtonMyAPPs = nullptr;
  platform::Button* ButtonAbout = nullptr;
  platform::Button* ButtonLanguage = nullptr;
  // "Privacy choices", shown only where consent applies (the screen says
  // when, and what the entry does: the consent form again).
  platform::Button* ButtonPrivacy = nullptr;
  std::function<bool()> privacyApplies;
  std::function<void()> privacyChoices;
  // Lays out the entries shown, from the top of the panel.
  std::function<void()> arrangeEntries;

  void MovePanel();
  void closeMenu();

  void awake() override;
  void onEnable() override;
  void start() override;
  void fixedUpdate() override;

  // The panel's local position, y up (as upPos and downPos are).
  platform::Vec2 panelPosition() const;

 private:
  void setPanelPosition(platform::Vec2 p);
  void syncLayer();
};
