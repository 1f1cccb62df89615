// The layout that puts children in rows that wrap at the host's width.
#pragma once

#include <span>

#include "ui/view.h"

namespace ui {

/// Puts each child, hidden or not, at the first free place of rows that wrap at the host's width. Pinned children are
/// holes in the flow. A change of its fields shows at the next pass.
class CFlowLayout : public CViewLayout {
 public:
  void Layout(CView& host) override;

  /// What the children before the first hidden one take, with the inset above and below.
  int ContentHeight() const { return contentHeight_; }

  kit::PixelPoint inset, spacing;
  /// The last child goes into that corner and the others to its left.
  bool fromBottomRight = false;

 private:
  using Rects = std::span<const kit::PixelRect>;

  kit::PixelRect PlaceFromTopLeft(const CView& host, const CView& child, Rects taken) const;
  kit::PixelRect PlaceFromBottomRight(const CView& host, const CView& child, Rects taken) const;
  void UpdateContentHeight(const CView& host);

  int contentHeight_ = 0;
};

}  // namespace ui
