// Letting the pointer drag, resize and fling a view.
#pragma once

#include <array>
#include <limits>

#include "ui/motion/animation.h"
#include "ui/view.h"

namespace ui {

enum class Axes { Horizontal = 0, Vertical = 1, Both = 2 };

/// Where a position or a size may lie. When the two cross, the maximum holds.
struct Limits {
  static constexpr int kNone = std::numeric_limits<int>::max();

  kit::PixelPoint minimum{-kNone, -kNone}, maximum{kNone, kNone};

  constexpr kit::PixelPoint Hold(kit::PixelPoint p) const {
    return {std::min(std::max(p.x, minimum.x), maximum.x), std::min(std::max(p.y, minimum.y), maximum.y)};
  }
};

/// Holds the pointer's capture from a press to its release.
class CTracker : public CPointerListener {
 public:
  bool Active() const { return active_; }

  Weak<CView> target;
  Axes axes = Axes::Both;
  Limits limits;

 protected:
  ~CTracker() = default;

  /// False without a target.
  bool Begin();
  /// False when there was no press.
  bool End();
  kit::PixelPoint PressPoint() const { return press_; }

 private:
  void OnCaptureLost() override { End(); }

  kit::PixelPoint press_;
  bool active_ = false;
};

/// Pixels per second.
using Velocity = kit::PointOf<double>;

class CDragTracker final : public CTracker {
 public:
  void BeginDrag();
  /// How fast the target was let go; zero after a short or slow drag.
  Velocity EndDrag();
  void OnPointerMove(kit::PixelPoint at) override;
  /// Moves the target along the tracker's axes, within its limits.
  void Place(kit::PixelPoint position) const;

  /// The pointer holds a scroll thumb, so the target goes the other way, and farther.
  bool thumbMode = false;

 private:
  void Sample(kit::PixelPoint at);

  kit::PixelPoint grabOffset_, lastPoint_;
  double lastTime_ = 0;
  std::array<Velocity, 5> samples_{};
  size_t sampleCount_ = 0;
};

class CResizeTracker final : public CTracker {
 public:
  void BeginResize();
  void EndResize() { End(); }
  void OnPointerMove(kit::PixelPoint at) override;

 private:
  kit::PixelPoint sizeAtPress_;
};

/// Drags a view, then lets it glide to a stop.
class CKineticScroll {
 public:
  void OnPress();
  void OnRelease();
  void StopFling() { fling_.Stop(); }

  /// Its target, axes and limits are the fling's too.
  CDragTracker tracker;
  /// A fling ends on a multiple of this; 0 is anywhere.
  kit::PixelPoint snapStep;

 private:
  Slide path_;
  CAnimation fling_{0, EaseOutQuad, [this](double progress) { tracker.Place(path_.At(progress)); }};
};

}  // namespace ui
