// Where a view lies and how large it is.
#include "ui/element.h"
#include "ui/screen.h"

namespace ui {
namespace {

/// Nothing for a view that is not aligned.
std::optional<int> AlignedPosition(Align align, int margin, int length, std::optional<int> room) {
  if (align == Align::Start) return margin;
  if (align == Align::None || !room) return std::nullopt;
  return align == Align::Center ? (*room - length) / 2 : *room - margin - length;
}

/// How far a span must move to lie inside another; the leading edge counts first.
int ShiftInto(int start, int end, int outerStart, int outerEnd) {
  return start < outerStart ? outerStart - start : std::min(0, outerEnd - end);
}

}  // namespace

kit::PixelPoint CView::OffsetInParent() const {
  if (!origin_ || !parent_) return position_;
  const kit::PixelRect origin = origin_->GetBounds(), parent = parent_->GetBounds();
  return {position_.x + origin.left - parent.left, position_.y + origin.top - parent.top};
}

kit::PixelRect CView::GetBounds() const {
  auto bounds = kit::PixelRect::At(0, 0, width_, height_);
  for (const CView* view = this; view; view = view->origin_ ? view->origin_.get() : view->parent_) {
    bounds = bounds.Moved(view->position_.x, view->position_.y);
  }
  return bounds;
}

CView* CView::HitTestChild(kit::PixelPoint at, bool inputOnly) {
  if (!visible_) return nullptr;
  const bool inside = HitTest(at);
  for (CView* child = lastChild_; child && (inside || !clipChildren_); child = child->prevSibling_) {
    CView* hit = child->HitTestChild(at, inputOnly);
    if (hit && (hit->inputEnabled_ || !inputOnly)) return hit;
  }
  return inside ? this : nullptr;
}

void CView::SetX(int x) { Move(position_.x, x, Change::X, &CElement::OnXChanged); }
void CView::SetY(int y) { Move(position_.y, y, Change::Y, &CElement::OnYChanged); }
void CView::SetWidth(int width) { Resize(width_, width, Change::Width, &CElement::OnWidthChanged); }
void CView::SetHeight(int height) { Resize(height_, height, Change::Height, &CElement::OnHeightChanged); }

void CView::SetPosition(int x, int y) {
  SetX(x);
  SetY(y);
}

void CView::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::Move(int& coordinate, int value, Change change, void (CElement::*tell)()) {
  const bool changed = coordinate != value;
  if (changed) ChangeCoveredArea([&] { coordinate = value; });
  NotifyObservers(change);
  if (element_) (*element_.*tell)();
  if (changed && parent_) parent_->OnChildGeometryChanged(!pinned_);
}

void CView::Resize(int& length, int value, Change change, void (CElement::*tell)()) {
  const bool changed = length != value;
  {
    // The children follow the new size; the size must not follow them back.
    const ScopedValue resizing(resizing_, true);
    if (changed) {
      ChangeCoveredArea([&] { length = value; });
      cache_ = snapshot_ = {};
      Invalidate();
      RunLayout();
      Realign();
    }
    NotifyObservers(change);
    if (element_) (*element_.*tell)();
  }
  if (changed && parent_) parent_->OnChildGeometryChanged(true);
  if (keepInsideClip_) KeepInsideClipAncestor();
}

void CView::SetOrigin(CView* origin) {
  if (origin && origin->IsInside(*this)) return;
  ChangeCoveredArea([&] { origin_ = origin == parent_ ? nullptr : origin; });
  if (origin_) origin_->isOrigin_ = true;
}

void CView::SetHorizontalAlign(Align align) {
  horizontalAlign_ = align;
  Realign();
}

void CView::SetVerticalAlign(Align align) {
  verticalAlign_ = align;
  Realign();
}

void CView::Realign() {
  const auto align = [](CView& view) {
    const CView* parent = view.parent_;
    const auto roomX = parent ? std::optional(parent->width_) : std::nullopt;
    const auto roomY = parent ? std::optional(parent->height_) : std::nullopt;
    if (const auto x = AlignedPosition(view.horizontalAlign_, view.margin_.x, view.width_, roomX)) view.SetX(*x);
    if (const auto y = AlignedPosition(view.verticalAlign_, view.margin_.y, view.height_, roomY)) view.SetY(*y);
  };
  // Only its own and its children's places depend on a view's size.
  align(*this);
  for (CView& child : Children()) align(child);
}

void CView::FitToChildren() {
  if (resizing_ || !(autoSize_ || autoWidth_ || autoHeight_)) return;
  int right = 0, bottom = 0;
  for (const CView& child : Children()) {
    if (!child.visible_) continue;
    right = std::max(right, child.position_.x + child.width_);
    bottom = std::max(bottom, child.position_.y + child.height_);
  }
  if (right != width_ && (autoSize_ || autoWidth_)) SetWidth(leftPad_ + rightPad_ + right);
  if (bottom != height_ && (autoSize_ || autoHeight_)) SetHeight(bottom);
}

void CView::KeepInsideClipAncestor() {
  const CView* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const kit::PixelRect outer = ancestor->GetBounds(), own = GetBounds();
  SetPosition(position_.x + ShiftInto(own.left, own.right, outer.left, outer.right),
              position_.y + ShiftInto(own.top, own.bottom, outer.top, outer.bottom));
}

void CView::RunLayout() {
  if (!layout_ || layingOut_) return;
  {
    const ScopedValue layingOut(layingOut_, true);
    layout_->Layout(*this);
  }
  if (std::exchange(childMoved_, false)) FitToChildren();
}

CView::LayoutBatch::LayoutBatch(CView* view) {
  if (!view || !view->layout_ || view->layingOut_) return;
  view_ = view;
  view_->AddRef();
  view_->layingOut_ = true;
}

CView::LayoutBatch::~LayoutBatch() {
  if (!view_) return;
  view_->layingOut_ = view_->childMoved_ = false;
  view_->Relayout();
  view_->FitToChildren();
  view_->Release();
}

void CView::Relayout() {
  RunLayout();
  NotifyObservers(Change::LaidOut);
}

void CView::OnChildGeometryChanged(bool relayout) {
  // A pass that moves many children fits the view to them once, at its end.
  if (layingOut_) {
    childMoved_ = true;
    return;
  }
  if (relayout) Relayout();
  FitToChildren();
}

}  // namespace ui
