// The rows of a tree that fold and unfold, such as the tree map of the favourites page.
#pragma once

#include "ui/containers/vertical_list_container.h"

namespace ui {

/// Stacks a node's title and its visible child rows, indented and as wide as the room that is left.
class CTreeNodeLayout : public CViewLayout {
 public:
  void Layout(CView& host) override;

  kit::PixelPoint inset;
  int spacing = 0;
  /// Told at the end of each pass.
  std::function<void(int contentHeight)> onLaidOut;
};

/// A row of a tree inside a vertical list, with the rows below it. Left, right and its arrow fold it; up and down go
/// through the rows of the whole tree. It reports `RowFocus` on taking the focus, and `Activated` for Enter and for
/// the icon at its right end.
class CTreeNodeContainer : public CControl {
 public:
  static constexpr ClassInfo kClass{"CTreeNodeContainer"};

  explicit CTreeNodeContainer(CView& parent);

  const ClassInfo* GetClassInfo() const override { return &kClass; }
  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  /// Also collapses the node. A disabled one is hidden.
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &rows_; }
  void UpdateStateAppearance() override;

  void Collapse() { SetExpanded(false); }
  void Expand() { SetExpanded(true); }
  bool IsExpanded() const { return expanded_; }

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent event) override;
  void OnClick(const PointerEvent& event) override;
  void OnDoubleClick(const PointerEvent&) override {}
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ApplyProperty(const WIDGET_PROPERTY& property);
  void ShowIcon(CView& icon, uint16_t index) const;
  void SetExpanded(bool on);
  void FireAction() { Report({EventCode::Activated, uint64_t{0}}); }

  CVerticalListContainer* GetEnclosingList() const;
  CTreeNodeContainer* GetEnclosingTreeNode() const;
  /// The first or last of the child rows that are in sight; null when there is none.
  CTreeNodeContainer* GetEndRow(Direction way) const;
  CTreeNodeContainer* GetPreviousRow() const;
  CTreeNodeContainer* GetNextRow() const;
  /// The row that has the focus afterward; null when there is none in that direction.
  CTreeNodeContainer* FocusNeighborRow(Direction way) const;
  void TurnPage(Direction way);
  void ScrollRowIntoView() const;

  CView &band_, &arrow_, &actionIcon_, &rows_;
  CTextView& title_;
  CTreeNodeLayout& layout_;
  uint16_t collapsedIndex_ = 0, expandedIndex_ = 0, actionIndex_ = 0, actionHoverIndex_ = 0;
  bool expandable_ = false, expanded_ = false, overActionIcon_ = false, followsRows_ = false;
};

}  // namespace ui
