#include "frontend/pages/profiles/profile_page.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/edit_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/features.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/profiles/settings_text.h"
#include "frontend/volumes/browser_page.h"
#include "frontend/volumes/folder_browser.h"
#include "generated/settings.h"
#include "platform/keyboard.h"
#include "platform/print.h"
#include "platform/text.h"

namespace frontend {
namespace {

constexpr std::u16string_view kProfileFilters[] = {u".CMO", u".cmo"};
constexpr size_t kLongestName = 20;

struct ProfilePage {
  PROFILE_CALLBACK callback;
  FolderBrowser browser{kProfileFilters};
  ItemRef root = {};
};

/// While `RunProfilePage` runs.
ProfilePage* gPage = nullptr;

void FillProfileFileList() {
  std::vector<std::u16string> lines;
  for (const DirectoryEntry& entry : gPage->browser.Entries())
    lines.push_back(FileListLine(entry.name, entry, ModificationText(entry)));
  ShowFileLines(*gPage->root, gPage->browser.Path(), std::move(lines));
}

SetupString MessageFor(ProfileResult result) {
  switch (result) {
    case ProfileResult::Done: return Str::ProfileLoaded;
    case ProfileResult::Damaged: return Str::ProfileDamaged;
    case ProfileResult::OtherPlatform: return Str::ProfileOfOtherPlatform;
    case ProfileResult::OtherCpuFamily: return Str::ProfileOfOtherCpu;
    default: return Str::ProfileNotLoaded;
  }
}

/// Gives the message for the user.
SetupString LoadProfile(std::u16string_view path) {
  Buffer profile = ReadWholeFile(OpenVolumeFile(gPage->browser.Volumes(), path));
  if (profile.empty()) return Str::ProfileNotRead;

  size_t size = profile.size();
  void* data = profile.data();
  const ProfileResult result = gPage->callback(ProfileDirection::Load, &size, &data);
  if (result == ProfileResult::Done) NotifyFeatures(&Feature::afterReload);
  return MessageFor(result);
}

Buffer ProduceProfile() {
  size_t size = 0;
  void* data = nullptr;
  return gPage->callback(ProfileDirection::Save, &size, &data) == ProfileResult::Done ? Buffer::Adopt(data, size)
                                                                                      : Buffer();
}

Buffer ProduceSettingsText() { return CopyOf(BytesIn(BuildSettingsText())); }

/// Asks for a name and writes what `produce` gives. No file is touched before all its bytes are there.
void SaveAs(SetupString prompt, std::u16string_view ending, Buffer (*produce)()) {
  const auto name = AskForText(engine::Text(Str::ProfileTitle), engine::Text(prompt), kLongestName);
  if (!name || name->empty()) return;

  FolderBrowser& browser = gPage->browser;
  const std::u16string path = Format(u"%s%s%s", browser.Path(), *name, ending);
  const Buffer contents = name->find_first_of(u"\\/:") == name->npos ? produce() : Buffer();
  switch (contents.empty() ? SaveResult::NotWritten : SaveVolumeFile(browser.Volumes(), path, contents)) {
    case SaveResult::Saved:
      ShowMessageBoxText(engine::Text(Str::ProfileSaved), Format(engine::Text(Str::ProfileSavedAs), path));
      break;
    case SaveResult::NotCreated: ShowMessageBox(Str::ProfileShortTitle, Str::NtfsNotSupported); break;
    case SaveResult::NotWritten: ShowMessageBox(Str::ProfileTitle, Str::ProfileNotSaved); break;
    case SaveResult::WriteProtected: ShowMessageBox(Str::ProfileShortTitle, Str::UsbDriveWriteProtected); break;
    case SaveResult::Gone: ShowMessageBox(Str::ProfileTitle, Str::UsbDriveGone); break;
    case SaveResult::Unnamed:
      ShowMessageBoxText(engine::Text(Str::ProfileTitle),
                         Format(engine::Text(Str::SavedUnderSuccessor), path + kSuccessorSuffix));
      break;
  }
  browser.Reload();
  FillProfileFileList();
}

void OnProfileKey() {
  if (LastKey().Key.ScanCode != SCAN_F2) return;
  if (LastKey().KeyState.KeyShiftState & kEitherControl) {
    SaveAs(Str::SaveSettingsTextPrompt, u"_setting.txt", ProduceSettingsText);
  } else {
    SaveAs(Str::SaveProfilePrompt, u".CMO", ProduceProfile);
  }
}

void OnProfileDriveList(ITEM_NODE&, ui::ControlEvent& event) {
  const std::vector<Volume>& drives = gPage->browser.Volumes().usbVolumes;
  const uint64_t line = ui::NumberOf(event.value);
  if (line >= drives.size()) return;
  gPage->browser.GoTo(drives[line].name);
  FillProfileFileList();
}

void OnProfileFileList(ITEM_NODE&, ui::ControlEvent& event) {
  const auto file = gPage->browser.Choose(ui::NumberOf(event.value));
  if (!file) return FillProfileFileList();
  if (ShowMessageBox(Str::ProfileTitle, Str::AskLoadProfile, BoxButtons::YesNo))
    ShowMessageBox(Str::ProfileTitle, LoadProfile(*file));
}

void ConfirmProfileExit() {
  if (ShowMessageBoxText(engine::Text(Str::AskLeaveProfiles), {}, BoxButtons::YesNo)) ClosePage(*gPage->root);
}

enum class Key { Purpose };

constexpr PAGE_WIDGET_RECORD kRows[] = {
    Image(BrowserKey::Title),
    Label(Key::Purpose, Str::ProfilePurpose),
    OptionList(BrowserKey::Drives).OnActivate(OnProfileDriveList),
    OptionList(BrowserKey::Files).OnActivate(OnProfileFileList),
    Label(BrowserKey::HelpText, Str::ProfileHelp).In(BrowserKey::HelpPanel),
    Button(BrowserKey::Exit, Str::BrowserExit).OnActivate(ConfirmProfileExit),
};

constexpr auto kStyles =
    Styles(Style(BrowserKey::Title, Box(105, 14, 360, 19), Picture(Img::ProfileTitle), style::kKeepShapeAtStart),
           Style(Key::Purpose, At(kBrowserLeft, 56), Width(800), style::kHelpText));

}  // namespace

EFI_STATUS RunProfilePage(PROFILE_CALLBACK callback) {
  if (!callback) return EFI_INVALID_PARAMETER;
  ProfilePage page{callback};
  const ScopedValue current(gPage, &page);

  page.browser.ScanVolumes();
  const std::vector<Volume>& drives = page.browser.Volumes().usbVolumes;
  if (drives.empty()) {
    ShowMessageBox(Str::ProfilesUnavailable, Str::PlugInProfileDrive);
    return EFI_LOAD_ERROR;
  }
  NotifyFeatures(&Feature::beforeSave);  // A profile is made of the cache, and is to hold all that the user sees.

  page.root = BuildBrowserPage(Widen(settings::kModel), ConfirmProfileExit, kRows, kStyles);
  page.root->record.keys = OnProfileKey;
  SetItemData(ItemAt(*page.root, BrowserKey::Drives), ui::OptionSet{NamesWithSize(drives)});
  page.browser.GoTo(drives.front().name);
  FillProfileFileList();
  RunPopup(*page.root);
  return EFI_SUCCESS;
}

}  // namespace frontend
