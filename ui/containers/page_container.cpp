#include "ui/containers/page_container.h"

#include "ui/application.h"
#include "ui/containers/horizontal_list_container.h"
#include "ui/containers/navigation.h"
#include "ui/root_element.h"

namespace ui {
namespace {

enum class Route { Search, Ignore, Pass };

Route RouteOf(NavigationMode mode, ViewEvent arrow) {
  using enum NavigationMode;
  if (IsTab(arrow)) return Route::Pass;
  if (arrow == ViewEvent::Left || arrow == ViewEvent::Right || mode == Wrap || mode == List) return Route::Search;
  return mode == RowPassBoth || mode == (arrow == ViewEvent::Up ? RowPassUp : RowPassDown) ? Route::Pass
                                                                                           : Route::Ignore;
}

/// Lets the list around a view scroll to its end. A page would only start over.
void OfferEndToLists(CView& view) {
  const ViewPin pin(&view);
  for (CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (!ElementAs<CPageContainer>(ancestor) && ancestor->HandleAction(Action::End)) return;
  }
}

}  // namespace

CPageContainer::~CPageContainer() {
  if (transition_.Running()) PageTransitionIdle = true;
}

void CPageContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::NavigationMode) mode_ = property.As<NavigationMode>();
    if (property.id == Prop::TickPeriod) timer_.Start(property.As<uint8_t>(), [this] { OnTimer(); });
    if (property.id == Prop::ClipChildren) GetView().SetClipChildren(true);
  }
}

void CPageContainer::OnTimer() { Notify({EventCode::Tick}); }

void CPageContainer::PlayTransition() {
  if (!home_) home_ = {GetView().GetX(), GetView().GetY()};
  if (fade_) GetView().SetVisible(true);
  transition_.Start();
  PageTransitionIdle = false;
  // Without this the page would show at its home for one turn.
  OnTransitionStep(0);
}

void CPageContainer::OnTransitionStep(double progress) {
  if (fade_) return GetView().SetAlpha(static_cast<uint8_t>((1 - progress) * kit::kOpaque));
  const kit::PixelPoint at = Slide{{home_->x + GetView().GetWidth(), home_->y}, *home_}.At(progress);
  GetView().SetPosition(at.x, at.y);
}

void CPageContainer::OnTransitionEnd() {
  // A fade may have cut a slide short, or the other way round.
  GetView().SetPosition(home_->x, home_->y);
  GetView().SetAlpha(kit::kOpaque);
  if (std::exchange(fade_, false)) GetView().SetVisible(false);
  PageTransitionIdle = true;
}

bool CPageContainer::HandleAction(Action action) {
  if (MoveAlongFocusChain(action)) return true;
  return Notify({.code = static_cast<EventCode>(action), .character = App().key.Key.UnicodeChar}).handled;
}

bool CPageContainer::MoveAlongFocusChain(Action action) {
  CFocusChain& chain = App().FocusChain();
  const auto move = [&chain](Navigation step, Navigation aroundTheEnd) {
    CView* view = chain.Navigate(step);
    if (!view) view = chain.Navigate(aroundTheEnd);
    chain.SetFocus(view);
    return view != nullptr;
  };
  switch (action) {
    case Action::Left:
    case Action::Up:
    case Action::BackTab: return move(Navigation::Previous, Navigation::Last);
    case Action::Right:
    case Action::Down:
    case Action::Tab: return move(Navigation::Next, Navigation::First);
    case Action::Home: chain.FocusFirst(); return true;
    case Action::End:
      if (!move(Navigation::LastEnabled, Navigation::LastEnabled)) return false;
      if (chain.Focused()) OfferEndToLists(*chain.Focused());
      return true;
    default: return false;
  }
}

void CPageContainer::HandleEvent(ViewEvent event) {
  if (!GetView().GetParent()) return;
  if (mode_ == NavigationMode::Transparent || event == ViewEvent::DropDownClosed) return GetView().BubbleEvent(event);
  const bool panes = mode_ == NavigationMode::Panes || mode_ > NavigationMode::Transparent;
  if (event == ViewEvent::FocusEntered) return PassFocusEntered(!panes);
  if (const auto way = DirectionOf(event)) panes ? OnArrowInPanes(event, *way) : OnArrowInList(event, *way);
}

void CPageContainer::OnArrowInList(ViewEvent event, Direction way) {
  const bool underRoot = ElementAs<CRootElement>(GetView().GetElementAncestor());
  // Above a page there is nobody to take Tab. A page of panels takes it from stop to stop, any other goes round its
  // own children as the arrows do.
  if (underRoot && IsTab(event) && mode_ == NavigationMode::Wrap) {
    FocusTabStop(GetView(), way);
    return;
  }
  const Route route = underRoot && IsTab(event) ? Route::Search : RouteOf(mode_, event);
  if (route == Route::Pass) return GetView().BubbleEvent(event);
  if (route == Route::Ignore) return;
  const bool wraps = underRoot || (mode_ != NavigationMode::List && mode_ != NavigationMode::RowClosed);
  // Up and down step to the next control on the way, also into a panel whose focus was elsewhere; sideways and Tab
  // go back to where the focus was in the panel.
  const bool resume = event != ViewEvent::Up && event != ViewEvent::Down;
  if (!FocusNeighbor(GetView(), way, wraps, resume) && !wraps && mode_ == NavigationMode::List)
    GetView().BubbleEvent(event);
}

void CPageContainer::OnArrowInPanes(ViewEvent event, Direction way) {
  if (event == ViewEvent::Up || event == ViewEvent::Down) return;
  const bool cycles = IsTab(event);
  if (!FocusNeighbor(GetView(), way, cycles) && !cycles) GetView().BubbleEvent(event);
}

void CWrapPageContainer::HandleEvent(ViewEvent event) {
  if (event == ViewEvent::FocusEntered) return PassFocusEntered();
  if (const auto way = DirectionOf(event)) FocusNeighbor(GetView(), *way, true);
}

void CNorvSetupPageContainer::HandleEvent(ViewEvent event) {
  const auto pin = KeepAlive();
  switch (event) {
    case ViewEvent::Left: return SteerList(Action::Left);
    case ViewEvent::Right: return SteerList(Action::Right);
    case ViewEvent::Tab:
    case ViewEvent::BackTab: return GetView().BubbleEvent(event);
    case ViewEvent::FocusEntered: PassFocusEntered(); return ReportFocusedItem();
    default: return;
  }
}

void CNorvSetupPageContainer::SteerList(Action action) {
  // A list that does not wrap hands the key back at its end.
  if (steering_) return;
  const ScopedValue steering(steering_, true);
  for (CView& child : GetView().Children()) {
    if (!ElementAs<CHorizontalListContainer>(&child)) continue;
    child.HandleAction(action);
    return;
  }
}

void CNorvSetupPageContainer::ReportFocusedItem() {
  const CView* page = GetView().GetActiveChild();
  if (!ElementAs<CPageContainer>(page)) return;
  if (const CControl* control = ControlOf(page->FindActiveLeaf()))
    Notify({.code = EventCode::ItemFocused, .item = control->GetUserData()});
}

}  // namespace ui
