// The graph of a fan's curve, or of a series of readings.
#pragma once

#include "platform/contracts/fan_settings.h"
#include "ui/controls/control.h"

namespace ui {

struct GRAPH_RECORD {
  enum class Mode : uint32_t { Samples = 0, Curve = 1 };

  Mode mode = Mode::Samples;
  uint16_t reserved = 0;
  /// The sample that reaches the top.
  uint16_t fullScale = 0;
  uint8_t reservedTail[8]{};
};
static_assert(sizeof(GRAPH_RECORD) == 16);

/// A graph to look at: the curve of a fan's current mode, or a series of samples as a filled area.
class CFanCurveGraph : public CControl {
 public:
  explicit CFanCurveGraph(CView& parent) : CControl(parent) {}

  /// The curves of the settings record are in design pixels of the graph.
  void ApplyProperties(PropertyList properties) override;
  CView* GetContentView() override { return &GetView(); }
  /// One for each pixel of the width. Invalidate the view after changing them.
  std::span<uint16_t> Samples() { return samples_; }

  bool HasContent() const override { return true; }
  void Draw(kit::Canvas& canvas) override;

 private:
  void ApplyProperty(const WIDGET_PROPERTY& property);
  void DrawCurve(kit::Canvas& canvas) const;
  void DrawSamples(kit::Canvas& canvas) const;

  std::vector<uint16_t> samples_;
  GRAPH_RECORD graph_;
  FAN_SETTINGS settings_{};
  kit::PixelPoint origin_;
  Color curveColor_ = 0xFFF2B700;
};

}  // namespace ui
