/*
 * Shows a date or time as a line of text and swaps it for three spin fields with buttons while the
 * user edits. Opening copies the bound value; the arrows and keys change only that copy, and Set
 * writes it back, while every other way of closing drops it. The visibility of the popup is the
 * one record of whether the picker is open, and most handlers branch on it. The base class runs
 * focus, layout and notices, and the two derived classes supply only the text of a field and the
 * rule for stepping it.
 */
#include "ui/controls/picker.h"

#include "platform/algorithm.h"
#include "platform/calendar.h"
#include "platform/print.h"
#include "ui/application.h"
#include "ui/application_hooks.h"
#include "ui/controls/format.h"
#include "ui/scale.h"

namespace ui {
namespace {

constexpr Color kDarkText = 0xFF404040;
constexpr int kFirstYear = 1990, kLastYear = 2100;

/// The properties that the Set and Cancel buttons share with the picker.
constexpr Prop kSharedProps[] = {Prop::TextColor,        Prop::Background,        Prop::Font,          Prop::FontSize,
                                 Prop::TextColorFocused, Prop::TextColorDisabled, Prop::TextColorHover};

/// The picker's names for a button's pictures, in the order of `kButtonImages`.
using ButtonImages = std::array<Prop, 9>;
// This table and the four below must keep the same order, since `ApplyToButton` translates by
// position: `UpPackageHover` is at 4 in `kUpImages` and becomes `ImagePackageHover`, which is at 4
// here.
constexpr ButtonImages kButtonImages = {Prop::ImageFile,    Prop::ImageFileHover,    Prop::ImageFileFocused,
                                        Prop::ImagePackage, Prop::ImagePackageHover, Prop::ImagePackageFocused,
                                        Prop::ImageIndex,   Prop::ImageIndexHover,   Prop::ImageIndexFocused};
constexpr ButtonImages kUpImages = {Prop::UpFile,    Prop::UpFileHover,    Prop::UpFileFocused,
                                    Prop::UpPackage, Prop::UpPackageHover, Prop::UpPackageFocused,
                                    Prop::UpIndex,   Prop::UpIndexHover,   Prop::UpIndexFocused};
constexpr ButtonImages kDownImages = {Prop::DownFile,    Prop::DownFileHover,    Prop::DownFileFocused,
                                      Prop::DownPackage, Prop::DownPackageHover, Prop::DownPackageFocused,
                                      Prop::DownIndex,   Prop::DownIndexHover,   Prop::DownIndexFocused};
constexpr ButtonImages kSetImages = {Prop::SetFile,    Prop::SetFileHover,    Prop::SetFileFocused,
                                     Prop::SetPackage, Prop::SetPackageHover, Prop::SetPackageFocused,
                                     Prop::SetIndex,   Prop::SetIndexHover,   Prop::SetIndexFocused};
constexpr ButtonImages kCancelImages = {Prop::CancelFile,    Prop::CancelFileHover,    Prop::CancelFileFocused,
                                        Prop::CancelPackage, Prop::CancelPackageHover, Prop::CancelPackageFocused,
                                        Prop::CancelIndex,   Prop::CancelIndexHover,   Prop::CancelIndexFocused};

/// Hands a button its share of the picker's properties. It takes the size of a field; Set and Cancel, which have `own`
/// properties, may be wider.
void ApplyToButton(CButton& button, PropertyList properties, const ButtonImages& images, PropertyList own = {}) {
  std::vector<WIDGET_PROPERTY> share = ToVector(own);
  // Each property is a copy, so changing its id leaves the caller's list alone for the next
  // button.
  for (WIDGET_PROPERTY property : properties) {
    if (const auto image = IndexOf(images, property.id)) {
      property.id = kButtonImages[*image];
    } else if (property.id == Prop::FieldWidth || property.id == Prop::FieldHeight) {
      property.id = property.id == Prop::FieldWidth ? Prop::Width : Prop::Height;
    } else if (property.id == Prop::WordButtonWidth && !own.empty()) {
      // `FieldWidth` also becomes `Width`, and the later entry of a list wins: for wider Set and
      // Cancel buttons, `WordButtonWidth` has to follow `FieldWidth` in the picker's list.
      property.id = Prop::Width;
    } else if (own.empty() || !Contains(kSharedProps, property.id)) {
      // Whatever is not meant for this button is dropped, such as the picker's own position. The
      // arrow buttons do not get the shared colours and font either.
      continue;
    }
    share.push_back(property);
  }
  button.ApplyProperties(share);
}

/// One step, round and round. A value outside the range comes in at its end.
template <typename Number>
void Spin(Number& value, int lowest, int highest, Direction way) {
  const bool forward = way == Direction::Forward;
  // Computed as an `int`, so that a step below 0 or above the limit of a small unsigned field is
  // seen as out of range: hour 0 backward gives -1 and thus 23, month 12 forward gives 13 and thus
  // 1.
  const int next = value + (forward ? 1 : -1);
  value = static_cast<Number>(next >= lowest && next <= highest ? next : (forward ? lowest : highest));
}

}  // namespace

CPicker::CPicker(CView& parent, Color titleColor)
    : CControl(parent),
      title_(MakeText(Content(), titleColor, Align::Center)),
      popup_(CView::Create(Content())),
      layout_(popup_.SetLayout(std::make_unique<CFlowLayout>())) {
  title_.horizontalAlign = Align::Center;
  title_.multiLine = false;
  title_.GetView().SetAutoHeight(true);
  popup_.SetVisible(false);

  // The children enter the popup in reading order for the flow layout: three up buttons, three
  // fields, three down buttons, then Set and Cancel. Each lambda holds its own copy of `i`, the
  // field that its button steps.
  for (size_t i = 0; i < kFields; ++i) up_[i] = &AddButton([this, i] { Step(i, Direction::Forward); });
  for (CTextView*& field : fields_) {
    field = &MakeText(popup_, kDarkText, Align::Center);
    field->horizontalAlign = Align::Center;
    field->multiLine = false;
  }
  for (size_t i = 0; i < kFields; ++i) down_[i] = &AddButton([this, i] { Step(i, Direction::Backward); });
  set_ = &AddButton([this] { OnSetClicked(); });
  cancel_ = &AddButton([this] { OnCancelClicked(); });
}

CButton& CPicker::AddButton(std::function<void()> onClick) {
  CButton& button = Make<CButton>(popup_);
  button.OnActivation(std::move(onClick));
  return button;
}

void CPicker::ApplyProperty(const WIDGET_PROPERTY& property) {
  if (property.id == Prop::TextAlign) title_.horizontalAlign = property.As<Align>();
  if (property.id == Prop::TextX) title_.GetView().SetX(property.number);
  if (property.id == Prop::TextRightInset) title_.rightInset = property.number;
  for (CView* field : FieldViews()) {
    if (property.id == Prop::FieldWidth) field->SetWidth(property.number);
    if (property.id == Prop::FieldHeight) field->SetHeight(property.number);
    if (property.id == Prop::Background) field->SetBackgroundColor(property.As<Color>());
  }
}

void CPicker::ApplyProperties(PropertyList properties) {
  // The base goes first, because the fonts, inset and spacing set below come from the style and
  // not from the list.
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) ApplyProperty(property);
  for (CButton* button : up_) ApplyToButton(*button, properties, kUpImages);
  for (CButton* button : down_) ApplyToButton(*button, properties, kDownImages);
  // Besides centring the words, this list, by not being empty, tells `ApplyToButton` that the
  // button is Set or Cancel.
  const WIDGET_PROPERTY titled[] = {{Prop::TextAlign, Placement::Center}, {Prop::TextAlignY, Placement::Center}};
  ApplyToButton(*set_, properties, kSetImages, titled);
  ApplyToButton(*cancel_, properties, kCancelImages, titled);
  NameButtons();

  ApplyFont(title_);
  for (CTextView* field : fields_) ApplyFont(*field);
  // The style holds these in design pixels, so they are scaled here, before the relayout that uses
  // them.
  layout_.inset = {ScaleX(style_.inset.x), ScaleY(style_.inset.y)};
  layout_.spacing = {ScaleX(style_.spacing.x), ScaleY(style_.spacing.y)};
  popup_.Relayout();
}

void CPicker::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  // `value` has been moved from, so the stored one is read. A value that cannot be formatted
  // leaves the former text. The copy being edited is not touched, so binding while the picker is
  // open does not change the fields.
  if (const auto text = FormatControlValue(value_, valueKind_)) title_.SetText(*text);
  if (!IsOpen()) GetView().SetHeight(title_.GetView().GetHeight() + 2 * GetView().GetVerticalMargin());
}

void CPicker::SetState(ControlState state) {
  CControl::SetState(state);
  UpdateStateAppearance();
}

void CPicker::UpdateStateAppearance() {
  if (IsOpen()) return;
  // The last match wins: disabled beats hover, hover beats focus, and focus beats normal.
  title_.SetColor(style_.text[Appearance::Normal]);
  if (focused_) title_.SetColor(style_.text[Appearance::Focused]);
  if (hovered_) title_.SetColor(style_.text[Appearance::Hover]);
  if (GetState() == ControlState::Disabled) title_.SetColor(style_.text[Appearance::Disabled]);
}

void CPicker::OnFocusIn() {
  CControl::OnFocusIn();
  UpdateStateAppearance();
}

void CPicker::OnFocusOut() {
  CControl::OnFocusOut();
  UpdateStateAppearance();
}

void CPicker::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(title_.GetView());
  StretchWidth(popup_);
}

void CPicker::OnHeightChanged() {
  CControl::OnHeightChanged();
  // The title is left out: its height follows its text, and the closed picker takes its own height
  // from it.
  StretchHeight(popup_);
}

std::array<CView*, CPicker::kFields> CPicker::FieldViews() const {
  return {&fields_[0]->GetView(), &fields_[1]->GetView(), &fields_[2]->GetView()};
}

void CPicker::SetButtonsState(ControlState state) {
  for (CButton* button : up_) button->SetState(state);
  for (CButton* button : down_) button->SetState(state);
  set_->SetState(state);
  cancel_->SetState(state);
}

void CPicker::NameButtons() {
  set_->SetTitle(WordOf(ControlWord::Set, u"Set"));
  cancel_->SetTitle(WordOf(ControlWord::Cancel, u"Cancel"));
}

void CPicker::OpenPopup() {
  // `std::get` throws for any other kind of value; `HandleAction` checks the kind before it calls
  // this.
  edited_ = std::get<EFI_TIME>(value_);
  // In the language of the moment.
  NameButtons();
  title_.GetView().SetVisible(false);
  SetButtonsState(ControlState::Normal);
  popup_.SetVisible(true);
  popup_.Relayout();
  // Read after the relayout, so that the height fits the fields as now laid out. The margin counts
  // twice, above and below: a content of 200 with a margin of 3 gives 206.
  GetView().SetHeight(layout_.ContentHeight() + 2 * GetView().GetVerticalMargin());
  App().FocusChain().InsertRun(GetView(), FieldViews());
  FocusField(0);
  Notify({EventCode::Tick, static_cast<uint64_t>(PickerNotice::Opened)});
}

void CPicker::ClosePopup() {
  // A second call does nothing, so `Closed` is reported once for each opening.
  if (!IsOpen()) return;
  popup_.SetVisible(false);
  SetButtonsState(ControlState::Hidden);
  title_.GetView().SetVisible(true);
  GetView().SetHeight(title_.GetView().GetHeight() + 2 * GetView().GetVerticalMargin());
  // The focus returns to the picker before the fields leave the chain, so it does not rest on a
  // view that is no longer in it.
  App().SetFocus(&GetView());
  App().FocusChain().RemoveRun(FieldViews());
  Notify({EventCode::Tick, static_cast<uint64_t>(PickerNotice::Closed)});
}

void CPicker::FocusField(size_t field) {
  // Wraps at both ends: right from field 2 gives 3 % 3 = 0, and left from field 0 arrives as 2,
  // which saves a negative index.
  field_ = field % kFields;
  App().SetFocus(&fields_[field_]->GetView());
  // The focus is still inside, as far as the containers are concerned.
  GetView().BubbleEvent(ViewEvent::FocusEntered);
  ShowFields();
}

void CPicker::Step(size_t field, Direction way) {
  // `field_` stays as it is, so an arrow button can step a field other than the marked one.
  StepField(edited_, field, way);
  ShowFields();
}

void CPicker::ShowFields() {
  // All three are rewritten, since one step can change two of them: a new month may also lower the
  // day.
  for (size_t i = 0; i < kFields; ++i) {
    fields_[i]->SetText(FieldText(edited_, i));
    fields_[i]->GetView().SetPadded(i == field_);
    fields_[i]->SetColor(style_.text[i == field_ ? Appearance::Focused : Appearance::Normal]);
  }
}

void CPicker::OnSetClicked() {
  // Keeps the picker alive to the end of the method, even if a handler of the notice removes it.
  const ViewPin pin = KeepAlive();
  // Stored before the notice, so that a value bound by a handler is not overwritten. The title's
  // text changes only in `BindData`; closing afterwards fits the height to it.
  value_ = edited_;
  Notify({EventCode::Activated, edited_});
  ClosePopup();
}

void CPicker::OnCancelClicked() {
  const ViewPin pin = KeepAlive();
  Notify({EventCode::Activated});
  ClosePopup();
}

bool CPicker::HandleAction(Action action) {
  if (!IsOpen()) {
    // Escape is left unhandled for the caller and does not reach the base class.
    if (action != Action::Activate) return action != Action::Escape && CControl::HandleAction(action);
    if (!IsEnabled() || !std::holds_alternative<EFI_TIME>(value_)) return false;
    OpenPopup();
    return true;
  }
  switch (action) {
    case Action::Right: FocusField(field_ + 1); return true;
    case Action::Left: FocusField(field_ + kFields - 1); return true;
    case Action::Up: Step(field_, Direction::Forward); return true;
    case Action::Down: Step(field_, Direction::Backward); return true;
    case Action::Activate: OnSetClicked(); return true;
    // Closes without an `Activated` notice, unlike the Cancel button, which sends one without a
    // value.
    case Action::Escape: ClosePopup(); return true;
    default: return false;
  }
}

void CPicker::OnClick(const PointerEvent& event) {
  if (!IsOpen()) {
    HandleAction(Action::Activate);
    return;
  }
  for (size_t i = 0; i < kFields; ++i) {
    if (event.hit && event.hit->IsInside(fields_[i]->GetView())) FocusField(i);
  }
}

void CPicker::OnPointerUpOutside(const PointerEvent& event) {
  // A release that hit no view leaves the popup open. One on another view closes it and drops the
  // edit, again without `Activated`.
  if (IsEnabled() && event.hit && !event.hit->IsInside(GetView())) ClosePopup();
}

// Month, day and year, in the order in which every page shows a date.
std::u16string CDatePicker::FieldText(const EFI_TIME& time, size_t field) const {
  // The fifth of July 2024 reads " 07 ", " 05 " and "2024".
  return field == 2 ? Format(u"%04d", time.Year) : Format(u" %02d ", field == 0 ? time.Month : time.Day);
}

void CDatePicker::StepField(EFI_TIME& time, size_t field, Direction way) const {
  if (field == 1) return Spin(time.Day, 1, DaysInMonth(time.Month, time.Year), way);
  if (field == 0) {
    Spin(time.Month, 1, kMonthsPerYear, way);
  } else if (time.Year < kFirstYear || time.Year > kLastYear) {
    // Such a year is a valid one, only unusual.
    Spin(time.Year, 0, UINT16_MAX, way);
  } else {
    // Inside the usual years the step stays there: 2100 goes on to 1990. From 1989, the wider
    // range above leads forward to 1990, and from then on this one applies.
    Spin(time.Year, kFirstYear, kLastYear, way);
  }
  // A new month or year may be too short for the day: 31 January steps to 28 or 29 February, and
  // going on to March keeps that lower day.
  time.Day = std::min<int>(time.Day, DaysInMonth(time.Month, time.Year));
}

CTimePicker::CTimePicker(CView& parent) : CPicker(parent, kDarkText) {}

std::u16string CTimePicker::FieldText(const EFI_TIME& time, size_t field) const {
  return field == 2 ? Format(u"%02d", time.Second) : Format(u" %02d ", field == 0 ? time.Hour : time.Minute);
}

void CTimePicker::StepField(EFI_TIME& time, size_t field, Direction way) const {
  // The fields do not carry into each other: 10:59:59 with the seconds stepped forward becomes
  // 10:59:00.
  if (field == 0) Spin(time.Hour, 0, kHoursPerDay - 1, way);
  if (field == 1) Spin(time.Minute, 0, kMinutesPerHour - 1, way);
  if (field == 2) Spin(time.Second, 0, kSecondsPerMinute - 1, way);
}

}  // namespace ui
