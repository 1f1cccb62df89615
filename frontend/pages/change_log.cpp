#include "frontend/pages/change_log.h"

#include "engine/core/boot/boot_options.h"
#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "engine/forms/control_values.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/features.h"
#include "frontend/pages/setting_texts.h"
#include "platform/algorithm.h"
#include "platform/print.h"
#include "platform/text.h"

namespace frontend {
namespace {

using Lines = std::vector<std::u16string>;

constexpr size_t kLongestLine = 99;
constexpr std::u16string_view kCut = u"\u2026";

engine::VarCache gEntrySnapshot;

void TakeEntrySnapshot() {
  for (VariableIndex index = 0; index < engine::Caches().current.size(); ++index) {
    gEntrySnapshot.push_back(engine::CopyVarCacheEntry(index));
  }
}

/// The start of a value that fits in `room`, ending after a whole word where one ends near the cut, and in "…".
std::u16string Shortened(std::u16string_view value, size_t room) {
  if (value.size() <= room) return std::u16string(value);
  constexpr size_t kLongestWord = 12;
  std::u16string_view start = value.substr(0, room - std::min(room, kCut.size()));
  const size_t blank = start.find_last_of(u' ');
  if (blank != start.npos && start.size() - blank <= kLongestWord) start = start.substr(0, blank);
  while (start.ends_with(u',') || start.ends_with(u' ')) start.remove_suffix(1);
  return std::u16string(start).append(kCut);
}

/// Where the two values are too long for the line, the old one gives up its end first, down to half of the room, so
/// that the line still shows what the setting has become.
std::u16string Line(std::u16string_view name, std::u16string_view before, std::u16string_view now) {
  constexpr size_t kFrame = std::u16string_view(u" []->[]").size();
  const size_t room = kLongestLine - std::min(kLongestLine, name.size() + kFrame);
  const std::u16string old = Shortened(before, std::max(room / 2, room - std::min(room, now.size())));
  return Format(u"%s [%s]->[%s]", name, old, Shortened(now, room - std::min(room, old.size()))).substr(0, kLongestLine);
}

/// The options of an order by name, as the save will write it. A place without an option is a disabled one.
std::u16string OrderText(engine::OptionList& list, Bytes order) {
  std::u16string text;
  for (const uint16_t number : ElementsIn<uint16_t>(order)) {
    const engine::BOOT_OPTION* option = list.Find(number);
    if (!option) option = FindBy(list.deleted, &engine::BOOT_OPTION::number, number);
    if (!text.empty()) text += u", ";
    const std::u16string name =
        option && number != list.freeNumber ? engine::GetBootOptionDisplayName(*option) : engine::Text(Str::Disabled);
    text += Trimmed<char16_t>(name);
  }
  return text;
}

/// A new order, and an option deleted, are written by the save as any setting is.
void AppendOrderChange(Lines& changes, engine::OptionList& list, SetupString name) {
  if (!list.built || list.orderIndex >= gEntrySnapshot.size()) return;
  const std::u16string before = OrderText(list, gEntrySnapshot[list.orderIndex]),
                       now = OrderText(list, engine::CachedVariable(list.orderIndex));
  if (before != now) AppendOnce(changes, Line(engine::Text(name), before, now));
}

/// Every setting that the list of changes may name.
std::vector<const engine::CONTROL_RECORD*> ListedSettings() {
  std::vector<const engine::CONTROL_RECORD*> settings;
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (!IsSettingsPage(page)) continue;
    for (const engine::CONTROL_RECORD* control : page.controls) {
      if (IsListedSetting(*control)) settings.push_back(control);
    }
  }
  return settings;
}

Lines BuildChangeList() {
  // A variable that came later is compared with what is stored.
  gEntrySnapshot.resize(engine::Caches().current.size());
  Lines changes;
  for (const engine::CONTROL_RECORD* control : ListedSettings()) {
    const std::u16string before = SettingText(*control, gEntrySnapshot),
                         now = SettingText(*control, engine::Caches().current);
    if (before != now) AppendOnce(changes, Line(SettingName(*control), before, now));
  }
  AppendOrderChange(changes, engine::BootOptionList, Str::BootOrderHeading);
  AppendOrderChange(changes, engine::DriverOptionList, Str::DriverOrderHeading);
  return changes;
}

/// What the save would store and no line names: a password, another driver's question, a favourite. The language is
/// stored as it is picked, and the orders have lines of their own.
bool HasUnlistedChanges() {
  if (AnyFeatureHoldsUnsavedChange()) return true;
  engine::VarCache unlisted;
  for (VariableIndex index = 0; index < gEntrySnapshot.size(); ++index)
    unlisted.push_back(engine::CopyVarCacheEntry(index));
  // The listed settings take back their values at entry, which leaves only what no line names.
  for (const engine::CONTROL_RECORD* control : ListedSettings()) {
    std::vector<uint8_t> value(engine::GetControlValueWidth(*control));
    if (!EFI_ERROR(engine::ReadControlValueIn(gEntrySnapshot, *control, value)))
      (void)engine::WriteControlValueIn(unlisted, *control, value);  // One that cannot be put back counts as unlisted.
  }
  constexpr VariableIndex kListedApart[] = {Var::Language, Var::BootOrder, Var::DriverOrder};
  for (VariableIndex index = 0; index < unlisted.size(); ++index) {
    if (engine::IsSettingVariable(index) && !Contains(kListedApart, index) &&
        engine::HoldsUnsavedChange(index, unlisted[index], gEntrySnapshot[index]))
      return true;
  }
  return false;
}

/// The lines that the log keeps, and a word for the rest.
Lines ShownChanges() {
  Lines lines = BuildChangeList();
  if (HasUnlistedChanges()) lines.push_back(engine::Text(Str::OtherChanges));
  return lines;
}

[[nodiscard]] EFI_STATUS StoreLog(const Lines& changes) {
  ByteWriter log;
  log.Text(TimeStampText());
  for (const std::u16string& line : changes) log.Text(line);
  return kBiosEventLog.Write(log.View());
}

}  // namespace

/// The operating system may write the log too: it is read to at most what one save writes, a time stamp and a line
/// for each setting and order, each line no longer than a save makes it.
Lines ReadChangeLog() {
  constexpr size_t kStampAndOrders = 3;
  const size_t mostLines = ListedSettings().size() + kStampAndOrders;
  const Buffer log = kBiosEventLog.Read();
  ByteReader in(log);
  Lines lines;
  while (lines.size() < mostLines) {
    auto line = in.Text();
    if (!line) break;
    if (line->size() > kLongestLine) line->resize(kLongestLine);
    lines.push_back(std::move(*line));
  }
  return lines;
}

namespace {

/// The log keeps the words of the language in which it was saved. A line that names a setting in one of the setup's
/// languages is said again in the current one; any other, or one that was cut short, stays as it is.
class LogTranslator {
 public:
  std::u16string Translate(const std::u16string& line) {
    if (auto said = TranslateFrom(line, engine::gCurrentLanguage)) return std::move(*said);
    for (const engine::LANGUAGE_ENTRY& language : engine::LanguageList) {
      if (language.code == engine::gCurrentLanguage) continue;
      if (auto said = TranslateFrom(line, language.code)) return std::move(*said);
    }
    return line;
  }

 private:
  /// A setting, or an order by its heading.
  struct Named {
    std::u16string name;
    const engine::CONTROL_RECORD* control = nullptr;
    SetupString heading = {};
  };

  const std::vector<Named>& NamesIn(const std::string& language) {
    if (const auto known = FindIf(names_, [&](const auto& entry) { return entry.first == language; })) {
      return known->second;
    }
    std::vector<Named> names;
    for (const engine::CONTROL_RECORD* control : settings_) names.push_back({SettingName(*control, language), control});
    for (const SetupString heading : {Str::BootOrderHeading, Str::DriverOrderHeading}) {
      names.push_back({engine::GetHiiString(heading, language).value_or(u""), nullptr, heading});
    }
    return names_.emplace_back(language, std::move(names)).second;
  }

  std::optional<std::u16string> TranslateFrom(std::u16string_view line, const std::string& language) {
    constexpr std::u16string_view kOpen = u" [", kBetween = u"]->[", kClose = u"]";
    for (const Named& named : NamesIn(language)) {
      if (named.name.empty() || !line.starts_with(named.name) || !line.substr(named.name.size()).starts_with(kOpen))
        continue;
      std::u16string_view values = line.substr(named.name.size() + kOpen.size());
      const size_t between = values.find(kBetween);
      if (between == values.npos || !values.ends_with(kClose)) continue;
      values.remove_suffix(kClose.size());
      const auto before = ValueIn(named, values.substr(0, between), language),
                 now = ValueIn(named, values.substr(between + kBetween.size()), language);
      if (!before || !now) continue;
      return Line(named.control ? SettingName(*named.control) : engine::Text(named.heading), *before, *now);
    }
    return std::nullopt;
  }

  /// An order lists its options, whose names have no language, and "Disabled" for a place without one.
  static std::optional<std::u16string> ValueIn(const Named& named, std::u16string_view text,
                                               const std::string& language) {
    if (named.control) return TranslatedSettingText(*named.control, text, language);
    const std::u16string disabled = engine::GetHiiString(Str::Disabled, language).value_or(u"");
    std::u16string said;
    constexpr std::u16string_view kComma = u", ";
    for (std::u16string_view rest = text; !rest.empty();) {
      const std::u16string_view option = rest.substr(0, rest.find(kComma));
      rest.remove_prefix(std::min(rest.size(), option.size() + kComma.size()));
      if (!said.empty()) said += kComma;
      said += option == disabled ? engine::Text(Str::Disabled) : std::u16string(option);
    }
    return said;
  }

  const std::vector<const engine::CONTROL_RECORD*> settings_ = ListedSettings();
  std::vector<std::pair<std::string, std::vector<Named>>> names_;
};

Lines ReadLogInCurrentLanguage() {
  Lines lines = ReadChangeLog();
  LogTranslator translator;
  for (std::u16string& line : lines) line = translator.Translate(line);
  return lines;
}

void OnSaveResetOk() {
  // The log keeps what the box showed, the word for the unnamed changes too, so that a save of a password alone is
  // logged as well.
  const Lines changes = ShownChanges();
  ReturnToPreviousPage();
  // The log is the record of the settings, so it is written before them: a save that a cut or a failure leaves half
  // done has stored no change that the log does not name.
  const auto record = [&changes] { return changes.empty() ? EFI_SUCCESS : StoreLog(changes); };
  if (!SaveSettings(record)) return;
  engine::gSave.resetPending = true;
  QuitSetup();
}

ItemData Listed(Lines lines) {
  if (lines.empty()) lines.push_back(engine::Text(Str::NoChanges));
  return ui::OptionSet{std::move(lines)};
}

// The list is made as the page comes to the front, which is after a field that was being typed in has committed.
constexpr PAGE_WIDGET_RECORD kSaveResetPage[] = {
    Label(DialogKey::Text, Str::SaveAndResetQuestion),
    OptionList(DialogKey::List).Offers([](ITEM_NODE&) { return Listed(ShownChanges()); }),
    kOkButton.OnActivate(OnSaveResetOk),
    kCancelButton,
};

constexpr PAGE_WIDGET_RECORD kLastModifiedPage[] = {
    Label(DialogKey::Text, Str::LastModifiedHint),
    OptionList(DialogKey::List).Offers([](ITEM_NODE&) { return Listed(ReadLogInCurrentLanguage()); }),
    kCancelButton,
};

}  // namespace

const Feature kChangeLog{.start = TakeEntrySnapshot, .stop = [] { gEntrySnapshot = engine::VarCache(); }};

void ShowSaveResetPage() {
  NotifyFeatures(&Feature::beforeSave);
  const ItemRef page = BuildDialog(DialogSize::Tall, engine::Text(Str::SaveAndReset), kSaveResetPage);
  ShowItemPage(*page, &ItemAt(*page, DialogKey::Ok));
}

bool HoldsUnsavedChanges() {
  if (gEntrySnapshot.empty()) return false;  // The flash utility runs without the setup's pages: nothing was changed.
  NotifyFeatures(&Feature::beforeSave);
  return !ShownChanges().empty();
}

void ShowLastModifiedPage() {
  ShowItemPage(*BuildDialog(DialogSize::Tall, engine::Text(Str::LastModified), kLastModifiedPage));
}

}  // namespace frontend
