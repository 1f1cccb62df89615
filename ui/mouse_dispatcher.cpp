#include "ui/mouse_dispatcher.h"

#include <cstdlib>

#include "ui/element.h"

namespace ui {
namespace {

/// A release may be reported this far from its press, with no move in between, and still click.
constexpr int kClickTolerance = 20;

PointerEvent RelativeTo(const CView& view, kit::PixelPoint at, CView* hit) {
  const kit::PixelRect bounds = view.GetBounds();
  return {at.x - bounds.left, at.y - bounds.top, hit};
}

/// Does nothing without a view.
void Send(CView* view, void (CView::*handler)(const PointerEvent&), kit::PixelPoint at, CView* hit) {
  if (!view) return;
  const ViewPin pin(view);
  const Ref held(hit);
  (view->*handler)(RelativeTo(*view, at, hit));
}

}  // namespace

CView* CMouseDispatcher::HitTest(kit::PixelPoint at) const { return root_ ? root_->HitTestChild(at, true) : nullptr; }

void CMouseDispatcher::OnMove(kit::PixelPoint at) {
  pressPoint_.reset();
  const Weak hit(HitTest(at));
  if (CView* left = hovered_; left != hit) {
    hovered_ = nullptr;
    Send(left, &CView::OnPointerLeave, at, left);
  }
  if (pressed_) return Send(pressed_, &CView::OnPointerMove, at, hit);
  hovered_ = hit;
  Send(hit, &CView::OnPointerEnter, at, hit);
}

void CMouseDispatcher::OnPrimaryDown(kit::PixelPoint at) {
  pressed_ = HitTest(at);
  pressPoint_ = at;
  Send(pressed_, &CView::OnPointerDown, at, pressed_);
}

void CMouseDispatcher::OnPrimaryUp(kit::PixelPoint at) {
  const auto from = std::exchange(pressPoint_, std::nullopt);
  CView* const pressed = pressed_;
  pressed_ = nullptr;
  if (!pressed) return;
  const ViewPin pin(pressed);
  const Ref hit(HitTest(at));
  const bool clicks =
      from && std::abs(at.x - from->x) <= kClickTolerance && std::abs(at.y - from->y) <= kClickTolerance;

  // A click takes the focus first. The field that had it commits as it loses it, and may rebuild the page, which
  // must not hand the focus back to it.
  const Weak<CView> focused = focusChain_.Focused();
  const bool focusElsewhere = focused && focused != pressed;
  if (clicks && focusElsewhere) focusChain_.SetFocus(pressed);
  if (focusElsewhere && focused && hit) {
    const ViewPin focusedPin(focused);
    focused->OnPointerUpOutside(RelativeTo(*hit, at, hit.get()));
  }
  if (pin.InPlace()) Send(pressed, &CView::OnPointerUp, at, hit.get());
  if (clicks && pin.InPlace()) {
    clicking_ = true;
    Send(pressed, &CView::OnClick, at, hit.get());
    clicking_ = false;
  }
}

void CMouseDispatcher::OnDoubleClick(kit::PixelPoint at) {
  CView* const hit = HitTest(at);
  Send(hit, &CView::OnDoubleClick, at, hit);
}

bool CMouseDispatcher::OnWheel(kit::PixelPoint at, int notches) {
  CView* const hit = HitTest(at);
  const ViewPin pin(hit);
  for (CView* view = hit; view; view = view->GetParent()) {
    if (CElement* element = view->GetElement(); element && element->OnWheel(notches)) return true;
  }
  return false;
}

void CMouseDispatcher::CancelPress() {
  pressPoint_.reset();
  OnPrimaryUp({});
}

}  // namespace ui
