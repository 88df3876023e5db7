#pragma once
#include <functional>
#include <string>

#include "platform/Element.h"

namespace platform {
class Button;
}

// The shared layout of a dialog: a root named after the dialog, its child
// "Body" (the veil over the screen, hidden until the dialog opens; a Layer,
// so it takes the pointer and the keys and Escape closes it) and under the
// body "ImageBackground", the card that holds the content. DialogDefault on
// the body gives it the scheme of the DialogDefaultColors on the holder.
//
// How a feature adds and opens a dialog on a screen:
//   auto d = ui::dialogFrame(ui::dialogHolder(canvas), "DialogRate", 900, 900);
//   kit::tagLabel(d.background, "TextTitle", "rate_title", 56);   // content
//   ui::openDialog("DialogRate");                                   // shows "Body"
namespace ui {

struct DialogParts {
  platform::Element* root = nullptr;
  platform::Element* body = nullptr;
  platform::Element* background = nullptr;  // "ImageBackground", w x h, centred
};

// The screen's holder of dialogs ("Dialogs" under the canvas, stretched, with
// the colour scheme); made on first use.
platform::Element* dialogHolder(platform::Element* canvas);
DialogParts dialogFrame(platform::Element* holder, const std::string& name, float width, float height);
// A button of the dialog's scheme with a label "Text" bound to the tag: the
// main one (full colour) or a secondary one (refuse, later; quieter).
enum class DialogButtonRole { Main, Secondary };
platform::Button* dialogButton(platform::Element* parent, const std::string& name, const std::string& tag,
                               std::function<void()> onClick, DialogButtonRole role = DialogButtonRole::Main);

// The dialog root of that name on the live tree, or nullptr.
platform::Element* findDialog(const std::string& name);
// Makes the dialog's "Body" active; false when the screen has no such dialog.
bool openDialog(const std::string& name);
// Hides the body of the dialog the element belongs to.
void closeDialogOf(platform::Element* inside);

}  // namespace ui
