#include "ui/containers/flow_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr int kBandInset = 3;

}  // namespace

CFlowContainer::CFlowContainer(CView& parent)
    : CControl(parent),
      band_(CView::Create(Content())),
      host_(CView::Create(Content())),
      layout_(host_.SetLayout(std::make_unique<CFlowLayout>())) {
  Content().SetClipChildren(false);
  band_.SetY(kBandInset);
  host_.AddObserver(onLaidOut_, Change::LaidOut);
}

void CFlowContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::FlowDirection) direction_ = property.As<FlowDirection>();
  }
  layout_.inset = {ScaleX(style_.inset.x), ScaleY(style_.inset.y)};
  layout_.spacing = {ScaleX(style_.spacing.x), ScaleY(style_.spacing.y)};
  layout_.fromBottomRight = direction_ == FlowDirection::FromBottomRight;
  host_.Relayout();
  FollowItems();
}

void CFlowContainer::FollowItems() {
  CView& view = GetView();
  const int height = layout_.ContentHeight() + 2 * view.GetVerticalMargin();
  if (!view.GetAutoHeight() || view.GetHeight() == height) return;
  const bool grows = height > view.GetHeight();
  view.SetHeight(height);
  // A row that grows under the focus, as one with a picker does when it opens, stays in sight.
  const CView* focused = App().FocusChain().Focused();
  if (grows && focused && focused->IsInside(view)) view.BubbleEvent(ViewEvent::KeepFocusInView);
}

void CFlowContainer::UpdateStateAppearance() {
  // Without a colour of its own the pointer lights the container as the focus does.
  const Color hover = itemHovered_ ? style_.background[Appearance::Hover] : 0;
  const bool lit = itemFocused_ || (itemHovered_ && hover == 0);
  const bool hasImage = style_.images[Appearance::Focused].Id().has_value();
  if (hasImage)
    GetView().SetImageVisible(style_.images[lit ? Appearance::Focused : Appearance::Normal].ShowOn(GetView()));
  band_.SetBackgroundColor(!lit ? hover : hasImage ? 0 : style_.background[Appearance::Focused]);
}

void CFlowContainer::Cycle(ViewEvent event, bool cycles, Direction way) {
  if (!cycles) return GetView().BubbleEvent(event);
  FocusNeighbor(GetView(), way, true);
}

void CFlowContainer::HandleEvent(ViewEvent event) {
  const auto pin = KeepAlive();
  switch (event) {
    case ViewEvent::ItemOrderChanged: return RestoreItemOrder(GetView());
    case ViewEvent::Left: return Cycle(event, direction_ != FlowDirection::Plain, Direction::Backward);
    case ViewEvent::Right: return Cycle(event, direction_ != FlowDirection::Plain, Direction::Forward);
    case ViewEvent::Tab: return Cycle(event, direction_ == FlowDirection::CycleAll, Direction::Forward);
    case ViewEvent::BackTab: return Cycle(event, direction_ == FlowDirection::CycleAll, Direction::Backward);
    case ViewEvent::FocusEntered:
      itemFocused_ = true;
      PassFocusEntered(false);
      Notify({EventCode::RowFocus});
      break;
    case ViewEvent::FocusLeft:
      itemFocused_ = itemHovered_ = false;
      GetView().BubbleEvent(event);
      Notify({EventCode::RowFocus, static_cast<uint64_t>(EventCode::RowFocus)});
      break;
    case ViewEvent::PointerEntered: itemHovered_ = true; break;
    case ViewEvent::PointerLeft: itemHovered_ = false; break;
    default: return GetView().BubbleEvent(event);
  }
  UpdateStateAppearance();
}

void CFlowContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(band_);
  StretchWidth(host_);
}

void CFlowContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(host_);
  band_.SetHeight(std::max(Content().GetHeight() - 2 * kBandInset, 0));
}

}  // namespace ui
