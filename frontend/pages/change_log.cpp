#include "frontend/pages/change_log.h"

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
      if (before != now)
        AppendOnce(changes, Format(u"%s [%s]->[%s]", SettingName(*control), before, now).substr(0, kLongestLine));
    }
  }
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
