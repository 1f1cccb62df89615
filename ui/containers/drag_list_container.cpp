#include "ui/containers/drag_list_container.h"

#include "platform/algorithm.h"
#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr int kVerticalOrientation = 0;
/// How often a list scrolls on under an item held over its edge, in timer ticks.
constexpr uint32_t kEdgeScrollTicks = 1;

}  // namespace

CDragListContainer::CDragListContainer(CView& parent)
    : CControl(parent),
      scroll_(Make<CScrollView>(Content(), Axes::Both)),
      items_(scroll_.CreateContent()),
      layout_(items_.SetLayout(std::make_unique<CDragLinearLayout>())) {
  layout_.onDrag = [this] {
    if (!edgeScroll_.Running()) edgeScroll_.Start(kEdgeScrollTicks, [this] { ScrollUnderDraggedItem(); });
  };
}

void CDragListContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_.axis = style_.orientation == kVerticalOrientation ? Axes::Vertical : Axes::Horizontal;
  scroll_.SetAxes(layout_.axis);
  const auto scale = IsVertical() ? ScaleY : ScaleX;
  layout_.startOffset = scale(style_.startOffset);
  layout_.spacing = scale(style_.itemSpacing);
  OnWidthChanged();
  OnHeightChanged();
  items_.Relayout();
}

void CDragListContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (IsVertical()) {
    Content().SetWidth(Content().GetWidth() + style_.extraSize);
    StretchWidth(items_);
  }
  StretchWidth(scroll_.GetView());
}

void CDragListContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!IsVertical()) {
    Content().SetHeight(Content().GetHeight() + style_.extraSize);
    StretchHeight(items_);
  }
  StretchHeight(scroll_.GetView());
}

void CDragListContainer::SetState(ControlState state) {
  CControl::SetState(state);
  layout_.AllowDragging(IsEnabled());
}

void CDragListContainer::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  const auto* order = std::get_if<ItemOrder>(&value_);
  if (!order) return;
  std::vector<CView*>& items = layout_.Items();
  auto unplaced = items.begin();
  for (const uint16_t id : *order) {
    const auto item = std::find_if(unplaced, items.end(), [id](const CView* view) { return view->GetId() == id; });
    if (item != items.end()) std::rotate(unplaced++, item, item + 1);
  }
  layout_.ApplyItemOrder(items_);
}

ItemOrder CDragListContainer::CurrentOrder() const {
  ItemOrder shown;
  for (const CView* item : layout_.Items()) shown.push_back(static_cast<uint16_t>(item->GetId()));
  const auto* bound = std::get_if<ItemOrder>(&value_);
  if (!bound) return shown;

  // Only the places that the items had are dealt out again, so nothing is lost or doubled.
  ItemOrder order = *bound;
  std::vector<size_t> places;
  ItemOrder placed;
  for (const uint16_t id : shown) {
    for (size_t place = 0; place < order.size(); ++place) {
      if (order[place] != id || Contains(places, place)) continue;
      places.push_back(place);
      placed.push_back(id);
      break;
    }
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < places.size(); ++i) order[places[i]] = placed[i];
  return order;
}

void CDragListContainer::ResetScroll() {
  scroll_.Settle();
  items_.Relayout();
  items_.SetPosition(0, 0);
}

void CDragListContainer::OnPointerUp(const PointerEvent&) {
  edgeScroll_.Stop();
  if (layout_.Drop()) ReportOrder();
}

int CDragListContainer::ItemStep() const {
  const CView* first = items_.GetFirstChild();
  return first ? (IsVertical() ? first->GetHeight() : first->GetWidth()) + layout_.spacing : 0;
}

bool CDragListContainer::OnWheel(int notches) {
  const CView& port = scroll_.GetView();
  const bool scrolls = IsVertical() ? items_.GetHeight() > port.GetHeight() : items_.GetWidth() > port.GetWidth();
  // Also at either end the turn is used up, rather than moving a focus elsewhere on the page.
  if (scrolls) scroll_.ScrollBy(layout_.axis, notches * ItemStep());
  return scrolls;
}

void CDragListContainer::ScrollUnderDraggedItem() {
  CView* item = layout_.Dragged();
  if (!item) return edgeScroll_.Stop();
  for (const Edge edge : {Edge::Leading, Edge::Trailing}) {
    // The farther it reaches over, the faster the list goes, up to an item a tick.
    const int overhang = std::min(scroll_.Overhang(*item, layout_.axis, edge), ItemStep());
    if (overhang <= 0) continue;
    const int moved = scroll_.ScrollBy(layout_.axis, edge == Edge::Leading ? -overhang : overhang);
    // The item stays under the pointer, and so goes on through the items, trading places as it passes them.
    IsVertical() ? item->SetY(item->GetY() - moved) : item->SetX(item->GetX() - moved);
    return;
  }
}

void CDragListContainer::ReportOrder() {
  const ItemOrder order = CurrentOrder();
  if (HasValue(value_)) value_ = order;
  if (HasOwner()) Notify({EventCode::Activated, order});
}

bool CDragListContainer::MoveFocused(Direction way) {
  CView* focused = App().FocusChain().Focused();
  CView* const* item = FindIf(layout_.Items(), [&](const CView* view) { return focused && focused->IsInside(*view); });
  if (!item) return false;
  if (!IsEnabled()) return true;
  const ViewPin pin(focused);
  // At either end the key is used up all the same.
  if (layout_.MoveItem(**item, way)) {
    Focus(focused);
    ReportOrder();
  }
  return true;
}

bool CDragListContainer::Focus(CView* view) {
  if (!view) return false;
  if (view->IsInside(items_)) scroll_.BringIntoView(*view, layout_.axis, layout_.spacing);
  App().SetFocus(view);
  return true;
}

void CDragListContainer::Step(Direction way, ViewEvent beyondEnd) {
  if (!Focus(FindNeighbor(GetView(), items_, way))) GetView().BubbleEvent(beyondEnd);
}

bool CDragListContainer::HandleAction(Action action) {
  switch (action) {
    case Action::Left:
    case Action::Up: Step(Direction::Backward, ViewEvent::Up); return true;
    case Action::Right:
    case Action::Down: Step(Direction::Forward, ViewEvent::Down); return true;
    case Action::Home:
      if (!Focus(App().FocusChain().Navigate(Navigation::FirstEnabled))) return false;
      ScrollToStart(scroll_, items_, layout_.axis, layout_.spacing);  // Also when the focus has left the list.
      return true;
    case Action::End: return Focus(App().FocusChain().Navigate(Navigation::LastEnabled));
    case Action::Plus: return MoveFocused(Direction::Backward);
    case Action::Minus: return MoveFocused(Direction::Forward);
    default: return false;
  }
}

void CDragListContainer::HandleEvent(ViewEvent event) {
  static constexpr struct Key {
    ViewEvent event;
    bool vertical;
    Action action;
  } kKeys[] = {
      {ViewEvent::Left, false, Action::Left},    {ViewEvent::Right, false, Action::Right},
      {ViewEvent::Up, true, Action::Up},         {ViewEvent::Down, true, Action::Down},
      {ViewEvent::PageUp, true, Action::PageUp}, {ViewEvent::PageDown, true, Action::PageDown},
      {ViewEvent::Home, true, Action::Home},     {ViewEvent::End, true, Action::End},
  };
  if (const Key* key = FindBy(kKeys, &Key::event, event); key && key->vertical == IsVertical()) {
    HandleAction(key->action);
  } else if (event == ViewEvent::FocusEntered) {
    PassFocusEntered();
  } else {
    // A row that holds the list must know when the focus has left it.
    GetView().BubbleEvent(event);
  }
}

}  // namespace ui
