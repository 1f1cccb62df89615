#include "ui/controls/edit_box.h"

#include "platform/memory.h"
#include "platform/text.h"
#include "ui/application.h"
#include "ui/application_hooks.h"
#include "ui/controls/format.h"
#include "ui/text/fonts.h"
#include "ui/text/text_layout.h"

namespace ui {
namespace {

constexpr char16_t kMask = '*';

/// The numbers of one kind as unsigned ranks in the same order, so that one comparison serves all kinds.
class NumberLine {
 public:
  NumberLine(ValueKind kind, const NumericRange& range)
      : bias_(IsSignedKind(kind) ? uint64_t{1} << 63 : 0),
        minimum_(Rank(ReadControlNumber(range.minimum, kind))),
        maximum_(Rank(ReadControlNumber(range.maximum, kind))),
        step_(range.step) {}

  /// Down to the nearest step; nothing outside the range.
  std::optional<uint64_t> OnGrid(uint64_t number) const {
    const uint64_t rank = Rank(number);
    if (rank < minimum_ || rank > maximum_) return std::nullopt;
    return step_ == 0 ? number : number - (rank - minimum_) % step_;
  }

  /// The number itself when the step would pass the limit.
  uint64_t Stepped(uint64_t number, Direction way) const {
    const uint64_t rank = Rank(number);
    if (way == Direction::Forward) return rank <= maximum_ && maximum_ - rank >= step_ ? number + step_ : number;
    return rank >= minimum_ && rank - minimum_ >= step_ ? number - step_ : number;
  }

 private:
  uint64_t Rank(uint64_t number) const { return number ^ bias_; }

  uint64_t bias_, minimum_, maximum_, step_;
};

LengthRange LengthsOf(const NumericRange& range, ValueKind kind) {
  const uint16_t lowest = CountControlDigits(range.minimum, range.display, kind);
  const uint16_t highest = CountControlDigits(range.maximum, range.display, kind);
  const bool negative = IsSignedKind(kind) && static_cast<int64_t>(ReadControlNumber(range.minimum, kind)) < 0;
  return {negative ? uint16_t{0} : lowest, std::max({lowest, highest, uint16_t{1}})};
}

/// The longest start of `line`, or with `fromEnd` the longest end, that fits the text's room.
std::u16string_view PartThatFits(const CTextView& text, std::u16string_view line, bool fromEnd) {
  const kit::Font* font = FindFont(text.fontKey, text.fontSize);
  const int room = text.GetView().GetWidth() - text.leftOffset - text.rightInset - 2 * text.paddingX;
  if (!font || room <= 0) return line;
  const auto part = [&](size_t length) { return fromEnd ? line.substr(line.size() - length) : line.substr(0, length); };
  size_t shortest = 0, longest = line.size();
  while (shortest < longest) {
    const size_t middle = (shortest + longest + 1) / 2;
    MeasureText(part(middle), *font) <= room ? shortest = middle : longest = middle - 1;
  }
  return part(shortest);
}

void WipeText(std::u16string& text) {
  text.resize(text.capacity());
  Wipe(MutableBytesAt(text.data(), text.size() * sizeof(char16_t)));
  text.clear();
}

}  // namespace

CEditBox::CEditBox(CView& parent)
    : CResponsiveControl(parent), text_(MakeText(Content(), style_.text[Appearance::Normal], Align::Start)) {
  text_.multiLine = false;
  ShowFrameColors(Appearance::Normal);
  GetView().SetDrawFill(true);
  GetView().SetDrawBorder(true);
  GetView().SetPadded(true);
}

CEditBox::~CEditBox() { WipeTexts(); }

void CEditBox::WipeTexts() {
  WipeText(typed_);
  WipeText(committed_);
  if (auto* text = std::get_if<std::u16string>(&value_)) WipeText(*text);
}

void CEditBox::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    switch (property.id) {
      case Prop::TextAlign: text_.verticalAlign = property.As<Align>(); break;
      case Prop::TextX: text_.leftOffset = text_.rightInset = property.number; break;
      case Prop::Overwrite: overwrite_ = true; break;
      case Prop::ReportMaskedText: reportMaskedText_ = property.Flag(); break;
      case Prop::LeastDigits: leastDigits_ = property.As<uint16_t>(); break;
      default: break;
    }
  }
  ApplyFont(text_);
  text_.SetColor(style_.text[Appearance::Normal]);
  AdoptViewBackground();
}

bool CEditBox::IsNumeric() const { return IsIntegerKind(valueKind_); }

void CEditBox::SetValueKind(ValueKind kind) {
  CControl::SetValueKind(kind);
  const auto* range = std::get_if<NumericRange>(&itemData_);
  const auto* length = std::get_if<LengthRange>(&itemData_);
  range_ = range && IsNumeric() ? *range : NumericRange{};
  length_ = {};
  if (range && IsNumeric()) length_ = LengthsOf(*range, kind);
  if (length && (kind == ValueKind::Text || IsMasked())) length_ = *length;
}

void CEditBox::BindData(ControlValue value) {
  WipeTexts();
  CControl::BindData(std::move(value));
  const auto* number = std::get_if<uint64_t>(&value_);
  committed_ = number && IsNumeric() ? FormatNumber(*number)
                                     : FormatControlValue(value_, valueKind_, range_.display).value_or(u"");
  typed_.reserve(length_.maximum);  // A buffer that grew would leave a copy of a password behind.
  ResetTyped();
  FitToText(text_);
}

std::u16string CEditBox::FormatNumber(uint64_t number) const {
  std::u16string text = FormatControlNumber(number, valueKind_, range_.display);
  const bool decimal = range_.display != NumberDisplay::Hexadecimal && !text.empty() && IsDigit(text.front());
  if (decimal && text.size() < leastDigits_) text.insert(0, leastDigits_ - text.size(), u'0');
  return text;
}

void CEditBox::ResetTyped() {
  typed_.assign(committed_, 0, length_.maximum);
  modified_ = false;
  ShowText(IsMasked() ? typed_ : committed_);
}

void CEditBox::ShowText(std::u16string_view text) {
  shown_ = IsMasked() ? std::u16string(text.size(), kMask) : std::u16string(text);
  Redisplay();
}

// The end of the text is where the user types; a text that the next key replaces, or that was just committed, reads
// from its start.
void CEditBox::Redisplay() { text_.SetText(PartThatFits(text_, shown_, focused_ && (modified_ || !overwrite_))); }

void CEditBox::UpdateStateAppearance() {
  const Appearance appearance = CurrentAppearance();
  const Appearance inside = appearance == Appearance::HoverFocused ? Appearance::Hover : appearance;
  ShowBackground(inside);
  text_.SetColor(style_.text[inside]);
  // The frame of a box that was just clicked must not vanish for want of colours of its own.
  const bool unset = appearance == Appearance::HoverFocused && style_.border[appearance] == 0;
  const Appearance frame = unset ? Appearance::Focused : appearance;
  SetFrameColors(style_.border[frame], style_.fill[frame]);
}

bool CEditBox::HandleAction(Action action) {
  const auto pin = KeepAlive();
  // A box that was greyed while it had the focus keeps that, but takes no input.
  if (!IsEnabled()) return CControl::HandleAction(action);
  switch (action) {
    case Action::Left:
    case Action::Right:
    case Action::Up:
    case Action::Down:
    case Action::Tab:
    case Action::BackTab: return CControl::HandleAction(action);
    case Action::Activate: return Commit();
    case Action::Escape: return PutKeyboardAway();
    case Action::Plus:
    case Action::Minus: return OnStepKey(action);
    case Action::Backspace: return OnBackspace();
    case Action::Space: return OnSpace();
    default: return OnCharacterKey(action);
  }
}

bool CEditBox::Commit() {
  // Whatever follows may move the focus away, which must not commit a second time.
  const bool typed = std::exchange(modified_, false);
  // An empty text that nothing was typed into has nothing to commit: Enter opens it for typing, as a click does.
  if (!typed && typed_.empty() && !IsNumeric() && !IsMasked() && HasValue(value_)) {
    Hooks.offerKeyboard(KeyboardLayout::Full);
    UpdateStateAppearance();
    return true;
  }
  Hooks.hideKeyboard();
  if (!HasValue(value_) || length_.maximum == 0) return false;
  if (IsMasked()) return CommitMasked();
  IsNumeric() ? CommitNumber() : CommitText();
  return true;
}

bool CEditBox::PutKeyboardAway() {
  if (!Hooks.hideKeyboard()) return false;
  // The owner of a masked box follows its text by the keys, so each character that goes is told as a backspace.
  for (size_t lost = IsMasked() ? typed_.size() : 0; lost > 0; --lost) {
    typed_.pop_back();
    Notify({.code = EventCode::Backspace});
  }
  ResetTyped();
  return true;
}

bool CEditBox::CommitMasked() {
  ControlEvent event{EventCode::Activated, reportMaskedText_ ? typed_ : u""};
  const bool moved = GetView().OfferToAncestors(Action::Down);
  if (reportMaskedText_) event = Notify(std::move(event));
  if (auto* text = std::get_if<std::u16string>(&event.value)) WipeText(*text);
  return moved;
}

void CEditBox::CommitText() {
  if (typed_.size() < length_.minimum) {
    ResetTyped();
    return Hooks.reportInvalidRange(HasUserData() ? GetUserData() : nullptr);
  }
  committed_ = typed_;
  ResetTyped();
  Notify({EventCode::Activated, typed_});
}

void CEditBox::CommitNumber() {
  const ControlValue parsed = ParseControlValue(typed_, valueKind_, range_.display);
  const bool complete = HasValue(parsed) && typed_.size() >= length_.minimum;
  const auto number = complete ? NumberLine(valueKind_, range_).OnGrid(NumberOf(parsed)) : std::nullopt;
  if (number) committed_ = FormatNumber(*number);
  ResetTyped();
  if (!number) return Hooks.reportInvalidRange(HasUserData() ? GetUserData() : nullptr);
  if (GetView().GetInteractive()) Notify({EventCode::Activated, *number});
}

void CEditBox::CommitIfOverwritten() {
  if (overwrite_ && modified_) Commit();
}

bool CEditBox::OnStepKey(Action action) {
  const EFI_INPUT_KEY key = App().key.Key;
  if (IsMasked()) return key.ScanCode == SCAN_NULL && HasRoom() && AppendMasked(action, key.UnicodeChar);
  if (IsNumeric()) {
    StepNumber(action == Action::Plus ? Direction::Forward : Direction::Backward);
  } else if (overwrite_ && !modified_) {
    // Once the user types, the sign is part of the text, as in a GUID or a name.
    const ScopedValue flags(EditKeyFlags, action == Action::Plus ? EditKey::Plus : EditKey::Minus);
    Commit();
  } else {
    OnCharacterKey(Action::Letter);
  }
  return false;
}

void CEditBox::StepNumber(Direction way) {
  if (!HasValue(value_)) return;
  Notify({EventCode::Editing});
  const uint64_t number = NumberOf(ParseControlValue(committed_, valueKind_, range_.display));
  auto text = FormatNumber(NumberLine(valueKind_, range_).Stepped(number, way));
  if (text.size() <= length_.maximum) committed_ = std::move(text);
  ResetTyped();
  if (overwrite_) Commit();
}

bool CEditBox::OnBackspace() {
  if (typed_.empty()) return false;
  if (!modified_) Notify({EventCode::Editing});
  if (!typed_.empty()) typed_.pop_back();
  modified_ = true;
  ShowText(typed_);
  if (IsMasked()) Notify({.code = EventCode::Backspace, .character = App().key.Key.UnicodeChar});
  return true;
}

bool CEditBox::OnSpace() {
  if (valueKind_ != ValueKind::Text || !HasRoom()) return false;
  modified_ = true;
  Append(' ');
  return true;
}

bool CEditBox::OnCharacterKey(Action action) {
  const EFI_INPUT_KEY key = App().key.Key;
  const bool replaces = overwrite_ && !modified_;
  if (key.ScanCode != SCAN_NULL || !(replaces || HasRoom())) return CControl::HandleAction(action);
  if (key.UnicodeChar < ' ') return false;

  Notify({EventCode::Editing});
  if (replaces) typed_.clear();
  modified_ = true;
  if (IsMasked()) return AppendMasked(action, key.UnicodeChar);
  const bool hexadecimal = range_.display == NumberDisplay::Hexadecimal;
  if (!IsNumeric()) {
    Append(key.UnicodeChar);
  } else if (IsDigit(key.UnicodeChar) || (hexadecimal && HexDigitValue(key.UnicodeChar))) {
    Append(ToUpper(key.UnicodeChar));
  }
  ShowText(typed_);
  return true;
}

bool CEditBox::AppendMasked(Action action, char16_t character) {
  character = Notify({.code = static_cast<EventCode>(action), .character = character}).character;
  if (character == 0 || character == kRefusedCharacter) return false;
  Append(character);
  return true;
}

void CEditBox::Append(char16_t character) {
  if (HasRoom()) typed_ += character;
  ShowText(typed_);
}

void CEditBox::OnClick(const PointerEvent&) {
  // A box that the click could not focus would get none of the keys.
  if (!IsEnabled() || !IsFocused()) return;
  const bool decimal = IsNumeric() && range_.display != NumberDisplay::Hexadecimal;
  Hooks.offerKeyboard(decimal ? KeyboardLayout::Numbers : KeyboardLayout::Full);
  UpdateStateAppearance();
}

void CEditBox::OnPointerUpOutside(const PointerEvent&) {
  if (!IsEnabled() || Hooks.isPointerOnKeyboard()) return;
  const auto pin = KeepAlive();
  Hooks.hideKeyboard();
  CommitIfOverwritten();
  UpdateStateAppearance();
}

void CEditBox::OnFocusIn() {
  CResponsiveControl::OnFocusIn();
  Redisplay();
}

void CEditBox::OnFocusOut() {
  const auto pin = KeepAlive();
  CResponsiveControl::OnFocusOut();
  if (typed_.empty()) ResetTyped();
  CommitIfOverwritten();
  Redisplay();
  // The keyboard stays for the next field; a commit, Escape or a click elsewhere takes it down.
}

void CEditBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  StretchWidth(text_.GetView());
  Redisplay();
}

void CEditBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(text_.GetView());
}

}  // namespace ui
