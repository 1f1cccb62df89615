// The layout that stacks children along one axis.
#pragma once

#include "ui/view.h"

namespace ui {

/// Stacks the visible children that are not pinned along one axis. A change of its fields shows at the next pass.
class CLinearLayout : public CViewLayout {
 public:
  explicit CLinearLayout(bool vertical) : vertical(vertical) {}

  void Layout(CView& host) override;

  bool vertical;
  int startOffset = 0, spacing = 0;
};

}  // namespace ui
