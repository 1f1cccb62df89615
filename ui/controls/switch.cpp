#include "ui/controls/switch.h"

#include "ui/application_hooks.h"

namespace ui {
namespace {

using enum Prop;

constexpr PerAppearance<ImageProps> kOnIds{
    ImageProps{OnFile, OnPackage, OnIndex},
    ImageProps{OnFileFocused, OnPackageFocused, OnIndexFocused},
    ImageProps{OnFileDisabled, OnPackageDisabled, OnIndexDisabled},
    ImageProps{OnFileHover, OnPackageHover, OnIndexHover},
    ImageProps{OnFileHoverFocused, OnPackageHoverFocused, OnIndexHoverFocused},
};
constexpr PerAppearance<ImageProps> kOffIds{
    ImageProps{OffFile, OffPackage, OffIndex},
    ImageProps{OffFileFocused, OffPackageFocused, OffIndexFocused},
    ImageProps{OffFileDisabled, OffPackageDisabled, OffIndexDisabled},
    ImageProps{OffFileHover, OffPackageHover, OffIndexHover},
    ImageProps{OffFileHoverFocused, OffPackageHoverFocused, OffIndexHoverFocused},
};

CTextView& MakeTitle(CView& track) {
  constexpr int kFontSize = 14;
  constexpr Color kAmber = 0xFFF2B700;
  CTextView& title = MakeText(track, kAmber, Align::Center, kFontSize);
  title.horizontalAlign = Align::Center;
  title.multiLine = false;
  return title;
}

}  // namespace

CSwitch::CSwitch(CView& parent)
    : CPushControl(parent),
      track_(CView::Create(Content())),
      leftTitle_(MakeTitle(track_)),
      rightTitle_(MakeTitle(track_)) {}

void CSwitch::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::SwitchTitles) titles_ = property.As<ui::SwitchTitles>();
    TakeImage(property, kOnIds, onImages_);
    TakeImage(property, kOffIds, offImages_);
  }
  ShowTitles(WordOf(ControlWord::On, u"On"), WordOf(ControlWord::Off, u"Off"));
  UpdateStateAppearance();
}

void CSwitch::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  if (HasValue(value_)) on_ = static_cast<uint8_t>(NumberOf(value_)) != 0;
  ShowTitles(WordOf(ControlWord::On, u"ON"), WordOf(ControlWord::Off, u"OFF"));
}

void CSwitch::ShowTitles(std::u16string_view on, std::u16string_view off) {
  const bool shown = titles_ != ui::SwitchTitles::None, plain = titles_ == ui::SwitchTitles::OnOff;
  leftTitle_.GetView().SetVisible(shown);
  rightTitle_.GetView().SetVisible(shown);
  if (!shown || !leftTitle_.GetText().empty()) return;
  leftTitle_.SetText(plain ? on : u"PWM");
  rightTitle_.SetText(plain ? off : u"DC");
}

ImageId CSwitch::TrackImage(Appearance appearance) const {
  const auto on = onImages_[appearance].Id(), off = offImages_[appearance].Id();
  if (on && off) return on_ ? *on : *off;
  switch (appearance) {
    // The position must show, also in an appearance that has no images of its own.
    case Appearance::HoverFocused: return TrackImage(Appearance::Focused);
    case Appearance::Hover:
    case Appearance::Disabled: return TrackImage(Appearance::Normal);
    case Appearance::Normal: return on_ && on ? *on : off.value_or(ImageId{});
    default: return (on_ ? on : off).value_or(ImageId{});
  }
}

void CSwitch::UpdateStateAppearance() {
  const Appearance appearance = DimmableAppearance();
  track_.ShowImage(TrackImage(appearance));
  leftTitle_.SetColor(style_.text[appearance]);
  rightTitle_.SetColor(style_.text[appearance]);
}

void CSwitch::Activate() {
  if (GetView().GetInteractive()) Notify({EventCode::Activated, uint64_t{!on_}});
}

void CSwitch::OnClick(const PointerEvent& event) {
  const int middle = GetView().GetWidth() / 2;
  if (on_ ? event.x > middle : event.x < middle) ActivateIfEnabled();
}

void CSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(track_);
  const int half = track_.GetWidth() / 2;
  leftTitle_.GetView().SetWidth(half);
  rightTitle_.GetView().SetWidth(half);
  rightTitle_.GetView().SetX(half);
}

void CSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* view : {&track_, &leftTitle_.GetView(), &rightTitle_.GetView()}) StretchHeight(*view);
}

}  // namespace ui
