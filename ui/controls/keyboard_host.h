// The frame in which the platform's on-screen keyboard is shown and dragged.
#pragma once

#include "platform/contracts/on_screen_keyboard.h"
#include "ui/controls/control.h"

namespace ui {

/// Shows the platform's on-screen keyboard as a view, in a frame by which the user can drag it.
class CKeyboardHost : public CControl {
 public:
  CKeyboardHost(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

  CView* GetContentView() override { return &keys_; }
  /// Where the keyboard says that it is, on the screen.
  kit::PixelRect KeyboardArea() const;
  /// Puts the frame around the keyboard; with `fetch`, also asks for its pixels. A keyboard of another size
  /// starts with a blank picture.
  void UpdateFromKeyboard(bool fetch);
  /// Shown in the bar by which the keyboard is dragged.
  void SetTitle(std::u16string_view text) { title_.SetText(text); }
  /// The keyboard's picture, to be changed in place; null when memory is out.
  const kit::Bitmap& Pixels() const { return keys_.GetImage(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent&) override {}
  void OnPointerLeave(const PointerEvent&) override {}

 private:
  ON_SCREEN_KEYBOARD_PROTOCOL& keyboard_;
  CView& keys_;
  CTextView& title_;
};

}  // namespace ui
