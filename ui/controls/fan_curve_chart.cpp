#include "ui/controls/fan_curve_chart.h"

#include "platform/algorithm.h"
#include "platform/print.h"
#include "ui/application.h"
#include "ui/application_hooks.h"
#include "ui/containers/drag_layout.h"
#include "ui/root_element.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr size_t kFirstHandle = 1, kLastHandle = FAN_CURVE::kPoints - 2;
constexpr int kLeastDegreesApart = 5;

constexpr Color kPresetColor = 0xFFF2B700, kSavedColor = 0xFFCCCCCC, kLiveColor = 0xFFFF0000;

kit::Paint CurvePaint(Color color) { return {.color = color, .antiAlias = true, .strokeWidth = 2}; }

kit::PixelPoint OnScreen(const FAN_CURVE& curve, size_t index) {
  return {ScaleX(curve.x[index]), ScaleY(curve.y[index])};
}

int Unscaled(int length, float scale) { return static_cast<int>(static_cast<float>(length) / scale + 0.5F); }

void MoveAcross(FAN_CURVE& curve, size_t index, int x) {
  const int lowest = ChartTemperature(curve.x[index - 1]) + (index == kFirstHandle ? 0 : kLeastDegreesApart);
  const int highest = ChartTemperature(curve.x[index + 1]) - (index == kLastHandle ? 0 : kLeastDegreesApart);
  // Stored points may lie so close that there is no room between them.
  if (lowest > highest) return;
  const int temperature = std::clamp(ChartTemperature(x), lowest, highest);
  curve.x[index] = temperature == ChartTemperature(x) ? x : ChartX(temperature);
}

void MoveUpOrDown(FAN_CURVE& curve, size_t index, int y) {
  y = std::max(std::min(y, curve.y.front()), curve.y.back());
  for (size_t i = kFirstHandle; i < index; ++i) curve.y[i] = std::max(curve.y[i], y);
  curve.y[index] = y;
  for (size_t i = index + 1; i <= kLastHandle; ++i) curve.y[i] = std::min(curve.y[i], y);
}

}  // namespace

void MoveFanPoint(FAN_CURVE& curve, size_t index, kit::PixelPoint wanted) {
  if (index < kFirstHandle || index > kLastHandle) return;
  if (wanted.x != curve.x[index]) MoveAcross(curve, index, std::clamp(wanted.x, 0, kFanChartWidth));
  if (wanted.y != curve.y[index]) MoveUpOrDown(curve, index, std::clamp(wanted.y, 0, kFanChartHeight));
}

std::vector<kit::Point> FanCurveLine(const FAN_CURVE& curve, const CFrameElement& control, kit::PixelPoint origin) {
  std::vector<kit::Point> line;
  const auto add = [&](int x, int y) { line.push_back({static_cast<float>(x), static_cast<float>(y)}); };
  add(origin.x, control.Content().GetHeight() - origin.y);
  add(origin.x, origin.y + ScaleY(curve.y.front()));
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) add(origin.x + ScaleX(curve.x[i]), origin.y + ScaleY(curve.y[i]));
  add(control.GetView().GetWidth() - origin.x, origin.y + ScaleY(curve.y.back()));
  return line;
}

void CFanPointLayout::OnChildAdded(CView&, CView& child) {
  AddItem(child);
  SetDraggable(child, true);
  child.AddObserver(onHandleMoved_, Change::X);
  child.AddObserver(onHandleMoved_, Change::Y);
}

void CFanPointLayout::Layout(CView&) {
  for (size_t i = 0; i < Items().size(); ++i) {
    CView& handle = *Items()[i];
    handle.SetVisible(dragEnabled && i >= kFirstHandle && i <= kLastHandle);
    if (i >= FAN_CURVE::kPoints) continue;
    const auto [x, y] = OnScreen(points, i);
    if (handle.GetX() != x || handle.GetY() != y) handle.SetPosition(x, y);
  }
}

void CFanPointLayout::FollowDrag() {
  const auto index = IndexIf(Items(), [](const CView* handle) { return IsBeingDragged(*handle); });
  if (!dragEnabled || !index || *index >= FAN_CURVE::kPoints) return;
  CView& handle = *Items()[*index];

  // A coordinate that has not moved keeps its value, which the screen's scale could round off.
  const kit::PixelPoint shown = OnScreen(points, *index);
  MoveFanPoint(points, *index,
               {handle.GetX() == shown.x ? points.x[*index] : Unscaled(handle.GetX(), UiScaleX),
                handle.GetY() == shown.y ? points.y[*index] : Unscaled(handle.GetY(), UiScaleY)});
  handle.GetParent()->Relayout();
  if (onPointMoved) onPointMoved(*index);
}

CFanCurveChart::CFanCurveChart(CView& parent)
    : CControl(parent),
      pointArea_(CView::Create(Content())),
      layout_(pointArea_.SetLayout(std::make_unique<CFanPointLayout>())) {
  layout_.onPointMoved = [this](size_t index) {
    GetView().Invalidate();
    ShowDragTooltip(index);
  };
}

void CFanCurveChart::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::OriginX) origin_.x = property.number;
    if (property.id == Prop::OriginY) origin_.y = property.number;
    if (property.id != Prop::FanSettings || !property.record) continue;
    settings = *static_cast<const FAN_SETTINGS*>(property.record);
    zeroStart = settings.fanOffEnabled != 0;
    savedValue = settings.typeSelector;
    layout_.points = settings.manual;
  }
  pointArea_.Relayout();
  GetView().Invalidate();
}

void CFanCurveChart::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(pointArea_);
}

void CFanCurveChart::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(pointArea_);
}

void CFanCurveChart::SetMode(FanMode mode) {
  mode_ = mode;
  layout_.dragEnabled = mode == FanMode::Manual;
  pointArea_.Relayout();
  GetView().Invalidate();
}

void CFanCurveChart::SavePoints() {
  settings.manual = layout_.points;
  settings.fanOffEnabled = zeroStart;
  settings.typeSelector = savedValue;
  if (mode_ == FanMode::Manual) modified = false;
  GetView().Invalidate();
}

void CFanCurveChart::RestorePoints() {
  if (mode_ != FanMode::Manual) return;
  layout_.points = settings.manual;
  pointArea_.Relayout();
  SavePoints();
}

void CFanCurveChart::ShowDragTooltip(size_t index) const {
  constexpr kit::PixelPoint kRoomNeeded{115, 57};
  constexpr int kWidth = 140, kBelowCursor = 32;
  CRootElement& root = CRootElement::GetInstance();
  const auto [x, y] = App().pointer;
  if (x + kRoomNeeded.x >= root.GetView().GetWidth() || y + kRoomNeeded.y >= root.GetView().GetHeight()) return;

  CView& tip = root.Tooltip().GetView();
  tip.SetWidth(ScaleX(kWidth));
  const int degrees = ChartTemperature(layout_.points.x[index]), percent = ChartDuty(layout_.points.y[index]);
  std::u16string text = Hooks.fanPointText(degrees, percent);
  if (text.empty()) text = Format(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", degrees, percent);
  root.Tooltip().SetText(text);
  tip.SetPosition(x, y + kBelowCursor);
  tip.SetVisible(true);
  tip.BringToFront();
}

void CFanCurveChart::OnPointerUp(const PointerEvent&) {
  CRootElement::GetInstance().Tooltip().GetView().SetVisible(false);
  modified = true;
  if (GetUserData()) Notify({EventCode::Activated});
}

void CFanCurveChart::DrawManualCurve(kit::Canvas& canvas, FAN_CURVE curve, Color color) const {
  // The first point is not part of it: the line comes in level with the first handle, or along the bottom.
  curve.x.front() = curve.x[kFirstHandle];
  curve.y.front() = curve.y[kFirstHandle];
  std::vector<kit::Point> line = FanCurveLine(curve, *this, origin_);
  if (zeroStart) line[1] = {line[2].x, line[0].y};
  canvas.DrawPolyline(line, CurvePaint(color));
}

void CFanCurveChart::Draw(kit::Canvas& canvas) {
  CControl::Draw(canvas);
  if (layout_.Items().empty()) return;
  if (mode_ == FanMode::Manual) {
    DrawManualCurve(canvas, settings.manual, kSavedColor);
    DrawManualCurve(canvas, layout_.points, kLiveColor);
  } else if (const FAN_CURVE* preset = settings.CurveOf(mode_)) {
    canvas.DrawPolyline(FanCurveLine(*preset, *this, origin_), CurvePaint(kPresetColor));
  }
}

}  // namespace ui
