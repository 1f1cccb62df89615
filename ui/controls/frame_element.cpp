#include "ui/controls/frame_element.h"

namespace ui {

CFrameElement::CFrameElement(CView& parent) : CElement(parent), content_(CView::Create(GetView())) {
  drag_.target = resize_.target = kinetic_.tracker.target = &GetView();
  content_.SetClipChildren(true);
  GetView().SetDrawable(true);
}

void CFrameElement::SetFrameColors(Color border, Color fill) {
  if (border == frame_.border && fill == frame_.fill) return;
  frame_.border = border;
  frame_.fill = fill;
  GetView().Invalidate();
}

bool CFrameElement::HasContent() const {
  return GetView().GetPadded() || GetView().GetDrawBorder() || GetView().GetDrawFill();
}

void CFrameElement::Draw(kit::Canvas& canvas) {
  const CView& view = GetView();
  const kit::Rect frame = kit::ToRect(kit::PixelRect{0, 0, view.GetWidth(), view.GetHeight()}.Grown(-frame_.inset));
  if (frame.Empty()) return;
  const auto draw = [&](const kit::Rect& rect, kit::Paint paint) {
    paint.antiAlias = true;
    frame_.cornerRadius > 0 ? canvas.DrawRoundRect(rect, static_cast<float>(frame_.cornerRadius), paint)
                            : canvas.DrawRect(rect, paint);
  };
  constexpr int kGlowMargin = 2;
  constexpr float kHalfPixel = 0.5F;
  if (view.GetPadded())
    draw(frame, {.color = frame_.ring,
                 .blur = kit::Blur{static_cast<float>(frame_.inset - kGlowMargin), kit::BlurStyle::Outer}});
  // The border runs through the middle of the pixels around the fill, which keeps it sharp.
  if (view.GetDrawBorder()) draw(frame.Grown(kHalfPixel), {.color = frame_.border, .strokeWidth = 1});
  if (view.GetDrawFill()) draw(frame, {.color = frame_.fill});
}

void CFrameElement::OnPointerDown(const PointerEvent& event) {
  switch (tracking_) {
    case Tracking::Drag: GetView().BringToFront(); return drag_.BeginDrag();
    case Tracking::Resize: return resize_.BeginResize();
    case Tracking::Kinetic: return kinetic_.OnPress();
    case Tracking::None: return CElement::OnPointerDown(event);
  }
}

void CFrameElement::OnPointerUp(const PointerEvent& event) {
  if (tracking_ == Tracking::Resize) return resize_.EndResize();
  if (tracking_ == Tracking::Kinetic) return kinetic_.OnRelease();
  // The container of a dragged item learns of the drop this way.
  drag_.EndDrag();
  CElement::OnPointerUp(event);
}

void CFrameElement::OnWidthChanged() { content_.SetWidth(GetView().GetWidth() - 2 * GetView().GetHorizontalMargin()); }

void CFrameElement::OnHeightChanged() { content_.SetHeight(GetView().GetHeight() - 2 * GetView().GetVerticalMargin()); }

void CFrameElement::StretchWidth(CView& view) const {
  if (!view.GetAutoWidth()) view.SetWidth(content_.GetWidth());
}

void CFrameElement::StretchHeight(CView& view) const {
  if (!view.GetAutoHeight()) view.SetHeight(content_.GetHeight());
}

}  // namespace ui
