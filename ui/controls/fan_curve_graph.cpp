#include "ui/controls/fan_curve_graph.h"

#include "ui/controls/fan_curve_chart.h"
#include "ui/images/image_cache.h"

namespace ui {
namespace {

constexpr uint16_t kAreaImage = 1838;
constexpr Color kSampleLine = 0x77FFFFFF;

template <typename Record>
void TakeRecord(const WIDGET_PROPERTY& property, Record& copy) {
  if (property.record) copy = *static_cast<const Record*>(property.record);
}

}  // namespace

void CFanCurveGraph::ApplyProperty(const WIDGET_PROPERTY& property) {
  switch (property.id) {
    case Prop::Width: return samples_.assign(std::clamp(property.number, 0, kit::Bitmap::kLongestSide), 0);
    case Prop::FanSettings: return TakeRecord(property, settings_);
    case Prop::GraphRecord: return TakeRecord(property, graph_);
    case Prop::OriginX: origin_.x = property.number; return;
    case Prop::OriginY: origin_.y = property.number; return;
    case Prop::CurveColor: curveColor_ = property.As<Color>(); return;
    default: return;
  }
}

void CFanCurveGraph::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) ApplyProperty(property);
  GetView().SetImageVisible(true);
  GetView().Invalidate();
}

void CFanCurveGraph::Draw(kit::Canvas& canvas) {
  CControl::Draw(canvas);
  graph_.mode == GRAPH_RECORD::Mode::Samples ? DrawSamples(canvas) : DrawCurve(canvas);
}

void CFanCurveGraph::DrawCurve(kit::Canvas& canvas) const {
  const FAN_CURVE* chosen = settings_.CurveOf(settings_.mode);
  if (!chosen) return;
  FAN_CURVE curve = *chosen;
  if (settings_.mode == FanMode::Manual) curve.y[0] = curve.y[1];
  canvas.DrawPolyline(FanCurveLine(curve, *this, origin_), {.color = curveColor_, .antiAlias = true});
}

void CFanCurveGraph::DrawSamples(kit::Canvas& canvas) const {
  if (samples_.empty() || graph_.fullScale == 0) return;
  const int height = GetView().GetHeight();
  const kit::Rect whole = kit::ToRect({0, 0, GetView().GetWidth(), height});

  std::vector<kit::Point> line;
  kit::Path area;
  area.MoveTo({0, whole.bottom});
  for (const uint16_t sample : samples_) {
    const int y = height - height * std::min(sample, graph_.fullScale) / graph_.fullScale;
    area.LineTo(line.emplace_back(kit::Point{static_cast<float>(line.size()), static_cast<float>(y)}));
  }
  area.LineTo({line.back().x, whole.bottom}).Close();
  {
    const kit::Canvas::Saved saved(canvas);
    canvas.ClipPath(area, true);
    const kit::Bitmap image =
        CImageCache::GetInstance().GetFirmwareImage({kAreaImage, style_.images[Appearance::Normal].indexed.file});
    canvas.DrawBitmapRect(image, image.Bounds(), whole);
  }
  canvas.DrawPolyline(line, {.color = kSampleLine, .antiAlias = true});
}

}  // namespace ui
