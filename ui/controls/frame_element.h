// The frame element: a frame of fill, border and ring around a content view.
#pragma once

#include "ui/element.h"
#include "ui/motion/trackers.h"

namespace ui {

/// What a press on a frame element starts.
enum class Tracking { None, Drag, Resize, Kinetic };

/// An element that draws a frame and holds a content view inside its view's margins.
class CFrameElement : public CElement {
 public:
  struct Frame {
    Color fill = 0, border = 0, ring = 0xFF000000;
    int cornerRadius = 0;
    /// From the view's edge. The ring glows into this room.
    int inset = 3;
  };

  explicit CFrameElement(CView& parent);

  /// Clips its children.
  CView& Content() const { return content_; }

  void SetTracking(Tracking tracking) { tracking_ = tracking; }
  Tracking GetTracking() const { return tracking_; }
  CDragTracker& DragTracker() { return drag_; }
  CResizeTracker& ResizeTracker() { return resize_; }
  CKineticScroll& KineticScroll() { return kinetic_; }
  bool IsDragging() const { return drag_.Active(); }

  bool HasContent() const override;
  void Draw(kit::Canvas& canvas) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  /// These fit the content view.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  const Frame& GetFrame() const { return frame_; }
  void SetFrameColors(Color border, Color fill);

 protected:
  /// Gives a view the content's width or height, unless it sizes that itself.
  void StretchWidth(CView& view) const;
  void StretchHeight(CView& view) const;

  Frame frame_;

 private:
  CView& content_;
  Tracking tracking_ = Tracking::None;
  CDragTracker drag_;
  CResizeTracker resize_;
  CKineticScroll kinetic_;
};

}  // namespace ui
