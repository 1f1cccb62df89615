// The rows of an option list, and an entry that stands alone.
#pragma once

#include "ui/controls/label.h"

namespace ui {

/// A row of an option list. The list keeps the keyboard focus and only highlights its rows.
class COptionEntry : public CLabel {
 public:
  COptionEntry(CView& parent, int width, std::function<void()> onChosen);

  void ApplyProperties(PropertyList properties) override;
  void Activate() override;
  void SetHighlighted(bool on);

  void OnClick(const PointerEvent&) override { Activate(); }

 private:
  std::function<void()> onChosen_;
};

/// An entry on its own, as wide as its parent, that takes the focus and reports `Activated`.
class CFocusableOptionEntry : public COptionEntry {
 public:
  explicit CFocusableOptionEntry(CView& parent);

  bool HandleAction(Action action) override;
};

}  // namespace ui
