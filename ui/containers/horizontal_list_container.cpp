#include "ui/containers/horizontal_list_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {

void CHorizontalListContainer::ApplyProperties(PropertyList properties) {
  CListContainer::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::ActivateOnMove) activateOnMove_ = property.Flag();
    if (property.id == Prop::PassAtEnds) passAtEnds_ = property.Flag();
  }
}

bool CHorizontalListContainer::HandleAction(Action action) {
  switch (action) {
    case Action::Left:
    case Action::Up: return Step(Direction::Backward);
    case Action::Right:
    case Action::Down: return Step(Direction::Forward);
    case Action::Home:
      if (!Focus(App().FocusChain().Navigate(Navigation::FirstEnabled))) return false;
      ScrollToStart(scroll_, items_, Axes::Horizontal, ScaleX(style_.itemSpacing));  // Also when the focus has left.
      return true;
    case Action::End: return Focus(App().FocusChain().Navigate(Navigation::LastEnabled));
    default: return false;
  }
}

void CHorizontalListContainer::HandleEvent(ViewEvent event) {
  if (event == ViewEvent::FocusEntered) return PassFocusEntered();
  if (event != ViewEvent::Left && event != ViewEvent::Right) return GetView().BubbleEvent(event);
  Step(*DirectionOf(event));
}

bool CHorizontalListContainer::Step(Direction way) {
  CView* next = FindNeighbor(GetView(), items_, way);
  if (!next && passAtEnds_) {
    if (way == Direction::Backward) GetView().BubbleEvent(ViewEvent::Left);
    return false;
  }
  if (!next) next = CView::FindFocusable(items_.GetEndChild(way), way);
  const ViewPin pin(next);
  const bool activate = activateOnMove_;
  if (!Focus(next)) return false;
  if (activate && pin.InPlace()) next->HandleAction(Action::Activate);
  return true;
}

bool CHorizontalListContainer::Focus(CView* view) {
  if (!view) return false;
  if (view->IsInside(items_)) scroll_.BringIntoView(*view, Axes::Horizontal, ScaleX(style_.itemSpacing));
  App().SetFocus(view);
  return true;
}

}  // namespace ui
