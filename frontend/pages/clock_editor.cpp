#include "frontend/pages/clock_editor.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "platform/calendar.h"
#include "platform/uefi/services.h"

namespace frontend {
namespace {

enum class Field { Month, Day, Year, Hour, Minute, Second };
enum class Key { Month, Day, Year, Hour, Minute, Second, FirstSlash, SecondSlash, FirstColon, SecondColon };

/// A year of the wider range can be typed, and becomes the nearest that the clock holds.
constexpr ui::NumericRange kTypedYears{1970, 2999, 1};
constexpr uint64_t kFirstYear = 1998, kLastYear = 2097;

struct Editor {
  EFI_TIME time{};
  bool followsClock = true;
};
Editor gEditor;

void ReadClock() {
  if (EFI_TIME now; !EFI_ERROR(gRT->GetTime(&now, nullptr))) gEditor.time = now;
}

/// The byte of any field but the year.
uint8_t& ByteOf(Field field) {
  constexpr uint8_t EFI_TIME::*kMembers[] = {&EFI_TIME::Month, &EFI_TIME::Day,    nullptr,
                                             &EFI_TIME::Hour,  &EFI_TIME::Minute, &EFI_TIME::Second};
  return gEditor.time.*kMembers[static_cast<size_t>(field)];
}

ui::NumericRange RangeOf(Field field) {
  switch (field) {
    case Field::Year: return kTypedYears;
    case Field::Month: return {1, kMonthsPerYear, 1};
    case Field::Day: return {1, static_cast<uint64_t>(DaysInMonth(gEditor.time.Month, gEditor.time.Year)), 1};
    case Field::Hour: return {0, kHoursPerDay - 1, 1};
    default: return {0, kMinutesPerHour - 1, 1};
  }
}

ControlValue FieldValue(ITEM_NODE& item) {
  const auto field = item.Parameter<Field>();
  return field == Field::Year ? uint64_t{gEditor.time.Year} : uint64_t{ByteOf(field)};
}

void StopFollowingClock() { gEditor.followsClock = false; }

void OnDateTimeFieldEvent(ITEM_NODE& item, ui::ControlEvent& event) {
  StopFollowingClock();
  EFI_TIME& time = gEditor.time;
  const auto field = item.Parameter<Field>();
  const uint64_t number = ui::NumberOf(event.value);
  const ui::NumericRange range = RangeOf(field);
  if (field == Field::Year) {
    time.Year = std::clamp(number, kFirstYear, kLastYear);
  } else if (field == Field::Month || field == Field::Day) {
    ByteOf(field) = std::clamp(number, range.minimum, range.maximum);
  } else {
    ByteOf(field) = number > range.maximum ? 0 : number;
  }
  time.Day = std::min<int>(time.Day, DaysInMonth(time.Month, time.Year));
  RefreshItems(item.Root());
}

void RefreshDateTimePage(ITEM_NODE& page) {
  if (!gEditor.followsClock) return;
  ReadClock();
  RefreshItems(page);
}

void SaveDateTime() {
  if (EFI_ERROR(gRT->SetTime(&gEditor.time))) {
    ShowMessageBox(Str::Error, Str::InvalidInputRange);
  } else {
    ReturnToPreviousPage();
  }
}

constexpr auto FieldBox(Field field) {
  return EditBox(field, ValueKind::Int16)
      .For(field)
      .Shows(FieldValue)
      .Offers([](ITEM_NODE& item) -> ItemData { return RangeOf(item.Parameter<Field>()); })
      .OnEdit(StopFollowingClock)
      .OnActivate(OnDateTimeFieldEvent);
}

constexpr PAGE_WIDGET_RECORD kEditor[] = {
    Label(DialogKey::Text, Str::ClockEditorHint),
    Label(Key::Month, Str::Month),
    FieldBox(Field::Month),
    Label(Key::FirstSlash, Str::DateSeparator),
    Label(Key::Day, Str::Day),
    FieldBox(Field::Day),
    Label(Key::SecondSlash, Str::DateSeparator),
    Label(Key::Year, Str::Year),
    FieldBox(Field::Year),
    Label(Key::Hour, Str::Hour),
    FieldBox(Field::Hour),
    Label(Key::FirstColon, Str::TimeSeparator),
    Label(Key::Minute, Str::Minute),
    FieldBox(Field::Minute),
    Label(Key::SecondColon, Str::TimeSeparator),
    Label(Key::Second, Str::Second),
    FieldBox(Field::Second),
    Button(DialogKey::Ok, Str::SaveClock).OnActivate(SaveDateTime),
    Button(DialogKey::Cancel, Str::CancelClock).OnActivate(ReturnToPreviousPage),
};

constexpr int kDateTop = 306, kTimeTop = 386;
constexpr int kFirstColumn = 370, kColumnPitch = 92;
constexpr int kFieldWidth = 70, kFieldTop = 34;

constexpr auto FieldStyles(Field field, Key caption, int top, int column) {
  const int x = kFirstColumn + column * kColumnPitch;
  // A time reads as a clock shows it.
  const int digits = field >= Field::Hour ? 2 : 0;
  return Styles(
      Style(caption, At(x, top + 14), Width(kFieldWidth), style::kCaption, style::kCentered),
      Style(field, style::kEditBox, Box(x, top + kFieldTop, kFieldWidth, 46), Set(Prop::FontSize, theme::kTitleFont),
            Set(Prop::TextColorFocused, theme::kAccent), Set(Prop::Overwrite), Set(Prop::LeastDigits, digits)));
}

constexpr auto SeparatorStyle(Key key, int top, int column) {
  return Style(key, At(kFirstColumn + column * kColumnPitch + kFieldWidth, top + kFieldTop + 11),
               Width(kColumnPitch - kFieldWidth), style::kTitle, style::kCentered);
}

constexpr auto kEditorStyles =
    Styles(Style(DialogKey::Text, Set(Prop::Y, 282), style::kHelpText),
           FieldStyles(Field::Month, Key::Month, kDateTop, 0), SeparatorStyle(Key::FirstSlash, kDateTop, 0),
           FieldStyles(Field::Day, Key::Day, kDateTop, 1), SeparatorStyle(Key::SecondSlash, kDateTop, 1),
           FieldStyles(Field::Year, Key::Year, kDateTop, 2), FieldStyles(Field::Hour, Key::Hour, kTimeTop, 0),
           SeparatorStyle(Key::FirstColon, kTimeTop, 0), FieldStyles(Field::Minute, Key::Minute, kTimeTop, 1),
           SeparatorStyle(Key::SecondColon, kTimeTop, 1), FieldStyles(Field::Second, Key::Second, kTimeTop, 2));

ItemRef BuildDateTimePage() {
  const ItemRef page = BuildDialog(DialogSize::Standard, engine::Text(Str::ClockEditorTitle), kEditor, kEditorStyles);
  page->record.tick = RefreshDateTimePage;
  return page;
}

}  // namespace

void ShowDateTimeEditor() {
  gEditor.followsClock = true;
  ReadClock();
  ShowItemPage(*BuildDateTimePage());
}

}  // namespace frontend
