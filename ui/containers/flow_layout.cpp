#include "ui/containers/flow_layout.h"

#include "platform/algorithm.h"

namespace ui {
namespace {

kit::PixelRect RectAt(int x, int y, const CView& view) {
  return kit::PixelRect::At(x, y, view.GetWidth(), view.GetHeight());
}

const kit::PixelRect* FindOverlap(std::span<const kit::PixelRect> taken, const kit::PixelRect& place) {
  return FindIf(taken, [&place](const kit::PixelRect& rect) { return rect.Intersects(place); });
}

}  // namespace

void CFlowLayout::Layout(CView& host) {
  std::vector<kit::PixelRect> taken;
  for (const CView& child : host.Children()) {
    if (child.GetPinned()) taken.push_back(RectAt(child.GetX(), child.GetY(), child));
  }
  const Direction way = fromBottomRight ? Direction::Backward : Direction::Forward;
  for (CView* child = host.GetEndChild(way); child; child = child->GetSibling(way)) {
    if (child->GetPinned()) continue;
    const auto place =
        fromBottomRight ? PlaceFromBottomRight(host, *child, taken) : PlaceFromTopLeft(host, *child, taken);
    child->SetPosition(place.left, place.top);
    taken.push_back(place);
  }
  UpdateContentHeight(host);
}

// A negative spacing would land on the same neighbour for ever, so it counts as none.
kit::PixelRect CFlowLayout::PlaceFromTopLeft(const CView& host, const CView& child, Rects taken) const {
  auto place = RectAt(inset.x, inset.y, child);
  while (const auto* other = FindOverlap(taken, place)) {
    place = RectAt(other->right + std::max(spacing.x, 0), place.top, child);
    if (place.right > host.GetWidth()) place = RectAt(inset.x, other->bottom + std::max(spacing.y, 0), child);
  }
  return place;
}

kit::PixelRect CFlowLayout::PlaceFromBottomRight(const CView& host, const CView& child, Rects taken) const {
  constexpr int kRightMargin = 10, kGap = 15;
  const int firstX = host.GetWidth() - kRightMargin - child.GetWidth();
  auto place = RectAt(firstX, host.GetHeight() - child.GetHeight(), child);
  while (const auto* other = FindOverlap(taken, place)) {
    place = RectAt(other->left - kGap - child.GetWidth(), place.top, child);
    if (place.left < 0) place = RectAt(firstX, other->top - std::max(spacing.y, 0) - child.GetHeight(), child);
  }
  return place;
}

void CFlowLayout::UpdateContentHeight(const CView& host) {
  int top = INT32_MAX, bottom = INT32_MIN;
  for (const CView& child : host.Children()) {
    if (!child.GetVisible()) break;
    top = std::min(top, child.GetY());
    bottom = std::max(bottom, child.GetY() + child.GetHeight());
  }
  contentHeight_ = bottom > top ? bottom - top + 2 * inset.y : 0;
}

}  // namespace ui
