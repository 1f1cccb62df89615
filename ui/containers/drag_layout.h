// Layouts whose items the user reorders by dragging.
#pragma once

#include <functional>

#include "ui/controls/frame_element.h"

namespace ui {

bool IsBeingDragged(const CView& view);

/// Gives each visible item a slot, in the order of `Items`. The one being dragged follows the pointer inside the host,
/// and trades slots with a neighbour as soon as it covers half of it.
class CDragLayout : public CViewLayout {
 public:
  void Layout(CView& host) final;
  void OnChildAdded(CView& host, CView& child) final;
  void OnChildRemoved(CView& host, CView& child) final;

  /// Lets the dragged item fall into its slot, and makes the children and the focus chain follow the new order. False
  /// when none was being dragged.
  bool Drop();
  /// Whether the items, those to come too, can be dragged. They can at first.
  void AllowDragging(bool allowed);
  /// Trades the item's slot with that of its visible neighbour on that side, as a drop would. False when it has none.
  bool MoveItem(CView& item, Direction way);
  /// The item that the pointer holds, if any.
  CView* Dragged() const { return dragged_ && IsBeingDragged(*dragged_) ? dragged_.get() : nullptr; }

  /// Told each time the dragged item has moved.
  std::function<void()> onDrag;

 protected:
  struct Slot {
    CView* item;
    kit::PixelRect area;
  };

  /// Moves each slot, which has its item's size, to its place.
  virtual void Arrange(CView& host, std::span<Slot> slots) = 0;
  /// How far from the host's edges a dragged item stays.
  virtual kit::PixelPoint Margin() const = 0;
  virtual Axes DragAxes() const = 0;

 private:
  /// Makes the children and the focus chain follow the order of the items.
  void Settle();
  void FollowDrag();
  void ConfineToHost(CView& item) const;
  /// The item whose slot the dragged one has earned, or null.
  CView* FindDisplaced() const;

  CView* host_ = nullptr;
  bool draggable_ = true;
  Weak<CView> dragged_;
  std::vector<Slot> slots_;
  CDelegate onItemMoved_{[this] { FollowDrag(); }};
};

/// Rows that wrap at the host's width.
class CDragFlowLayout final : public CDragLayout {
 public:
  kit::PixelPoint inset, spacing;

 private:
  void Arrange(CView& host, std::span<Slot> slots) override;
  kit::PixelPoint Margin() const override { return inset; }
  Axes DragAxes() const override { return Axes::Both; }
};

/// One row or column. The host becomes as long as its items, with the start offset at both ends.
class CDragLinearLayout final : public CDragLayout {
 public:
  Axes axis = Axes::Horizontal;
  int startOffset = 0, spacing = 0;

 private:
  void Arrange(CView& host, std::span<Slot> slots) override;
  kit::PixelPoint Margin() const override { return {startOffset, startOffset}; }
  Axes DragAxes() const override { return axis; }
};

/// Lets a press on a control, or on anything in it, drag it. Its parent's layout then ignores its moves.
void SetDraggable(CView& view, bool on);

}  // namespace ui
