#include "update/flash/flash_page.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/volumes/browser_page.h"
#include "frontend/volumes/folder_browser.h"
#include "generated/settings.h"
#include "platform/contracts/board_variables.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "ui/application.h"
#include "update/flash/install_image.h"
#include "update/internet/internet_page.h"

namespace update {
namespace {

using namespace frontend;

constexpr std::u16string_view kCapsuleFilters[] = {u".cap", u".CAP"};

struct {
  FolderBrowser browser{kCapsuleFilters};
  ui::Weak<ITEM_NODE> root;
  bool online = false;
} gPage;

enum class Key {
  Internet,
  FilePanel,
  FileIcon,
  FileTitle,
  FileModel,
  FileVersion,
  FileDate,
  StorageIcon,
  Storage,
  Progress,
  Status,
  Bar
};

bool VolumesPresent() { return !gPage.browser.Volumes().volumes.empty(); }

void RefreshFileList() {
  std::vector<std::u16string> lines;
  for (const DirectoryEntry& entry : gPage.browser.Entries())
    lines.push_back(FileListLine(ModificationText(entry), entry, entry.name));
  ShowFileLines(*gPage.root, gPage.browser.Path(), std::move(lines));
}

void OnDriveListEvent(ITEM_NODE&, ui::ControlEvent& event) {
  const std::vector<Volume>& drives = gPage.browser.Volumes().volumes;
  const uint64_t line = ui::NumberOf(event.value);
  if (line >= drives.size()) return;
  gPage.browser.GoTo(drives[line].name);
  RefreshFileList();
}

void OnFileListEvent(ITEM_NODE&, ui::ControlEvent& event) {
  const auto file = gPage.browser.Choose(ui::NumberOf(event.value));
  if (!file) return RefreshFileList();
  if (!ConfirmDriveKeyBackedUp() || !ShowMessageBox(Str::FlashBoxTitle, Str::AskReadFile, BoxButtons::YesNo)) return;

  const Buffer image = ReadWholeFile(OpenVolumeFile(gPage.browser.Volumes(), *file));
  if (image.empty()) {
    ShowMessageBox(Str::FlashBoxTitle, Str::ReadingFailed);
    return;
  }
  OfferImage(image);
  ShowFilePath(*gPage.root, gPage.browser.Path());
}

void ConfirmLeaveFlashUtility() {
  if (ShowMessageBox(Str::FlashBoxTitle, Str::AskLeaveFlashUtility, BoxButtons::YesNo)) LeaveFlashUtility();
}

ControlValue InternetState(ITEM_NODE&) {
  return engine::Text(gPage.online ? Str::InternetOnline : Str::InternetOffline);
}

constexpr PAGE_WIDGET_RECORD kRows[] = {
    Label(BrowserKey::Title, Str::FlashUtilityTitle),
    Image(Key::StorageIcon),
    Label(Key::Storage, Str::StorageDevices),
    OptionList(BrowserKey::Drives).OnlyIf(VolumesPresent).OnActivate(OnDriveListEvent),
    OptionList(BrowserKey::Files).OnlyIf(VolumesPresent).OnActivate(OnFileListEvent),
    Image(Key::FilePanel),
    Image(Key::FileIcon),
    Label(Key::FileTitle, Str::ChosenFile),
    Label(Key::FileModel, Str::ModelCaption),
    Label(Key::FileVersion, Str::VersionCaption),
    Label(Key::FileDate, Str::DateCaption),
    Label(BrowserKey::HelpText, Str::FlashHelp).In(BrowserKey::HelpPanel),
    Page(Key::Progress),
    Label(Key::Status, Str::Processing).In(Key::Progress),
    Widget(WidgetType::LevelBar, Key::Bar, ValueKind::Int64).In(Key::Progress),
    Button(Key::Internet).OnlyIf(OffersInternetUpdate).Shows(InternetState).OnActivate(OpenInternetUpdatePage),
    Button(BrowserKey::Exit, Str::BrowserExit).OnActivate(ConfirmLeaveFlashUtility),
};

constexpr int kListHeight = 328;
constexpr int kFileTop = 584;
constexpr auto kFooter = Box(kBrowserLeft, 672, kBrowserWidth, 72);

constexpr auto kStyles = Styles(
    Style(BrowserKey::Title, At(105, 11), Width(600), style::kHeading, Set(Prop::TextColor, theme::kSoftText)),
    Style(Key::StorageIcon, Box(56, 57, theme::kIconSize, theme::kIconSize), Picture(Img::StorageIcon),
          style::kKeepShape),
    Style(Key::Storage, At(84, 55), Width(400), style::kHeading),
    Style(Key::Internet, At(608, 48), style::kButton, Width(232)), Style(BrowserKey::Drives, Height(kListHeight)),
    Style(BrowserKey::Files, Height(kListHeight)),
    Style(Key::FilePanel, Box(kBrowserLeft, kFileTop, kBrowserWidth, 72), Fill(theme::kPanel)),
    Style(Key::FileIcon, Box(56, kFileTop + 12, theme::kIconSize, theme::kIconSize), Picture(Img::FileIcon),
          style::kKeepShape),
    Style(Key::FileTitle, At(84, kFileTop + 10), Width(400), style::kHeading),
    Style(Key::FileModel, At(84, kFileTop + 40), Width(320), style::kBodyText),
    Style(Key::FileVersion, At(416, kFileTop + 40), Width(280), style::kBodyText),
    Style(Key::FileDate, At(712, kFileTop + 40), Width(256), style::kBodyText), Style(BrowserKey::HelpPanel, kFooter),
    Style(Key::Progress, kFooter, Fill(theme::kPanel)), Style(Key::Status, At(16, 10), Width(600), style::kHeading),
    Style(Key::Bar, Box(16, 44, kBrowserWidth - 32, 12), style::kLevelBar));

void ShowImageFact(Key key, SetupString caption, std::u16string_view fact) {
  ITEM_NODE& label = ItemAt(*gPage.root, key);
  label.record.text = {};
  SetItemValue(label, Format(u"%s%s", engine::Text(caption), fact));
}

void SetFlashProgressVisible(bool visible) {
  SetItemState(ItemAt(*gPage.root, BrowserKey::HelpPanel), visible ? ItemState::Hidden : ItemState::Normal);
  SetItemState(ItemAt(*gPage.root, Key::Progress), visible ? ItemState::Normal : ItemState::Hidden);
}

}  // namespace

void OpenFlashMainPage() {
  gPage.browser.ScanVolumes();
  gPage.browser.GoTo(RootPath(0));

  const auto* flash = Locate<FIRMWARE_FLASH_PROTOCOL>();
  const ItemRef page =
      BuildBrowserPage(flash ? DescribeImage(*flash).model : u"", ConfirmLeaveFlashUtility, kRows, kStyles);
  gPage.root = page.get();
  if (VolumesPresent())
    SetItemData(ItemAt(*page, BrowserKey::Drives), ui::OptionSet{NamesWithSize(gPage.browser.Volumes().volumes)});
  RefreshFileList();
  SetFlashProgressVisible(false);
  CurrentPage() ? ShowItemPage(*page) : SetCurrentPage(*page);
}

void ShowFlashMainPage() { ShowItemPage(*gPage.root); }

void RefreshFlashFileList() {
  gPage.browser.Reload();
  RefreshFileList();
}

void LeaveFlashUtility() {
  if (IsUpdateBootMode() || CurrentPage() == gPage.root.get()) ResetMachine();  // There is no setup to go back to.
  ClosePage(*gPage.root);
}

bool OffersInternetUpdate() { return HasBoardItem(BoardItem::InternetUpdate); }

void ShowInternetState(bool online) {
  gPage.online = online;
  if (gPage.root) RefreshItems(*gPage.root);
}

void ShowSelectedBiosInfo(const ImageDescription& image) {
  ShowImageFact(Key::FileModel, Str::ModelCaption, image.model);
  ShowImageFact(Key::FileVersion, Str::VersionCaption, image.version);
  ShowImageFact(Key::FileDate, Str::DateCaption, image.date);
}

void ShowImageName(const ImageDescription& image) {
  ShowFilePath(*gPage.root,
               Format(u"%s%s-%a-%s.CAP", gPage.browser.Path(), image.model, settings::kMaker, image.version));
}

void ShowFlashProgress(uint32_t done, uint32_t total) {
  constexpr uint64_t kPercent = 100;
  if (done == 0) SetFlashProgressVisible(true);
  SetItemValue(ItemAt(*gPage.root, Key::Bar), total == 0 ? 0 : done * kPercent / total);
  ui::App().RunPhaseHooks(ui::Phase::Paint);
  ui::App().RunPhaseHooks(ui::Phase::Compose);
}

void HideFlashProgress() { SetFlashProgressVisible(false); }

}  // namespace update
