#include "ui/controls/image_controls.h"

namespace ui {

CStateImage::CStateImage(CView& parent)
    : CResponsiveControl(parent), image_(CView::Create(Content())), overlay_(CView::Create(Content())) {}

void CStateImage::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  GetView().SetImageVisible(false);  // The image view shows it.
  // The colour too, or a translucent one would be laid on twice.
  GetView().SetBackgroundColor(0);
  image_.SetBackgroundColor(style_.background[Appearance::Normal]);
  for (CView* view : {&image_, &overlay_}) view->SetImageKeepsShape(GetView().GetImageShape());
  style_.images[Appearance::Normal].ShowOn(image_);
}

void CStateImage::UpdateStateAppearance() {
  const bool disabled = GetState() == ControlState::Disabled;
  style_.images[disabled ? Appearance::Disabled : Appearance::Normal].ShowOn(image_);
  overlay_.SetImageVisible(hovered_ && !disabled && style_.images[Appearance::Hover].ShowOn(overlay_));
}

void CStateImage::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(image_);
  StretchWidth(overlay_);
}

void CStateImage::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(image_);
  StretchHeight(overlay_);
}

CTitledImage::CTitledImage(CView& parent)
    : CStateImage(parent), title_(MakeText(image_, kit::kWhite, Align::Center, kTitleFontSize)) {
  title_.GetView().SetAutoSize(true);
}

void CTitledImage::ApplyProperties(PropertyList properties) {
  CStateImage::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::TitleX) titleAt_.x = property.number;
    if (property.id == Prop::TitleY) titleAt_.y = property.number;
  }
  if (const Color background = style_.background[Appearance::Normal]) title_.GetView().SetBackgroundColor(background);
  ApplyFont(title_);
}

void CTitledImage::BindData(ControlValue value) {
  constexpr int kRightAllowance = 3;
  CControl::BindData(std::move(value));
  title_.SetText(TextOf(value_));
  CView& title = title_.GetView();
  if (titleAt_ != kit::PixelPoint{kCentered, kCentered}) return title.SetPosition(titleAt_.x, titleAt_.y);
  title.SetPosition((Content().GetWidth() - kRightAllowance) / 2 - title.GetWidth() / 2,
                    Content().GetHeight() / 2 - title.GetHeight() / 2);
}

void CAnimatedImage::UpdateStateAppearance() { style_.images[Appearance::Normal].ShowOn(image_); }

void CAnimatedImage::OnClick(const PointerEvent&) {
  if (IsEnabled() && HasOwner()) Notify({EventCode::Activated});
}

void CImageButton::SetSelected(bool on) {
  selected_ = on;
  UpdateStateAppearance();
}

void CImageButton::Show(CView& view, Appearance picture) const {
  view.ShowImage({style_.images[picture].indexed.index, style_.images[Appearance::Normal].indexed.file});
}

void CImageButton::UpdateStateAppearance() {
  using enum Appearance;
  const Appearance appearance = DimmableAppearance();
  if (appearance == Hover || appearance == HoverFocused) {
    if (!style_.images[Hover].Id()) return;
    Show(image_, selected_ ? HoverFocused : Focused);
  } else {
    Show(image_, selected_ ? Hover : appearance == Focused ? Focused : Normal);
  }
  appearance == Focused&& selected_ ? Show(overlay_, Focused) : overlay_.SetImageVisible(false);
}

}  // namespace ui
