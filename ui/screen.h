// The screen: one canvas over the whole display, and the dirty rectangles that the next turn draws again.
#pragma once

#include "ui/view.h"

namespace ui {

/// The picture of the whole view tree, and the parts of it that are out of date.
class CScreen : public Singleton<CScreen> {
 public:
  static constexpr size_t kMostDirtyRects = 40;

  /// The screen takes the root's size. False when memory is out.
  bool Attach(CView& root);
  void Detach();

  CView* RootView() const { return root_; }
  const kit::PixelRect& Bounds() const { return bounds_; }
  const kit::Bitmap& Pixels() const { return bitmap_; }
  /// No two of them intersect.
  std::span<const kit::PixelRect> DirtyRects() const { return dirty_; }

  void InvalidateView(const CView& view) { InvalidateArea(view.GetCoveredArea()); }
  void InvalidateArea(kit::PixelRect area);
  /// While such a view is shown, any change composes the whole screen.
  void SetBlurring(CView& view, bool on);
  /// Such a view is composed whole or not at all, because its smoothed edges vary with where they are cut.
  void SetRotated(CView& view, bool on) { on ? rotated_.Add(view) : rotated_.Remove(view); }

  /// Lets the dirty views draw into their caches.
  void Paint();
  /// Rebuilds the dirty rectangles from the caches and copies them to the display.
  void Compose();

  Weak<CView> cursorView, tooltipView;
  /// Gets the keys while nothing has the focus: the view of the current page.
  Weak<CView> keyFallbackView;

 private:
  void WidenDirtyRects();

  Weak<CView> root_;
  kit::PixelRect bounds_;
  kit::Bitmap bitmap_;
  std::vector<kit::PixelRect> dirty_;
  WeakList<CView> blurring_, rotated_;
  bool wasBlurred_ = false;
};

}  // namespace ui
