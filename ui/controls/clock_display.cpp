#include "ui/controls/clock_display.h"

#include "platform/calendar.h"
#include "platform/uefi/services.h"
#include "ui/application_hooks.h"
#include "ui/controls/format.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr std::u16string_view kWeekdays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};

// In design pixels: the date stands over the weekday, then come the time and the button.
constexpr int kDayWidth = 70, kDayHeight = 15, kDayFontSize = 12;
constexpr int kTimeWidth = 82, kTimeHeight = 36, kTimeFontSize = 32;
constexpr int kButtonSize = 18;

CTextView& MakeField(CView& parent, int fontSize) {
  CTextView& text = MakeText(parent, kit::kWhite, Align::Center, fontSize);
  text.horizontalAlign = Align::Center;
  text.multiLine = text.breakAtWords = false;
  return text;
}

/// `middle` is in screen pixels.
void Place(CTextView& text, int x, int middle, int width, int height) {
  text.GetView().SetSize(ScaleX(width), ScaleY(height));
  text.GetView().SetPosition(ScaleX(x), middle - ScaleY(height) / 2);
}

}  // namespace

CClockDisplay::CClockDisplay(CView& parent)
    : CPushControl(parent),
      button_(Make<CButton>(Content())),
      date_(MakeField(Content(), kDayFontSize)),
      time_(MakeField(Content(), kTimeFontSize)),
      weekday_(MakeField(Content(), kDayFontSize)) {
  SetInteractive(true);
  button_.GetView().SetSize(ScaleX(kButtonSize), ScaleY(kButtonSize));
  button_.GetView().SetX(ScaleX(kDayWidth + kTimeWidth));
  button_.OnActivation([this] { Activate(); });
  timer_.Start(1, [this] { OnTick(); });
}

void CClockDisplay::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  ShowIcon();
  if (style_.font) date_.fontKey = time_.fontKey = weekday_.fontKey = style_.font;
  LayOutTexts();
  OnTick();
  date_.SetText(u"20130101");
}

void CClockDisplay::LayOutTexts() {
  constexpr int kDateDrop = 4, kTimeLift = 2;
  const int height = GetView().GetHeight();
  Place(date_, 0, height / 4 + ScaleY(kDateDrop), kDayWidth, kDayHeight);
  Place(time_, kDayWidth, height / 2 - ScaleY(kTimeLift), kTimeWidth, kTimeHeight);
  Place(weekday_, 0, height / 4 + height / 2, kDayWidth, kDayHeight);
}

void CClockDisplay::OnTick() {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return;
  date_.SetText(*FormatControlValue(now, ValueKind::Date));
  time_.SetText(FormatControlTime(now, ValueKind::ShortTime));
  const std::u16string weekday = Hooks.weekdayName(GetDayOfWeek(now));
  weekday_.SetText(weekday.empty() ? kWeekdays[GetDayOfWeek(now)] : weekday);
}

void CClockDisplay::SetState(ControlState state) {
  CControl::SetState(state);
  button_.SetState(state);
  ShowIcon();
}

void CClockDisplay::ShowIcon() {
  const Appearance appearance = !IsEnabled()           ? Appearance::Disabled
                                : hovered_ || focused_ ? Appearance::Focused
                                                       : Appearance::Normal;
  if (!style_.icons[appearance].ShowOn(button_.GetView())) style_.icons[Appearance::Normal].ShowOn(button_.GetView());
}

void CClockDisplay::UpdateStateAppearance() {
  const Appearance appearance = hovered_ ? Appearance::Hover : focused_ ? Appearance::Focused : Appearance::Normal;
  for (CTextView* text : {&date_, &time_, &weekday_}) text->SetColor(style_.text[appearance]);
  ShowIcon();
}

}  // namespace ui
