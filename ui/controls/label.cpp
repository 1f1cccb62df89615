#include "ui/controls/label.h"

#include "ui/controls/format.h"

namespace ui {

CLabel::CLabel(CView& parent)
    : CResponsiveControl(parent), text_(MakeText(Content(), style_.text[Appearance::Normal], Align::Start)) {
  constexpr int kFirstWidth = 300;
  text_.GetView().SetAutoHeight(true);
  text_.GetView().SetWidth(kFirstWidth);
}

void CLabel::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::TextAlign) text_.horizontalAlign = property.As<Align>();
    if (property.id == Prop::TextAlignY) text_.verticalAlign = property.As<Align>();
    if (property.id == Prop::FixedHeight) fixedHeight_ = property.As<uint16_t>();
    if (property.id == Prop::Ellipsis) text_.ellipsis = property.Flag();
  }
  ApplyFont(text_);
  CView& textView = text_.GetView();
  if (const Color background = style_.background[Appearance::Normal]) textView.SetBackgroundColor(background);
  AdoptViewBackground();
  textView.SetAutoHeight(GetView().GetAutoHeight());
  textView.SetAutoWidth(GetView().GetAutoWidth());
  if (!textView.GetAutoHeight()) fixedHeight_ = GetView().GetHeight();
  StretchHeight(textView);
  // A text that sizes both ways is measured on one line.
  textView.SetAutoSize(textView.GetAutoHeight() && textView.GetAutoWidth());
  if (textView.GetAutoSize()) text_.multiLine = false;
}

void CLabel::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  if (HasValue(value_)) {
    text_.SetText(FormatControlValue(value_, valueKind_).value_or(u""));
    if (fixedHeight_ != 0 && !text_.GetText().empty() && !text_.GetView().GetAutoHeight())
      GetView().SetHeight(fixedHeight_);
  }
  FitToText(text_, fixedHeight_);
}

void CLabel::UpdateStateAppearance() {
  text_.SetColor(style_.text[CurrentAppearance()]);
  ShowBackground(CurrentAppearance());
}

void CLabel::OnClick(const PointerEvent&) {
  if (!IsEnabled()) return;
  UpdateStateAppearance();
  Notify({EventCode::LabelClicked});
}

void CLabel::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(text_.GetView());
}

void CLabel::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(text_.GetView());
}

}  // namespace ui
