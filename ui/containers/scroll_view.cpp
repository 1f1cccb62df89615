#include "ui/containers/scroll_view.h"

#include "ui/application.h"

namespace ui {

CScrollView::CScrollView(CView& parent, Axes axes) : CElement(parent), thumb_(CView::Create(GetView())) {
  kinetic_.tracker.axes = axes;
  GetView().SetClipChildren(true);
  GetView().SetInputEnabled(true);
  thumb_.SetBackgroundColor(kit::kWhite);
  // The thumb may lie over the content, whose items would otherwise take the press that should scroll them.
  thumb_.SetInputEnabled(true);
}

void CScrollView::AttachContent(CView& content) {
  content_ = kinetic_.tracker.target = &content;
  thumb_.BringToFront();
  content.AddObserver(onContentMoved_, Change::Y);
  content.AddObserver(onContentResized_, Change::Size);
  UpdateScrollRanges();
}

CView& CScrollView::CreateContent() {
  AttachContent(CView::Create(GetView()));
  return *content_;
}

void CScrollView::UpdateScrollRanges() {
  if (!content_) return;
  kinetic_.tracker.limits = {
      {GetView().GetWidth() - content_->GetWidth(), GetView().GetHeight() - content_->GetHeight()}, {0, 0}};
  RedrawThumb();
}

int CScrollView::Overhang(const CView& item, Axes axis, Edge edge) const {
  const kit::PixelRect port = GetView().GetBounds(), own = item.GetBounds();
  if (axis == Axes::Vertical) return edge == Edge::Leading ? port.top - own.top : own.bottom - port.bottom;
  return edge == Edge::Leading ? port.left - own.left : own.right - port.right;
}

void CScrollView::AlignChildView(const CView& item, Axes axis, Edge edge, int margin) {
  if (!content_) return;
  Settle();
  const int distance = Overhang(item, axis, edge) + margin;
  path_.from = path_.to = {content_->GetX(), content_->GetY()};
  (axis == Axes::Vertical ? path_.to.y : path_.to.x) += edge == Edge::Leading ? distance : -distance;
  slide_.Start();
}

void CScrollView::BringIntoView(const CView& item, Axes axis, int margin) {
  Settle();
  for (const Edge edge : {Edge::Leading, Edge::Trailing}) {
    if (SticksOut(item, axis, edge)) return AlignChildView(item, axis, edge, margin);
  }
}

int CScrollView::ScrollBy(Axes axis, int distance) {
  if (!content_) return 0;
  Settle();
  const bool vertical = axis == Axes::Vertical;
  const kit::PixelPoint from{content_->GetX(), content_->GetY()};
  const kit::PixelPoint to = kinetic_.tracker.limits.Hold(vertical ? kit::PixelPoint{from.x, from.y - distance}
                                                                   : kit::PixelPoint{from.x - distance, from.y});
  content_->SetPosition(to.x, to.y);
  return vertical ? to.y - from.y : to.x - from.x;
}

void CScrollView::Settle() {
  kinetic_.StopFling();
  slide_.Finish();
}

void CScrollView::OnSlideStep(double progress) {
  const kit::PixelPoint at = path_.At(progress);
  if (content_) content_->SetPosition(at.x, at.y);
}

kit::PixelRect CScrollView::Thumb() const {
  constexpr int kFromRight = 10, kWidth = 3, kLeastLength = 10;
  const int height = GetView().GetHeight(), total = content_ ? content_->GetHeight() : 0;
  if (kinetic_.tracker.axes != Axes::Vertical || height <= 0 || total <= height) return {};
  const int length = std::max(height - (total - height) * height / total, kLeastLength);
  const int top = std::max(0, std::min(-content_->GetY() * height / total, height - length));
  return kit::PixelRect::At(GetView().GetWidth() - kFromRight, top, kWidth, length);
}

void CScrollView::RedrawThumb() {
  const kit::PixelRect thumb = Thumb();
  thumb_.SetVisible(!thumb.Empty());
  thumb_.SetSize(thumb.Width(), thumb.Height());
  thumb_.SetPosition(thumb.left, thumb.top);
}

void CScrollView::OnPointerDown(const PointerEvent&) {
  // The event's position is relative to the item that was hit.
  const kit::PixelRect port = GetView().GetBounds();
  kinetic_.tracker.thumbMode = Thumb().Moved(port.left + 1, port.top + 1).Contains(App().pointer);
  slide_.Stop();
  kinetic_.OnPress();
}

void CScrollView::OnPointerUp(const PointerEvent& event) {
  kinetic_.OnRelease();
  CElement::OnPointerUp(event);
}

void CScrollView::HandleEvent(ViewEvent event) {
  using enum ViewEvent;
  for (const ViewEvent local : {Collapse, Expand, PointerEntered, PointerLeft, DropDownClosed}) {
    if (event == local) return;
  }
  GetView().BubbleEvent(event);
}

}  // namespace ui
