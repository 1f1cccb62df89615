// The tooltip: a text in a white box over the pages.
#pragma once

#include "ui/text_view.h"

namespace ui {

/// A white box with a text. It is placed, shown and hidden through its view.
class CTooltip : public CElement {
 public:
  explicit CTooltip(CView& parent);

  void SetText(std::u16string_view text);

  void OnWidthChanged() override;

 private:
  CTextView& text_;
};

}  // namespace ui
