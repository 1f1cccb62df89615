#include "ui/containers/drag_flow_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {
namespace {

bool FocusAlongChain(Navigation kind) {
  CView* view = App().FocusChain().Navigate(kind);
  App().SetFocus(view);
  return view != nullptr;
}

}  // namespace

CDragFlowContainer::CDragFlowContainer(CView& parent)
    : CControl(parent),
      host_(CView::Create(Content())),
      layout_(host_.SetLayout(std::make_unique<CDragFlowLayout>())) {}

void CDragFlowContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_.inset = {ScaleX(style_.inset.x), ScaleY(style_.inset.y)};
  layout_.spacing = {ScaleX(style_.spacing.x), ScaleY(style_.spacing.y)};
  host_.Relayout();
}

bool CDragFlowContainer::HandleAction(Action action) {
  switch (action) {
    case Action::Left:
    case Action::Up: return FocusAlongChain(Navigation::Previous);
    case Action::Right:
    case Action::Down: return FocusAlongChain(Navigation::Next);
    case Action::End: return FocusAlongChain(Navigation::LastEnabled);
    case Action::Home: App().FocusFirst(); return true;
    default: return false;
  }
}

void CDragFlowContainer::HandleEvent(ViewEvent event) {
  // The items turn their arrow keys into events.
  const auto way = DirectionOf(event);
  if (!way) return CControl::HandleEvent(event);
  if (!HandleAction(way == Direction::Forward ? Action::Right : Action::Left)) GetView().BubbleEvent(event);
}

void CDragFlowContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(host_);
}

void CDragFlowContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(host_);
}

}  // namespace ui
