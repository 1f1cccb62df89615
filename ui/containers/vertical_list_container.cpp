#include "ui/containers/vertical_list_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {

void CVerticalListContainer::ApplyProperties(PropertyList properties) {
  CListContainer::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::PassAtEnds) passAtEnds_ = property.Flag();
  }
}

bool CVerticalListContainer::HandleAction(Action action) {
  const auto pin = KeepAlive();
  switch (action) {
    case Action::Up: Step(Direction::Backward); break;
    case Action::Down: Step(Direction::Forward); break;
    case Action::PageUp: TurnPage(Direction::Backward); break;
    case Action::PageDown: TurnPage(Direction::Forward); break;
    case Action::Home: App().SetFocus(ScrollToEnd(Direction::Backward)); break;
    case Action::End: App().SetFocus(ScrollToEnd(Direction::Forward)); break;
    case Action::RefreshLastItem:
      // Tab comes back into the list at the new item; the focus, and the pane that holds it, stay where they are.
      if (CView* last = ScrollToEnd(Direction::Forward)) {
        GetView().SetActiveChild(last);
        last->Invalidate();
      }
      break;
    default: return false;
  }
  return true;
}

void CVerticalListContainer::HandleEvent(ViewEvent event) {
  switch (event) {
    case ViewEvent::Up: HandleAction(Action::Up); break;
    case ViewEvent::Down: HandleAction(Action::Down); break;
    case ViewEvent::PageUp: HandleAction(Action::PageUp); break;
    case ViewEvent::PageDown: HandleAction(Action::PageDown); break;
    case ViewEvent::Home: HandleAction(Action::Home); break;
    case ViewEvent::End: HandleAction(Action::End); break;
    case ViewEvent::KeepFocusInView: return KeepFocusInView();
    case ViewEvent::FocusEntered: return PassFocusEntered();
    case ViewEvent::FocusLeft: return;
    case ViewEvent::ItemOrderChanged:
      if (GetView().GetParent() && GetView().GetParent()->GetLayout()) RestoreItemOrder(GetView());
      break;
    default: return GetView().BubbleEvent(event);
  }
}

void CVerticalListContainer::KeepFocusInView() {
  // `LastFocusedView` has moved on to the containers once the focus event has bubbled through.
  const CView* view =
      LastFocusedView && LastFocusedView->IsInside(items_) ? LastFocusedView.get() : App().FocusChain().Focused();
  if (!view) return;
  Reveal(*view);
  scroll_.Settle();
}

void CVerticalListContainer::Step(Direction way) {
  // Without an item that had the focus, the list is entered from its end.
  CView* next = FindNeighbor(GetView(), items_, way);
  const CView* focused = App().FocusChain().Focused();
  if (!next && passAtEnds_ && focused && focused->IsInside(items_))
    return GetView().BubbleEvent(way == Direction::Forward ? ViewEvent::Down : ViewEvent::Up);
  if (next) Reveal(*next);
  App().SetFocus(next ? next : ScrollToEnd(way));
}

void CVerticalListContainer::Reveal(const CView& view) {
  if (&view == &items_ || !view.IsInside(items_)) return;
  // The whole row comes into sight with its control, unless it is a large one such as a subtree.
  const CView* row = &view;
  while (row->GetParent() != &items_) row = row->GetParent();
  scroll_.BringIntoView(row->GetHeight() <= Content().GetHeight() / 2 ? *row : view, Axes::Vertical,
                        ScaleY(style_.itemSpacing));
}

CView* CVerticalListContainer::ScrollToEnd(Direction way) {
  const Direction inward = way == Direction::Forward ? Direction::Backward : Direction::Forward;
  CView* item = items_.GetEndChild(inward);
  while (item && !item->GetVisible()) item = item->GetSibling(inward);
  if (item && items_.GetHeight() > Content().GetHeight()) {
    scroll_.AlignChildView(*item, Axes::Vertical, way == Direction::Forward ? Edge::Trailing : Edge::Leading,
                           ScaleX(style_.itemSpacing));
  }
  return CView::FindFocusable(item, inward);
}

int CVerticalListContainer::PageLength(Direction way) const {
  // The item that an edge cuts stays in sight, whole, at the other edge.
  const kit::PixelRect list = GetView().GetBounds();
  const int edge = way == Direction::Forward ? list.bottom : list.top;
  for (const CView& item : items_.Children()) {
    const kit::PixelRect bounds = item.GetBounds();
    if (!item.GetVisible() || bounds.top >= edge || bounds.bottom <= edge) continue;
    const int length = way == Direction::Forward ? bounds.top - list.top : list.bottom - bounds.bottom;
    // An item that reaches over both edges would leave no page at all: a whole list's height passes it.
    return length > 0 ? length : list.Height();
  }
  return list.Height();
}

void CVerticalListContainer::TurnPage(Direction way) {
  scroll_.Settle();
  const kit::PixelRect list = GetView().GetBounds();
  const int left = way == Direction::Forward ? items_.GetHeight() + items_.GetY() - list.Height() : -items_.GetY();
  const int shift = std::min(PageLength(way), left);
  if (items_.GetHeight() < list.Height() || shift <= 0) return;
  items_.SetY(items_.GetY() + (way == Direction::Forward ? -shift : shift));

  for (CView& item : items_.Children()) {
    CView* view = CView::FindNextFocusable(&item);
    if (view && view->GetAbsoluteY() >= list.top && view->GetAbsoluteY() < list.bottom) return App().SetFocus(view);
  }
}

}  // namespace ui
