// A list that the user reorders by dragging, such as the dashboard's boot order.
#pragma once

#include "ui/containers/drag_layout.h"
#include "ui/containers/scroll_view.h"
#include "ui/controls/control.h"
#include "ui/motion/timer.h"

namespace ui {

/// A scrolling row or column that the user reorders by dragging, or by + and - on the item with the focus. An item is
/// known by the id of its view, and the value is an `ItemOrder` of such ids. It may hold ids that have no item: they
/// keep their places in the order with which each drop reports `Activated` to an owner.
class CDragListContainer : public CControl {
 public:
  explicit CDragListContainer(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  /// Puts the items into that order.
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &items_; }
  /// A list that is not enabled keeps its order.
  void SetState(ControlState state) override;
  void ResetScroll();

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnPointerUp(const PointerEvent& event) override;
  /// Scrolls by whole items.
  bool OnWheel(int notches) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsVertical() const { return layout_.axis == Axes::Vertical; }
  ItemOrder CurrentOrder() const;
  void Step(Direction way, ViewEvent beyondEnd);
  /// Moves the item that has the focus toward the start or the end.
  bool MoveFocused(Direction way);
  void ReportOrder();
  bool Focus(CView* view);
  /// The length of the first item with the gap after it.
  int ItemStep() const;
  /// While an item is dragged over an edge of the list, the list scrolls on under it.
  void ScrollUnderDraggedItem();

  CScrollView& scroll_;
  CView& items_;
  CDragLinearLayout& layout_;
  CTimer edgeScroll_;
};

}  // namespace ui
