#include "ui/screen.h"

#include "platform/algorithm.h"
#include "ui/frame_buffer.h"
#include "ui/kit/canvas.h"

namespace ui {

bool CScreen::Attach(CView& root) {
  bitmap_ = kit::Bitmap::Allocate(root.GetWidth(), root.GetHeight(), true);
  if (!bitmap_) return false;
  root_ = &root;
  bounds_ = bitmap_.Bounds();
  dirty_.reserve(kMostDirtyRects);
  dirty_.assign(1, bounds_);
  return true;
}

void CScreen::Detach() {
  root_ = cursorView = tooltipView = keyFallbackView = nullptr;
  bounds_ = {};
  bitmap_ = {};
  dirty_.clear();
}

void CScreen::SetBlurring(CView& view, bool on) {
  on ? blurring_.Add(view) : blurring_.Remove(view);
  InvalidateArea(bounds_);
}

void CScreen::InvalidateArea(kit::PixelRect area) {
  area = area.Intersection(bounds_);
  if (area.Empty()) return;
  // A union can reach rectangles that neither part did, so the search starts over after each.
  while (auto* other = FindIf(dirty_, [&area](const kit::PixelRect& rect) { return rect.Intersects(area); })) {
    area = area.Union(*other);
    *other = dirty_.back();
    dirty_.pop_back();
  }
  if (dirty_.size() < kMostDirtyRects) {
    dirty_.push_back(area);
  } else {
    dirty_.assign(1, bounds_);
  }
}

void CScreen::Paint() {
  if (root_) root_->Paint();
}

void CScreen::WidenDirtyRects() {
  bool blurred = false;
  blurring_.ForEach([&blurred](const CView& view) { blurred |= !view.GetCoveredArea().Empty(); });
  if (blurred || wasBlurred_) dirty_.assign(1, bounds_);
  wasBlurred_ = blurred;

  for (bool widened = true; std::exchange(widened, false);) {
    rotated_.ForEach([&](const CView& view) {
      const kit::PixelRect area = view.GetCoveredArea().Intersection(bounds_);
      const auto cuts = [&area](const kit::PixelRect& rect) {
        return rect.Intersects(area) && rect.Union(area) != rect;
      };
      if (!FindIf(dirty_, cuts)) return;
      InvalidateArea(area);
      widened = true;
    });
  }
}

void CScreen::Compose() {
  if (!root_ || dirty_.empty()) return;
  WidenDirtyRects();
  kit::Canvas canvas(bitmap_);
  for (const kit::PixelRect& rect : dirty_) {
    const kit::Canvas::Saved saved(canvas);
    canvas.ClipRect(kit::ToRect(rect));
    root_->Compose(canvas, rect);
  }
  CFrameBuffer::GetInstance().FlushRects(dirty_, bitmap_);
  dirty_.clear();
}

}  // namespace ui
