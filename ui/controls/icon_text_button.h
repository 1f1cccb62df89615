// The entry of a list with an icon that removes it, such as a favourite.
#pragma once

#include "ui/controls/titled_button.h"

namespace ui {

/// A list entry that a double click or F4 opens, and that Delete or the icon at its right edge removes. It reports
/// `Activated` with an `EntryRequest`.
class CIconTextButton : public CTitledButton {
 public:
  explicit CIconTextButton(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  void SetTitle(std::u16string_view text) override;
  void Activate() override { Request(EntryRequest::Open); }
  void UpdateStateAppearance() override;

  bool HandleAction(Action action) override;
  void OnClick(const PointerEvent& event) override;
  void OnDoubleClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;

 private:
  void OnHoverChanged(const PointerEvent& event) override { PassHoverToParent(event); }
  void Request(EntryRequest request);
  bool InRemoveZone(const PointerEvent& event) const;
  bool OverActionIcon(const PointerEvent& event) const;
  void ShowActionIcon();

  CView& actionIcon_;
  uint16_t actionIndex_ = 0, actionHoverIndex_ = 0;
  bool overActionIcon_ = false;
};

}  // namespace ui
