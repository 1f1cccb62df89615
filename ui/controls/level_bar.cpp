#include "ui/controls/level_bar.h"

namespace ui {
namespace {

constexpr int kRim = 1;
constexpr Color kBarColor = 0xFFF08040;

}  // namespace

CLevelBar::CLevelBar(CView& parent) : CControl(parent), bar_(CView::Create(Content())) {
  bar_.SetPosition(kRim, kRim);
  bar_.SetWidth(2 * kRim);
  GetView().SetBackgroundColor(kit::kWhite);
}

void CLevelBar::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  if (const Color color = style_.background[Appearance::Normal]) bar_.SetBackgroundColor(color);
}

void CLevelBar::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  if (!HasValue(value_)) return;
  const uint64_t percent = uint64_t{std::min(static_cast<uint32_t>(NumberOf(value_)), maximum_)} * kPercent / maximum_;
  bar_.SetWidth(static_cast<int>(std::max(GetView().GetWidth() - 2 * kRim, 0) * percent / kPercent));
  bar_.SetBackgroundColor(GetView().GetForegroundColor() != 0 ? GetView().GetForegroundColor() : kBarColor);
}

void CLevelBar::SetState(ControlState state) {
  CControl::SetState(state);
  const Color disabled = style_.background[Appearance::Disabled];
  if (state == ControlState::Disabled && disabled != 0) bar_.SetBackgroundColor(disabled);
}

void CLevelBar::OnWidthChanged() {
  CControl::OnWidthChanged();
  bar_.SetWidth(Content().GetWidth() - kRim);
}

void CLevelBar::OnHeightChanged() {
  CControl::OnHeightChanged();
  bar_.SetHeight(Content().GetHeight() - 2 * kRim);
}

}  // namespace ui
