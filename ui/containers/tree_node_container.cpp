#include "ui/containers/tree_node_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/controls/format.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr Color kFocusBand = 0x55FFFFFF, kHoverBand = 0x33FFFFFF;
constexpr int kIconMargin = 5;

int LineHeight() { return ScaleY(23); }
int Indent() { return ScaleX(20); }

// The zones of the action icon, from the right end of the line.
constexpr kit::PixelRect kClickZone{-22, 1, 1, 24}, kHoverZone{-14, 7, -4, 22};

bool InZone(const kit::PixelRect& zone, const PointerEvent& event, const CView& line) {
  const kit::PixelRect scaled{ScaleX(zone.left), ScaleY(zone.top), ScaleX(zone.right), ScaleY(zone.bottom)};
  return scaled.Contains({event.x - line.GetWidth(), event.y});
}

template <typename Element>
Element* Enclosing(const CView& view) {
  for (const CView* outer = view.GetParent(); outer; outer = outer->GetParent()) {
    if (auto* element = ElementAs<Element>(outer)) return element;
  }
  return nullptr;
}

/// The first row that can be seen, from `view` on.
CTreeNodeContainer* FindRow(const CView* view, Direction way) {
  for (; view; view = view->GetSibling(way)) {
    auto* node = ElementAs<CTreeNodeContainer>(view);
    if (node && node->IsEnabled() && view->GetHeight() != 0) return node;
  }
  return nullptr;
}

}  // namespace

void CTreeNodeLayout::Layout(CView& host) {
  const int x = inset.x + Indent();
  int y = inset.y, bottom = 0;
  for (CView& row : host.Children()) {
    if (!row.GetVisible()) continue;
    if (row.GetX() != x || row.GetY() != y) row.SetPosition(x, y);
    if (row.GetWidth() != host.GetWidth() - x) row.SetWidth(host.GetWidth() - x);
    bottom = y + row.GetHeight();
    y = bottom + spacing;
  }
  if (onLaidOut) onLaidOut(bottom > inset.y ? bottom + inset.y : 0);
}

// The line is made of small views, so that an expanded node does not keep pixels for all of its height.
CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CControl(parent),
      band_(CView::Create(Content())),
      arrow_(CView::Create(Content())),
      actionIcon_(CView::Create(Content())),
      rows_(CView::Create(Content())),
      title_(MakeText(rows_, kit::kWhite, Align::Center)),
      layout_(rows_.SetLayout(std::make_unique<CTreeNodeLayout>())) {
  band_.SetHeight(LineHeight());
  title_.GetView().SetHeight(LineHeight());
  title_.multiLine = false;
  title_.rightInset = -ScaleX(kClickZone.left);
  layout_.onLaidOut = [this](int contentHeight) {
    const int height = contentHeight + 2 * GetView().GetVerticalMargin();
    if (followsRows_ && height != GetView().GetHeight()) GetView().SetHeight(height);
  };
}

void CTreeNodeContainer::ApplyProperty(const WIDGET_PROPERTY& property) {
  switch (property.id) {
    case Prop::TextAlign: title_.horizontalAlign = property.As<Align>(); return;
    case Prop::TextAlignY: title_.verticalAlign = property.As<Align>(); return;
    case Prop::TextX: title_.leftOffset = property.number; return;
    case Prop::AutoHeight:
    case Prop::AutoSize: followsRows_ = property.Flag(); return;
    case Prop::Expandable: expandable_ = property.Flag(); return;
    case Prop::ExpandedIndex: expandedIndex_ = property.As<uint16_t>(); return;
    case Prop::CollapsedIndex: collapsedIndex_ = property.As<uint16_t>(); return;
    case Prop::NodeActionIndex: actionIndex_ = property.As<uint16_t>(); return;
    case Prop::NodeActionIndexHover: actionHoverIndex_ = property.As<uint16_t>(); return;
    default: return;
  }
}

void CTreeNodeContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) ApplyProperty(property);
  ApplyFont(title_);
  // The layout gives the node its height.
  GetView().SetAutoHeight(false);
  GetView().SetAutoSize(false);
  layout_.inset = {ScaleX(style_.inset.x), ScaleY(style_.inset.y)};
  layout_.spacing = ScaleY(style_.spacing.y);
  rows_.Relayout();
  UpdateStateAppearance();
}

void CTreeNodeContainer::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  title_.SetText(FormatControlValue(value_, valueKind_).value_or(u""));
}

void CTreeNodeContainer::SetState(ControlState state) {
  CControl::SetState(state);
  const CTreeNodeContainer* outer = GetEnclosingTreeNode();
  GetView().SetVisible(IsEnabled() && (!outer || outer->expanded_));
  Collapse();
}

void CTreeNodeContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(band_);
  StretchWidth(rows_);
}

void CTreeNodeContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(rows_);
}

void CTreeNodeContainer::ShowIcon(CView& icon, uint16_t index) const {
  icon.SetVisible(index != 0);
  if (index == 0) return;
  icon.ShowImage({index, style_.images[Appearance::Normal].indexed.file});
  icon.SetSize(icon.GetImage().Width(), icon.GetImage().Height());
  icon.SetY(LineHeight() / 2 - icon.GetHeight() / 2);
}

void CTreeNodeContainer::UpdateStateAppearance() {
  const Color styled = style_.background[focused_ ? Appearance::Focused : Appearance::Hover];
  band_.SetBackgroundColor(styled != 0 ? styled : (focused_ ? kFocusBand : kHoverBand));
  band_.SetVisible(focused_ || hovered_);

  ShowIcon(arrow_, expandable_ ? (expanded_ ? expandedIndex_ : collapsedIndex_) : 0);
  const bool offersAction = hovered_ && actionIndex_ != 0 && actionHoverIndex_ != 0;
  ShowIcon(actionIcon_, offersAction ? (overActionIcon_ ? actionHoverIndex_ : actionIndex_) : 0);
  actionIcon_.SetX(Content().GetWidth() - kIconMargin - actionIcon_.GetWidth());
}

void CTreeNodeContainer::SetExpanded(bool on) {
  if (std::exchange(expanded_, on) && !on) {
    const CView* focused = App().FocusChain().Focused();
    if (focused && focused->IsInside(rows_)) App().SetFocus(&GetView());
  }
  for (CView& row : rows_.Children()) {
    const auto* node = ElementAs<CTreeNodeContainer>(&row);
    if (&row != &title_.GetView() && (!node || node->IsEnabled())) row.SetVisible(on);
  }
  UpdateStateAppearance();
}

CVerticalListContainer* CTreeNodeContainer::GetEnclosingList() const {
  return Enclosing<CVerticalListContainer>(GetView());
}
CTreeNodeContainer* CTreeNodeContainer::GetEnclosingTreeNode() const {
  return Enclosing<CTreeNodeContainer>(GetView());
}

CTreeNodeContainer* CTreeNodeContainer::GetEndRow(Direction way) const {
  return expandable_ && expanded_ ? FindRow(rows_.GetEndChild(way), way) : nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::GetPreviousRow() const {
  CTreeNodeContainer* row = FindRow(GetView().GetPrevSibling(), Direction::Backward);
  if (!row) return GetEnclosingTreeNode();
  while (CTreeNodeContainer* last = row->GetEndRow(Direction::Backward)) row = last;
  return row;
}

CTreeNodeContainer* CTreeNodeContainer::GetNextRow() const {
  CTreeNodeContainer* row = GetEndRow(Direction::Forward);
  for (const CTreeNodeContainer* level = this; level && !row; level = level->GetEnclosingTreeNode()) {
    row = FindRow(level->GetView().GetNextSibling(), Direction::Forward);
  }
  return row;
}

CTreeNodeContainer* CTreeNodeContainer::FocusNeighborRow(Direction way) const {
  const CTreeNodeContainer* row = way == Direction::Forward ? GetNextRow() : GetPreviousRow();
  if (!row) return nullptr;
  const Weak view(&row->GetView());
  App().SetFocus(view);
  return ElementAs<CTreeNodeContainer>(view);
}

void CTreeNodeContainer::TurnPage(Direction way) {
  CVerticalListContainer* list = GetEnclosingList();
  if (!list) return;
  const ViewPin pin = KeepAlive();
  const CView& items = *list->GetContentView();
  const int viewport = list->Content().GetHeight(), start = items.GetY();
  const int page = std::min(viewport, way == Direction::Backward ? -start : items.GetHeight() + start - viewport);
  for (auto* row = this; row && std::abs(items.GetY() - start) < page;) row = row->FocusNeighborRow(way);
}

void CTreeNodeContainer::ScrollRowIntoView() const {
  CVerticalListContainer* list = GetEnclosingList();
  if (!list) return;
  list->ScrollView().Settle();
  const kit::PixelRect viewport = list->Content().GetBounds();
  const int top = GetView().GetAbsoluteY();
  const int shift = top < viewport.top ? viewport.top - top : std::min(0, viewport.bottom - top - LineHeight());
  CView& items = *list->GetContentView();
  if (shift != 0) items.SetY(items.GetY() + shift);
}

bool CTreeNodeContainer::HandleAction(Action action) {
  switch (action) {
    case Action::Left:
    case Action::Right:
      if (!expandable_) return CControl::HandleAction(action);
      SetExpanded(action == Action::Right);
      return true;
    case Action::Up: FocusNeighborRow(Direction::Backward); return true;
    case Action::Down: FocusNeighborRow(Direction::Forward); return true;
    case Action::PageUp: TurnPage(Direction::Backward); return true;
    case Action::PageDown: TurnPage(Direction::Forward); return true;
    case Action::Tab: GetView().BubbleEvent(ViewEvent::Tab); return true;
    case Action::BackTab: GetView().BubbleEvent(ViewEvent::BackTab); return true;
    // Plus does what Enter does: the tree map's help offers both for adding a favourite.
    case Action::Plus:
    case Action::Activate: FireAction(); return true;
    default: return false;
  }
}

void CTreeNodeContainer::HandleEvent(ViewEvent event) {
  switch (event) {
    case ViewEvent::ItemOrderChanged: return RestoreItemOrder(GetView());
    case ViewEvent::Up: FocusNeighborRow(Direction::Backward); return;
    case ViewEvent::Down: FocusNeighborRow(Direction::Forward); return;
    case ViewEvent::KeepFocusInView:
    case ViewEvent::Tab:
    case ViewEvent::BackTab: return GetView().BubbleEvent(event);
    case ViewEvent::Collapse: return Collapse();
    case ViewEvent::Expand: return Expand();
    case ViewEvent::FocusEntered: return PassFocusEntered(false);
    default: return;
  }
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (event.x > Indent()) {
    if (InZone(kClickZone, event, Content())) FireAction();
  } else if (expandable_) {
    SetExpanded(!expanded_);
  }
}

void CTreeNodeContainer::OnPointerEnter(const PointerEvent& event) {
  if (!IsEnabled() || event.hit != &GetView()) return;
  const bool overIcon = InZone(kHoverZone, event, Content());
  if (std::exchange(overActionIcon_, overIcon) == overIcon && hovered_) return;
  CControl::OnPointerEnter(event);
  UpdateStateAppearance();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  overActionIcon_ = false;
  CControl::OnPointerLeave(event);
  UpdateStateAppearance();
}

void CTreeNodeContainer::OnFocusIn() {
  // The list must not take up an earlier row of this node when the focus comes back.
  GetView().SetActiveChild(nullptr);
  CControl::OnFocusIn();
  ScrollRowIntoView();
  UpdateStateAppearance();
  Report({EventCode::RowFocus});
}

void CTreeNodeContainer::OnFocusOut() {
  CControl::OnFocusOut();
  UpdateStateAppearance();
}

}  // namespace ui
