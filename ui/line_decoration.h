// A straight line as an element of its own, for rules and underlines.
#pragma once

#include "ui/element.h"

namespace ui {

/// A line in its view's foreground colour.
class CLineDecoration : public CElement {
 public:
  enum class Style { EdgeHairline = 0, Band = 1, RightGlow = 4, LeftGlow = 5, CenterGlow = 6 };

  CLineDecoration(CView& parent, Style style, bool vertical = false)
      : CElement(parent), style_(style), vertical_(vertical) {}

  bool HasContent() const override { return true; }
  void Draw(kit::Canvas& canvas) override;

 private:
  std::optional<kit::RadialGradient> Glow() const;

  Style style_;
  bool vertical_;
};

}  // namespace ui
