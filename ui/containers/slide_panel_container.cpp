#include "ui/containers/slide_panel_container.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr int kCornerSize = 20;

}  // namespace

CSlidePanelContainer::CSlidePanelContainer(CView& parent)
    : CControl(parent),
      items_(CView::Create(Content())),
      layout_(items_.SetLayout(std::make_unique<CLinearLayout>(false))) {
  items_.SetVisible(false);
}

void CSlidePanelContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  layout_.vertical = style_.orientation == 0;
  const auto scale = layout_.vertical ? ScaleY : ScaleX;
  layout_.startOffset = scale(style_.startOffset);
  layout_.spacing = scale(style_.itemSpacing);
  style_.images[Appearance::Normal].ShowOn(items_);
  items_.Relayout();
}

void CSlidePanelContainer::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(items_);
}

void CSlidePanelContainer::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(items_);
}

void CSlidePanelContainer::OnPointerEnter(const PointerEvent& event) {
  const CView& view = GetView();
  if (open_ || slide_.Running() || event.x < view.GetWidth() - kCornerSize || event.y > kCornerSize) return;
  if (!home_) home_ = {view.GetX(), view.GetY()};
  StartSlide(true);
}

void CSlidePanelContainer::OnPointerLeave(const PointerEvent& event) {
  const int x = event.x + (event.hit ? *event.hit : GetView()).GetAbsoluteX();
  if (open_ && !slide_.Running() && x < GetView().GetAbsoluteX()) StartSlide(false);
}

void CSlidePanelContainer::StartSlide(bool open) {
  const kit::PixelPoint away{home_->x + GetView().GetWidth(), home_->y};
  open_ = open;
  path_ = open ? Slide{away, *home_} : Slide{*home_, away};
  slide_.Start();
  SetItemsFocusable(open);
}

void CSlidePanelContainer::SetItemsFocusable(bool on) {
  for (CView& item : items_.Children()) App().RegisterFocusable(item, on);
}

void CSlidePanelContainer::OnAnimationStep(double progress) {
  const auto [x, y] = path_.At(progress);
  GetView().SetPosition(x, y);
  GetView().SetVisible(true);
  items_.SetVisible(true);
}

void CSlidePanelContainer::OnAnimationEnd() {
  GetView().SetPosition(home_->x, home_->y);
  if (open_) return;
  GetView().SetVisible(false);
  items_.SetVisible(false);
  App().EnsureFocus();
}

bool CSlidePanelContainer::HandleAction(Action action) {
  if (action != Action::Up && action != Action::Down) return false;
  CView* next = FindNeighbor(GetView(), items_, action == Action::Up ? Direction::Backward : Direction::Forward);
  App().SetFocus(next);
  return next != nullptr;
}

void CSlidePanelContainer::HandleEvent(ViewEvent event) {
  switch (event) {
    case ViewEvent::Up: HandleAction(Action::Up); return;
    case ViewEvent::Down: HandleAction(Action::Down); return;
    case ViewEvent::FocusEntered: return PassFocusEntered(false);
    default: return GetView().BubbleEvent(event);
  }
}

}  // namespace ui
