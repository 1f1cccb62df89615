#include "ui/controls/dial_gauge.h"

#include "ui/controls/format.h"
#include "ui/text/fonts.h"

namespace ui {
namespace {

constexpr int kFullScale = 900;
constexpr int kFullCircle = 360;
/// Angles count from the right, and everything is drawn pointing up.
constexpr int kQuarterTurn = 90;
constexpr kit::PixelPoint kNeedlePivot{100, 100};
constexpr Color kInk = 0xFF404040;

constexpr int kValueFontSize = 18, kLabelFontSize = 10;
constexpr double kValuePlace = 0.57;
constexpr float kTickRadius = 0.8F, kLabelDrop = 20;

struct Tick {
  int step;
  float width, length;
  Color color;
};
constexpr Tick kMajor{30, 3, 8, 0xFFD06515}, kMinor{6, 2, 5, kInk};

}  // namespace

CDialGauge::CDialGauge(CView& parent)
    : CControl(parent),
      needleA_(CView::Create(Content())),
      needleB_(CView::Create(Content())),
      text_(Make<CTextView>(Content())) {
  needleA_.SetPivot(kNeedlePivot);
  needleB_.SetPivot(kNeedlePivot);
  text_.fontSize = kValueFontSize;
  text_.horizontalAlign = Align::Center;
  text_.GetView().SetAutoSize(true);
  text_.SetColor(kInk);
  text_.SetText(u"0");
}

void CDialGauge::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    faceImage_.Take(property, {Prop::FaceFile, Prop::FacePackage, Prop::FaceIndex});
    needleAImage_.Take(property, {Prop::NeedleAFile, Prop::NeedleAPackage, Prop::NeedleAIndex});
    needleBImage_.Take(property, {Prop::NeedleBFile, Prop::NeedleBPackage, Prop::NeedleBIndex});
    if (property.id == Prop::StartAngle) startAngle_ = property.number;
    if (property.id == Prop::EndAngle) endAngle_ = property.number;
  }
  faceImage_.ShowOn(GetView());
  needleAImage_.ShowOn(needleA_);
  needleBImage_.ShowOn(needleB_);
  GetView().Invalidate();
}

void CDialGauge::SetItemData(ItemData data) {
  CControl::SetItemData(std::move(data));
  const auto* range = std::get_if<NumericRange>(&itemData_);
  if (range && IsSignedKind(valueKind_)) display_ = range->display;
}

void CDialGauge::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  const auto number = static_cast<uint16_t>(ReadControlNumber(NumberOf(value_), valueKind_));
  const double sweep = endAngle_ - startAngle_;
  const int angle = static_cast<int>(sweep * number / kFullScale + startAngle_ + kQuarterTurn);
  needleA_.SetRotation(angle);
  needleB_.SetRotation(angle);
  text_.SetText(FormatControlValue(uint64_t{number}, valueKind_, display_).value_or(u""));
}

void CDialGauge::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(needleA_);
  StretchWidth(needleB_);
  text_.GetView().SetX(static_cast<int>(Content().GetWidth() * kValuePlace));
}

void CDialGauge::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(needleA_);
  StretchHeight(needleB_);
  text_.GetView().SetY(static_cast<int>(Content().GetHeight() * kValuePlace));
}

void CDialGauge::DrawLabel(kit::Canvas& canvas, int angle, float top) const {
  const kit::Font* font = FindFont(std::nullopt, kLabelFontSize);
  // The start has no label, and on a full circle the end lies on it.
  if (!font || angle == 0 || angle == kFullCircle) return;
  const std::u16string label = FormatSignedDecimal(kFullScale * angle / (endAngle_ - startAngle_));
  const int x = (GetView().GetWidth() - kLabelFontSize * static_cast<int>(label.size()) / 2) / 2;
  canvas.DrawText(label, {static_cast<float>(x), top + kMajor.length + kLabelDrop}, *font,
                  {.color = kInk, .antiAlias = true});
}

void CDialGauge::Draw(kit::Canvas& canvas) {
  const kit::PixelPoint middle{GetView().GetWidth() / 2, GetView().GetHeight() / 2};
  const kit::Point center{static_cast<float>(middle.x), static_cast<float>(middle.y)};
  const float top = static_cast<float>(GetView().GetHeight()) * (1 - kTickRadius) / 2;

  for (int angle = 0; angle <= std::min(endAngle_ - startAngle_, kFullCircle); angle += kMinor.step) {
    const kit::Canvas::Saved saved(canvas);
    canvas.Rotate(static_cast<float>(kQuarterTurn + startAngle_ + angle), center);
    const bool major = angle % kMajor.step == 0;
    const Tick& tick = major ? kMajor : kMinor;
    canvas.DrawLine({center.x, top}, {center.x, top + tick.length},
                    {.color = tick.color, .antiAlias = true, .strokeWidth = tick.width});
    if (major) DrawLabel(canvas, angle, top);
  }
}

}  // namespace ui
