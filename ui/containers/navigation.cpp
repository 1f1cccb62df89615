#include "ui/containers/navigation.h"

#include "ui/application.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/page_container.h"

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

namespace {

/// What a key gives the focus comes into sight, also in a list that its scroll bar has moved away from it or that Shift
/// and Tab enter at its last item.
void FocusInSight(CView* view) {
  const Weak<CView> focused = view;
  App().SetFocus(view);
  if (focused && App().FocusChain().Focused() == focused) focused->BubbleEvent(ViewEvent::KeepFocusInView);
}

}  // namespace

bool FocusNeighbor(const CView& container, Direction way, bool wrap, bool resume) {
  CView* neighbor = FindNeighbor(container, container, way, resume);
  if (!neighbor && wrap) neighbor = CView::FindFocusable(container.GetEndChild(way), way, resume);
  FocusInSight(neighbor);
  return neighbor != nullptr;
}

namespace {

bool TakesFocus(const CView& view) {
  return view.GetVisible() && view.GetElement() && view.GetInteractive() && view.GetEnabled();
}

/// Views that are no control of their own, such as the parts of a list, only hold controls.
bool GroupsOnly(const CView& view) {
  const CControl* control = view.GetElement() ? ControlOf(&view) : nullptr;
  if (!control) return true;
  return !control->OneTabStop().value_or(!ElementAs<CPageContainer>(&view) && !ElementAs<CFlowContainer>(&view));
}

void CollectTabStops(const CView& view, std::vector<CView*>& stops) {
  for (CView& child : view.Children()) {
    if (!child.GetVisible()) continue;
    if (TakesFocus(child)) {
      stops.push_back(&child);
    } else if (GroupsOnly(child)) {
      CollectTabStops(child, stops);
    } else if (CView::FindFocusable(child.GetFirstChild(), Direction::Forward, false)) {
      stops.push_back(&child);
    }
  }
}

CView* EnterTabStop(CView& stop) {
  if (TakesFocus(stop)) return &stop;
  CView* resumed = CView::FindFocusable(stop.GetActiveChild(), Direction::Forward);
  return resumed ? resumed : CView::FindFocusable(stop.GetFirstChild(), Direction::Forward);
}

}  // namespace

bool FocusTabStop(const CView& page, Direction way) {
  std::vector<CView*> stops;
  CollectTabStops(page, stops);
  if (stops.empty()) return false;
  const CView* focused = App().FocusChain().Focused();
  const auto at =
      std::find_if(stops.begin(), stops.end(), [&](const CView* stop) { return focused && focused->IsInside(*stop); });
  const size_t count = stops.size();
  size_t index = at == stops.end() ? count - 1 : static_cast<size_t>(at - stops.begin());
  if (at == stops.end() && way == Direction::Backward) index = 0;
  index = way == Direction::Forward ? (index + 1) % count : (index + count - 1) % count;
  FocusInSight(EnterTabStop(*stops[index]));
  return true;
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
