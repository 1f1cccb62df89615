// The row of a setup page: items in a flow over a band that lights up with the focus.
#pragma once

#include "ui/containers/flow_layout.h"
#include "ui/controls/control.h"

namespace ui {

/// Items in a flow, over a band that lights up while one of them is focused or hovered: the row of a setup page. It
/// reports `RowFocus`. One that sizes its height follows its items when the posted delegates run.
class CFlowContainer : public CControl {
 public:
  static constexpr ClassInfo kClass{"CFlowContainer"};

  explicit CFlowContainer(CView& parent);

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &host_; }
  void UpdateStateAppearance() override;

  void HandleEvent(ViewEvent event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FollowItems();
  void Cycle(ViewEvent event, bool cycles, Direction way);

  CView& band_;
  CView& host_;
  CFlowLayout& layout_;
  FlowDirection direction_ = FlowDirection::Plain;
  bool itemHovered_ = false, itemFocused_ = false;
  CDelegate onLaidOut_{[this] { FollowItems(); }};
};

}  // namespace ui
