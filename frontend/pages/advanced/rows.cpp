#include "frontend/pages/advanced/rows.h"

#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/advanced/frame.h"
#include "frontend/questions/question_events.h"
#include "frontend/questions/question_items.h"
#include "frontend/questions/special_lists.h"
#include "frontend/session.h"
#include "frontend/system/live_values.h"
#include "generated/setup_strings.h"
#include "platform/algorithm.h"
#include "platform/text.h"
#include "ui/scale.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;
using engine::ControlType;

enum class Key {
  Row,
  TextRow,
  NoteRow,
  Header,
  BackButton,
  LinkIcon,
  Link,
  Action,
  Prompt,
  TextPrompt,
  NotePrompt,
  Subtitle,
  Rule,
  Text,
  ComboBox,
  EditBox,
  Switch,
  Picker,
  OrderedList,
  ListEntry,
  LiveValue,
};

constexpr int kRowWidth = 816;
constexpr int kIndent = 24;
constexpr int kPromptWidth = 488;
constexpr int kValueWidth = 288;
/// Around a line of text, to make it as high as a field.
constexpr int kPromptMargin = 6;
constexpr int kTextMargin = 2;
constexpr int kLiveValueWidth = 64;
/// The pictures of the spin buttons have this size, and so do the fields between them.
constexpr int kSpinWidth = 60, kSpinHeight = 30;
/// Beside the prompt, as the text of the other values.
constexpr int kValueMargin = 13;
/// The open pickers have three columns, and never room for a fourth.
constexpr int kPickerWidth = 3 * kSpinWidth + 4 * theme::kGrid + 2 * kValueMargin;
/// Set and Cancel share the last row, which is as wide as the three columns, with room for the longest word.
constexpr int kWordWidth = (3 * kSpinWidth + theme::kGrid) / 2;

constexpr auto kRow = Join(Size(kRowWidth, theme::kFieldHeight), style::kAutoHeight, Inset(kIndent, 2));
constexpr auto kRowText = Join(style::kBodyText, style::kMiddle);
constexpr auto kRowButton =
    Join(Size(kRowWidth - 3 * kIndent, theme::kFieldHeight), style::kControlText, style::kMiddle, Set(Prop::WrapTitle));

constexpr auto kPicker =
    Join(Width(kPickerWidth), Margins(kValueMargin, kPromptMargin), style::kControlText, Set(Prop::Interactive),
         // Where the other values' texts start.
         Set(Prop::TextAlign, ui::Placement::Start), Set(Prop::FieldWidth, kSpinWidth),
         Set(Prop::FieldHeight, kSpinHeight), Set(Prop::WordButtonWidth, kWordWidth), Spacing(theme::kGrid, 4),
         Set(Prop::UpIndex, Img::SpinUp), Set(Prop::UpIndexHover, Img::SpinUpActive),
         Set(Prop::UpIndexFocused, Img::SpinUpActive), Set(Prop::DownIndex, Img::SpinDown),
         Set(Prop::DownIndexHover, Img::SpinDownActive), Set(Prop::DownIndexFocused, Img::SpinDownActive),
         Set(Prop::SetIndex, Img::Button), Set(Prop::SetIndexHover, Img::ButtonHover),
         Set(Prop::SetIndexFocused, Img::ButtonFocused), Set(Prop::CancelIndex, Img::Button),
         Set(Prop::CancelIndexHover, Img::ButtonHover), Set(Prop::CancelIndexFocused, Img::ButtonFocused));

constexpr auto kTextRow = Join(kRow, Inset(kIndent, 0));
constexpr auto kTextPrompt =
    Join(Margins(0, kTextMargin), Width(kPromptWidth), kRowText, Set(Prop::TextColor, theme::kSoftText),
         Set(Prop::TextColorDisabled, theme::kSoftText));
/// It takes the focus as a link does, and keeps the place and the lines of the texts around it.
constexpr auto kNotePrompt = Join(kTextPrompt, Set(Prop::WrapTitle), ActiveText(theme::kAccent),
                                  Set(Prop::TextColorActivePath, theme::kSoftText));

/// The entries of an ordered list, which the user drags, or moves with + and -.
constexpr int kEntryHeight = 28, kEntrySpacing = 4;
constexpr auto kListEntry = Join(Size(kValueWidth, kEntryHeight), style::kButtonFace);

constexpr auto kRowStyles = Styles(
    Style(Key::Row, kRow, style::kRowBand), Style(Key::TextRow, kTextRow),
    Style(Key::NoteRow, kTextRow, style::kRowBand), Style(Key::Header, kRow, style::kRowBand),
    Style(Key::BackButton, kRowButton, Set(Prop::TextColor, theme::kSoftText),
          Icon(Img::BackIcon, Img::BackIconActive)),
    Style(Key::LinkIcon, Size(kIndent, theme::kFieldHeight), Picture(Img::LinkIcon), style::kKeepShape),
    Style(Key::Link, kRowButton), Style(Key::Action, kRowButton),
    Style(Key::Prompt, Margins(0, kPromptMargin), Width(kPromptWidth), kRowText), Style(Key::TextPrompt, kTextPrompt),
    Style(Key::NotePrompt, kNotePrompt),
    Style(Key::Text, Margins(kValueMargin, kTextMargin), Width(kValueWidth), kRowText,
          Set(Prop::TextColorDisabled, theme::kText)),
    Style(Key::Subtitle, Margins(0, 4), Width(kPromptWidth + kValueWidth), kRowText,
          Set(Prop::TextColor, theme::kCaption)),
    Style(Key::Rule, Size(kPromptWidth + kValueWidth, 10), style::kRule),
    Style(Key::ComboBox, Width(kValueWidth), style::kComboBox),
    Style(Key::EditBox, Width(kValueWidth), style::kEditBox, Set(Prop::Overwrite)), Style(Key::Switch, style::kSwitch),
    Style(Key::Picker, kPicker),
    Style(Key::OrderedList, Width(kValueWidth), Set(Prop::Orientation, 0), Set(Prop::ItemSpacing, kEntrySpacing)),
    Style(Key::ListEntry, kListEntry),
    Style(Key::LiveValue, Size(kLiveValueWidth, theme::kFieldHeight), Picture(Img::LevelChip),
          Set(Prop::FontSize, theme::kSmallFont)));

constexpr auto kSmallFont = Set(Prop::FontSize, theme::kSmallFont);
constexpr auto kDenseStyles = Styles(Style(Key::TextPrompt, kSmallFont), Style(Key::NotePrompt, kSmallFont),
                                     Style(Key::Text, kSmallFont), Style(Key::Subtitle, kSmallFont));

constexpr PAGE_WIDGET_RECORD kNoHealthReport[] = {
    Flow(Key::TextRow),
    Label(Key::TextPrompt, Str::NoHealthReport).In(Key::TextRow),
};

/// A text with this prompt is a line across the page.
constexpr std::u16string_view kRulePrompt = u":--:";
/// An action question suppressed by this value wants its callback at each refresh.
constexpr uint16_t kPolledAction = 11;
constexpr uint8_t kSensorSeconds = 3;

bool IsOnForm(const CONTROL_RECORD& control, BoardFormId form) {
  const engine::PAGE_RECORD* page = FindPageRecordById(form);
  return page && page->index == control.page;
}

bool IsSubtitle(const CONTROL_RECORD& control) {
  return control.Is(ControlType::Subtitle) || control.question.Is(EFI_IFR_SUBTITLE_OP);
}

/// The readings of the monitor page are one-ofs whose driver rewrites them when it is called.
bool IsSensor(const CONTROL_RECORD& control) {
  return control.Is(ControlType::OneOf) && control.flags.callback && control.flags.refreshInterval == 0 &&
         IsOnForm(control, BoardForm::Monitor);
}

/// 0 for a control that is never refreshed.
uint8_t RefreshSeconds(const CONTROL_RECORD& control) {
  if (IsSensor(control)) return kSensorSeconds;
  const unsigned interval = control.flags.refreshInterval;
  return interval == 0 ? 0 : std::max(interval / engine::kRefreshUnitsPerSecond, 1u);
}

void RefreshControl(const CONTROL_RECORD& control) {
  if (control.Is(ControlType::Action) &&
      engine::IfrGetSuppressIfValue(control.condition, control.question) == kPolledAction) {
    // A poll that fails leaves the value shown; the next poll tries again.
    if (control.flags.callback) (void)engine::CallActionCallback(control);
  } else if (!IsSensor(control)) {
    // A value that cannot be read again keeps the one shown.
    (void)engine::RefreshControlValue(control);
  } else if (!IsPointerBusy()) {
    // A reading that its driver does not give keeps the one shown; the next tick asks again.
    (void)engine::ChangeQuestion(control);
  }
}

std::optional<PAGE_WIDGET_RECORD> MapControlToWidget(const CONTROL_RECORD& control) {
  switch (control.type) {
    case ControlType::Text: return Label(Key::Text);
    case ControlType::Date: return Widget(WidgetType::DatePicker, Key::Picker, ValueKind::Date);
    case ControlType::Time: return Widget(WidgetType::TimePicker, Key::Picker, ValueKind::Time);
    case ControlType::OneOf: return ComboBox(Key::ComboBox);
    case ControlType::Checkbox:
    case ControlType::StyledCheckbox: return Switch(Key::Switch);
    case ControlType::Numeric: return EditBox(Key::EditBox, NumberKindOf(control));
    case ControlType::String: return EditBox(Key::EditBox);
    case ControlType::OrderedList: return Widget(WidgetType::DragList, Key::OrderedList, ValueKind::Option);
    default: return std::nullopt;
  }
}

bool IsBlank(std::u16string_view text) { return Trimmed(text).empty(); }

/// A text with help can be selected, so that its help can be read. One that shows no prompt, or has no help to read,
/// is only a gap between rows, as a driver leaves one with a blank text.
bool IsNote(const CONTROL_RECORD& control) {
  if (!control.Is(ControlType::Text)) return false;
  const std::u16string prompt = PromptOf(control);
  return !IsBlank(HelpOf(control)) && !IsBlank(prompt) && prompt != kRulePrompt;
}

/// Enter on the row itself does something: it follows a link, runs an action, asks for a password or loads defaults.
/// Each such row bears the mark of a link, so that it looks as pickable as it is, and a click on the mark picks it.
bool IsPickable(const CONTROL_RECORD& control) {
  return control.Is(ControlType::Ref, ControlType::Action, ControlType::Password, ControlType::ResetButton);
}

PAGE_WIDGET_RECORD PromptWidget(const CONTROL_RECORD& control) {
  if (control.Is(ControlType::Ref)) return Button(Key::Link);
  if (control.Is(ControlType::Password, ControlType::Action, ControlType::ResetButton)) return Button(Key::Action);
  if (IsSubtitle(control)) return Label(Key::Subtitle);
  if (IsNote(control)) return Button(Key::NotePrompt);
  return Label(control.Is(ControlType::Text) ? Key::TextPrompt : Key::Prompt);
}

Key RowKey(const CONTROL_RECORD& control) {
  if (IsNote(control)) return Key::NoteRow;
  return IsSubtitle(control) || control.Is(ControlType::Text) ? Key::TextRow : Key::Row;
}

ITEM_NODE& AppendPart(ITEM_NODE& row, const PAGE_WIDGET_RECORD& part) {
  const auto rowState = [](ITEM_NODE& item) { return item.parent->descriptor.state; };
  ITEM_NODE& item = AppendChildItem(row, part.StateFrom(rowState).OnActivate(OnQuestionActivated), kRowStyles);
  item.descriptor.control = row.descriptor.control;
  return item;
}

/// What is in effect for a setting of the tuning pages.
std::vector<LiveValue> LiveValuesOf(const CONTROL_RECORD& control) {
  const bool tuning = IsOnForm(control, BoardForm::Tuning) || IsOnForm(control, BoardForm::MemoryTimings);
  if (!tuning || !control.Is(ControlType::OneOf, ControlType::String, ControlType::Numeric)) return {};
  return ProbeMemoryTimingItem(engine::IfrGetPrompt(control.question));
}

/// The values take their room from the prompt, which is the row's last part so far.
void AppendLiveValues(ITEM_NODE& row) {
  const auto text = [](ITEM_NODE& chip) -> ControlValue {
    const std::u16string value =
        GetMemoryTimingText(engine::IfrGetPrompt(chip.descriptor.control->question), chip.Parameter<LiveValue>());
    return std::u16string(Trimmed(std::u16string_view(value)));
  };
  const std::vector<LiveValue> values = LiveValuesOf(*row.descriptor.control);
  if (values.empty()) return;
  const int left = ui::ScaleX(kPromptWidth) - static_cast<int>(values.size()) * ui::ScaleX(kLiveValueWidth);
  row.children.back()->properties.emplace_back(Prop::Width, left);
  for (const LiveValue value : values)
    AppendPart(row, Widget(WidgetType::TitledImage, Key::LiveValue, ValueKind::Text).For(value).Shows(text));
  if (row.descriptor.refreshCountdown == 0) row.descriptor.refreshCountdown = kSensorSeconds;
}

/// An entry stands for one option, and shows while the list holds it.
ItemState ListEntryState(ITEM_NODE& entry) {
  const ITEM_NODE& list = *entry.parent;
  const auto* order = std::get_if<ui::ItemOrder>(&list.descriptor.value);
  if (list.descriptor.state != ItemState::Normal) return list.descriptor.state;
  return order && Contains(*order, entry.Parameter<uint16_t>()) ? ItemState::Normal : ItemState::Hidden;
}

void AppendListEntries(ITEM_NODE& list) {
  const engine::CONTROL_RECORD& control = *list.descriptor.control;
  const engine::IfrOptions options = OptionsOf(control);
  for (size_t position = 0; position < options.list.size(); ++position) {
    const auto entry = Button(Key::ListEntry).For(position).StateFrom(ListEntryState).Shows([](ITEM_NODE& item) {
      const engine::IfrOptions all = OptionsOf(*item.parent->descriptor.control);
      const size_t at = item.Parameter();
      return ControlValue(at < all.list.size() ? engine::GetHiiString(all.handle, all.list[at].text).value_or(u"")
                                               : u"");
    });
    AppendChildItem(list, entry, kRowStyles);
  }
  const size_t shown = std::max<size_t>(ListOrderOf(control).size(), 1);
  list.properties.emplace_back(Prop::Height, ui::ScaleY(static_cast<int>(shown) * (kEntryHeight + kEntrySpacing)));
}

/// Without a `prompt` of its own the row follows the control's.
ITEM_NODE& BuildControlRow(ITEM_NODE& list, CONTROL_RECORD& control, std::optional<std::u16string> prompt = {}) {
  ITEM_NODE& row =
      AppendChildItem(list, Flow(RowKey(control)).StateFrom(ComputeItemState).OnFocus(OnRowFocus), kRowStyles);
  row.descriptor.control = &control;
  row.descriptor.refreshCountdown = RefreshSeconds(control);
  if (control.Is(ControlType::Text) && PromptOf(control) == kRulePrompt) {
    AppendPart(row, Separator(Key::Rule));
    return row;
  }

  if (IsPickable(control)) AppendPart(row, Widget(WidgetType::AnimatedImage, Key::LinkIcon));
  if (prompt) {
    SetItemValue(AppendPart(row, PromptWidget(control)), std::move(*prompt));
  } else {
    AppendPart(row, PromptWidget(control).Shows(
                        [](ITEM_NODE& item) -> ControlValue { return PromptOf(*item.descriptor.control); }));
  }
  AppendLiveValues(row);
  if (const auto value = MapControlToWidget(control)) {
    ITEM_NODE& part = AppendPart(row, value->Shows(GetItemValue).Offers(BuildItemData));
    if (control.Is(ControlType::OrderedList)) AppendListEntries(part);
  }
  if (IsOnForm(control, BoardForm::SystemInformation)) ApplyStyleAttributes(row, kDenseStyles);
  return row;
}

}  // namespace

void AppendControlRows(ITEM_NODE& list, CONTROL_RECORD& control) {
  if (control.IsFormCheck() || control.Is(ControlType::Blank, ControlType::Rule)) return;
  if (!IsSpecialList(control)) {
    BuildControlRow(list, control);
    return;
  }
  std::vector<ListElement> elements = ExpandListControl(control);
  // An empty page would look broken.
  if (elements.empty() && IsHealthList(control)) AppendItems(list, kNoHealthReport, kRowStyles);
  size_t position = 0;
  for (ListElement& element : elements) {
    ITEM_NODE& row = BuildControlRow(list, *element.control, std::move(element.prompt));
    row.descriptor.ownControl = std::move(element.control);
    row.record.parameter = position++;
  }
}

void BuildSubPageHeader(ITEM_NODE& list, PAGE_WIDGET_RECORD::ValueSource path, ItemHandler back) {
  const PAGE_WIDGET_RECORD header[] = {Flow(Key::Header),
                                       Button(Key::BackButton).In(Key::Header).Shows(path).OnActivate(back)};
  AppendItems(list, header, kRowStyles);
}

bool RefreshTimedItems(ITEM_NODE& list) {
  bool due = false;
  // A driver's callback may have the page rebuilt, so this walks a copy.
  for (const ItemRef& row : std::vector(list.children)) {
    ITEM_DESCRIPTOR& bound = row->descriptor;
    if (bound.refreshCountdown == 0 || --bound.refreshCountdown != 0) continue;
    // A row that only has live values beside it must not have its unsaved setting read again.
    const uint8_t seconds = RefreshSeconds(*bound.control);
    bound.refreshCountdown = seconds != 0 ? seconds : kSensorSeconds;
    if (seconds != 0) RefreshControl(*bound.control);
    due = true;
  }
  return due;
}

}  // namespace frontend
