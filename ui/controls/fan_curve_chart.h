// The editable chart of a fan's duty against the temperature.
#pragma once

#include "platform/contracts/fan_settings.h"
#include "ui/controls/control.h"

namespace ui {

/// The chart's points are design pixels, whatever the screen: 100 degrees across, and 100 % from the bottom up.
inline constexpr int kFanChartWidth = 495, kFanChartHeight = 246;

constexpr int ChartTemperature(int x) { return (2 * 100 * x + kFanChartWidth) / (2 * kFanChartWidth); }
constexpr int ChartDuty(int y) { return (2 * 100 * (kFanChartHeight - y) + kFanChartHeight) / (2 * kFanChartHeight); }
constexpr int ChartX(int temperature) { return (2 * kFanChartWidth * temperature + 100) / (2 * 100); }

/// Moves one of the three middle points as near to `wanted` as the curve allows. They keep 5 degrees from each other
/// and stay between the end points, and the neighbours give way so that the duty never falls from left to right.
void MoveFanPoint(FAN_CURVE& curve, size_t index, kit::PixelPoint wanted);

/// Puts the first five children of its host on the points of a curve, and lets the middle ones move them.
class CFanPointLayout : public CViewLayout {
 public:
  void Layout(CView& host) override;
  void OnChildAdded(CView& host, CView& child) override;

  FAN_CURVE points{};
  /// The handles are hidden unless it is set.
  bool dragEnabled = true;
  std::function<void(size_t index)> onPointMoved;

 private:
  void FollowDrag();

  CDelegate onHandleMoved_{[this] { FollowDrag(); }};
};

/// Shows a preset curve, or the manual one with the handles that are its children. It reports `Activated` when a
/// handle is let go.
class CFanCurveChart : public CControl {
 public:
  explicit CFanCurveChart(CView& parent);

  /// A new settings record also puts the handles on its manual curve.
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &pointArea_; }

  void SetMode(FanMode mode);
  FanMode GetMode() const { return mode_; }
  /// Where the handles are.
  const FAN_CURVE& GetPoints() const { return layout_.points; }
  /// Makes the handles' curve, the zero start and the saved value those of `settings`.
  void SavePoints();
  /// In manual mode, takes the handles back to the saved curve.
  void RestorePoints();

  bool HasContent() const override { return true; }
  void Draw(kit::Canvas& canvas) override;
  bool HandleAction(Action) override { return false; }
  void HandleEvent(ViewEvent event) override { GetView().BubbleEvent(event); }
  void OnPointerUp(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  // Invalidate the view after changing these.
  /// In the chart's pixels. Its manual curve is the saved one.
  FAN_SETTINGS settings{};
  /// The fan stands still up to the first handle.
  bool zeroStart = false;
  uint32_t savedValue = 0;
  bool modified = false;

 private:
  void DrawManualCurve(kit::Canvas& canvas, FAN_CURVE curve, Color color) const;
  void ShowDragTooltip(size_t index) const;

  CView& pointArea_;
  CFanPointLayout& layout_;
  kit::PixelPoint origin_;
  FanMode mode_ = FanMode::Manual;
};

/// The line of a curve in a control whose axes start at `origin`: up the left edge, through the points, and level to
/// the right edge.
std::vector<kit::Point> FanCurveLine(const FAN_CURVE& curve, const CFrameElement& control, kit::PixelPoint origin);

}  // namespace ui
