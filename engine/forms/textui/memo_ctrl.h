#pragma once

#include "engine/forms/textui/control.h"

namespace engine {

/// A text of several lines, wrapped to the control's width.
class MemoCtrl : public Control {
 public:
  explicit MemoCtrl(std::u16string text = {}, Alignment justify = Alignment::Left);

  void SetText(std::u16string text);
  void SetJustify(Alignment justify) { justify_ = justify; }
  /// The help keys then move a text that is higher than the control.
  void MakeScrollable() { scrollable_ = true; }
  int LineCount(int width) const { return static_cast<int>(WrapText(text_, width).size()); }

  [[nodiscard]] EFI_STATUS Draw() override;
  /// Never takes a key, so that the frame passes it on.
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  std::u16string text_;
  Alignment justify_;
  bool scrollable_ = false;
  int firstLine_ = 0;
};

}  // namespace engine
