#pragma once

#include "engine/forms/textui/drawing.h"
#include "engine/forms/textui/object.h"

namespace engine {

struct CONTROL_RECORD;

/// An object with a place on the text screen, colours, and perhaps the focus.
class Control : public Object {
 public:
  /// `EFI_UNSUPPORTED` when the control cannot take it.
  [[nodiscard]] virtual EFI_STATUS SetFocus(bool) { return EFI_UNSUPPORTED; }
  /// The rows that the control needs inside a frame.
  virtual int GetControlHeight(const Area& /*frame*/) { return 1; }
  /// What the control stands for in the model, if anything.
  virtual const CONTROL_RECORD* Record() const { return nullptr; }
  virtual bool Visible() const { return true; }
  /// In the middle of an edit, during which the control alone is drawn.
  virtual bool Editing() const { return false; }

  void SetPosition(int column, int row) { box_ = {column, row, box_.width, box_.height}; }
  void SetDimensions(int width, int height) { box_ = {box_.column, box_.row, width, height}; }
  /// A half that is 0 keeps its value.
  void SetAttributes(ColorPair colors) {
    if (colors.foreground != 0) colors_.foreground = colors.foreground;
    if (colors.background != 0) colors_.background = colors.background;
  }

  const Area& Box() const { return box_; }
  ColorPair Colors() const { return colors_; }
  bool Focused() const { return focused_; }

 protected:
  Area box_;
  ColorPair colors_;
  bool focused_ = false;
};

}  // namespace engine
