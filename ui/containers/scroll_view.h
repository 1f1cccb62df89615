// A viewport over one view, which the pointer drags and flings.
#pragma once

#include "ui/element.h"
#include "ui/motion/trackers.h"

namespace ui {

/// The top or left, and the bottom or right.
enum class Edge { Leading, Trailing };

/// A viewport over one view, which the pointer can drag and fling. A vertical one draws a thumb.
class CScrollView : public CElement {
 public:
  /// With `Axes::Both` it scrolls sideways, and also up and down when the content is too high.
  CScrollView(CView& parent, Axes axes);

  /// `content` is a child of this element's view.
  void AttachContent(CView& content);
  /// A new, attached content view.
  CView& CreateContent();
  void SetAxes(Axes axes) { kinetic_.tracker.axes = axes; }
  void UpdateScrollRanges();

  /// How far `item` reaches over that edge of the viewport; not above 0 when it does not.
  int Overhang(const CView& item, Axes axis, Edge edge) const;
  bool SticksOut(const CView& item, Axes axis, Edge edge) const { return Overhang(item, axis, edge) > 0; }
  /// Slides the content until the item's edge lies `margin` inside the viewport's.
  void AlignChildView(const CView& item, Axes axis, Edge edge, int margin);
  /// Aligns the item with whichever edge it reaches over, if any.
  void BringIntoView(const CView& item, Axes axis, int margin);
  /// Shows at once up to `distance` pixels more of the content's end, or of its start when negative. The result is the
  /// content's own move, which goes the other way: negative while it scrolls toward the end.
  int ScrollBy(Axes axis, int distance);
  /// Ends a slide at once and stops a fling, so that positions can be relied on.
  void Settle();

  /// Empty while there is none.
  kit::PixelRect Thumb() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void HandleEvent(ViewEvent event) override;
  void OnWidthChanged() override { UpdateScrollRanges(); }
  void OnHeightChanged() override { UpdateScrollRanges(); }

 private:
  static constexpr uint32_t kSlideMilliseconds = 100;

  void OnSlideStep(double progress);
  void RedrawThumb();

  CView& thumb_;
  Weak<CView> content_;
  CKineticScroll kinetic_;
  Slide path_;
  CAnimation slide_{kSlideMilliseconds, EaseInCubic, [this](double progress) { OnSlideStep(progress); }};
  CDelegate onContentMoved_{[this] { RedrawThumb(); }};
  CDelegate onContentResized_{[this] { UpdateScrollRanges(); }};
};

}  // namespace ui
