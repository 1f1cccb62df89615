#include "frontend/pages/change_log.h"

#include "engine/core/boot/boot_options.h"
#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/exit_actions.h"
#include "frontend/pages/setting_texts.h"
#include "platform/algorithm.h"
#include "platform/print.h"
#include "platform/text.h"

namespace frontend {
namespace {

using Lines = std::vector<std::u16string>;

constexpr size_t kLongestLine = 99;

engine::VarCache gEntrySnapshot;

void TakeEntrySnapshot() {
  for (VariableIndex index = 0; index < engine::Caches().current.size(); ++index) {
    gEntrySnapshot.push_back(engine::CopyVarCacheEntry(index));
  }
}

std::u16string Line(std::u16string_view name, std::u16string_view before, std::u16string_view now) {
  return Format(u"%s [%s]->[%s]", name, before, now).substr(0, kLongestLine);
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
void AppendOrderChange(Lines& changes, engine::OptionList& list, EFI_STRING_ID name) {
  if (!list.built || list.orderIndex >= gEntrySnapshot.size()) return;
  const std::u16string before = OrderText(list, gEntrySnapshot[list.orderIndex]),
                       now = OrderText(list, engine::CachedVariable(list.orderIndex));
  if (before != now) AppendOnce(changes, Line(engine::Text(name), before, now));
}

Lines BuildChangeList() {
  // A variable that came later is compared with what is stored.
  gEntrySnapshot.resize(engine::Caches().current.size());
  Lines changes;
  for (const engine::PAGE_RECORD& page : engine::Model().pages) {
    if (!IsSettingsPage(page)) continue;
    for (const engine::CONTROL_RECORD* control : page.controls) {
      if (!IsListedSetting(*control)) continue;
      const std::u16string before = SettingText(*control, gEntrySnapshot),
                           now = SettingText(*control, engine::Caches().current);
      if (before != now) AppendOnce(changes, Line(SettingName(*control), before, now));
    }
  }
  AppendOrderChange(changes, engine::BootOptionList, Str::BootOrderHeading);
  AppendOrderChange(changes, engine::DriverOptionList, Str::DriverOrderHeading);
  return changes;
}

void StoreLog(const Lines& changes) {
  ByteWriter log;
  log.Text(TimeStampText());
  for (const std::u16string& line : changes) log.Text(line);
  kBiosEventLog.Write(log.View());
}

Lines ReadLog() {
  const Buffer log = kBiosEventLog.Read();
  ByteReader in(log);
  Lines lines;
  while (auto line = in.Text()) lines.push_back(std::move(*line));
  return lines;
}

void OnSaveResetOk() {
  const Lines changes = BuildChangeList();
  ReturnToPreviousPage();
  if (!SaveSettings()) return;
  if (!changes.empty()) StoreLog(changes);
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
    OptionList(DialogKey::List).Offers([](ITEM_NODE&) { return Listed(BuildChangeList()); }),
    kOkButton.OnActivate(OnSaveResetOk),
    kCancelButton,
};

constexpr PAGE_WIDGET_RECORD kLastModifiedPage[] = {
    Label(DialogKey::Text, Str::LastModifiedHint),
    OptionList(DialogKey::List).Offers([](ITEM_NODE&) { return Listed(ReadLog()); }),
    kCancelButton,
};

}  // namespace

const Feature kChangeLog{.start = TakeEntrySnapshot, .stop = [] { gEntrySnapshot = engine::VarCache(); }};

void ShowSaveResetPage() {
  NotifyFeatures(&Feature::beforeSave);
  const ItemRef page = BuildDialog(DialogSize::Tall, engine::Text(Str::SaveAndReset), kSaveResetPage);
  ShowItemPage(*page, &ItemAt(*page, DialogKey::Ok));
}

void ShowLastModifiedPage() {
  ShowItemPage(*BuildDialog(DialogSize::Tall, engine::Text(Str::LastModified), kLastModifiedPage));
}

}  // namespace frontend
