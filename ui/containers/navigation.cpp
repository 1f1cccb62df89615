#include "ui/containers/navigation.h"

#include "ui/application.h"

namespace ui {

bool IsTab(ViewEvent event) { return event == ViewEvent::Tab || event == ViewEvent::BackTab; }

std::optional<Direction> DirectionOf(ViewEvent event) {
  if (event == ViewEvent::Left || event == ViewEvent::Up || event == ViewEvent::BackTab) return Direction::Backward;
  if (event == ViewEvent::Right || event == ViewEvent::Down || event == ViewEvent::Tab) return Direction::Forward;
  return std::nullopt;
}

CView* FindNeighbor(const CView& container, const CView& items, Direction way, bool resume) {
  const CView* active = container.GetActiveChild();
  return CView::FindFocusable(active ? active->GetSibling(way) : items.GetEndChild(way), way, resume);
}

bool FocusNeighbor(const CView& container, Direction way, bool wrap, bool resume) {
  CView* neighbor = FindNeighbor(container, container, way, resume);
  if (!neighbor && wrap) neighbor = CView::FindFocusable(container.GetEndChild(way), way, resume);
  App().SetFocus(neighbor);
  return neighbor != nullptr;
}

void ScrollToStart(CScrollView& scroll, const CView& items, Axes axis, int margin) {
  const CView* first = items.GetFirstChild();
  if (first && scroll.SticksOut(*first, axis, Edge::Leading))
    scroll.AlignChildView(*first, axis, Edge::Leading, margin);
}

void RestoreItemOrder(CView& view) {
  CView* parent = view.GetParent();
  if (parent && parent->GetLayout()) parent->GetLayout()->ApplyItemOrder(*parent);
  view.BubbleEvent(ViewEvent::ItemOrderChanged);
}

}  // namespace ui
