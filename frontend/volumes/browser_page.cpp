#include "frontend/volumes/browser_page.h"

#include "engine/core/strings.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/session.h"
#include "generated/settings.h"
#include "platform/firmware_version.h"
#include "platform/print.h"

namespace frontend {
namespace {

using Key = BrowserKey;

constexpr PAGE_WIDGET_RECORD kFrame[] = {
    Page(Key::Root).OnKey([] {}),
    Image(Key::Ground),
    Image(Key::Logo).OnlyIf(ShowsBrandLogo),
    Image(Key::FirmwarePanel),
    Image(Key::FirmwareIcon),
    Label(Key::FirmwareTitle, Str::RunningFirmware),
    Label(Key::Model),
    Label(Key::Version),
    Label(Key::Date),
    Label(Key::Path),
    Label(Key::DriveTitle, Str::DriveColumn),
    Label(Key::FolderTitle, Str::FolderColumn),
    Page(Key::HelpPanel),
    Image(Key::HelpIcon).In(Key::HelpPanel),
    Label(Key::HelpTitle, Str::BrowserHelp).In(Key::HelpPanel),
};

constexpr int kListTop = 240;
constexpr int kListHeight = 384;
constexpr int kFilesLeft = 272;
/// A list draws its frame this far inside its box.
constexpr int kFrameInset = 3;

constexpr auto ListBox(int left, int width) {
  return Join(style::kOptionList, Box(left - kFrameInset, kListTop, width + 2 * kFrameInset, kListHeight));
}

constexpr auto kStyles =
    Styles(Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Wrap)),
           Style(Key::Ground, style::kGround), Style(Key::Logo, style::kLogo),
           Style(Key::FirmwarePanel, Box(kBrowserLeft, 96, kBrowserWidth, 72), Fill(theme::kPanel)),
           Style(Key::FirmwareIcon, Box(56, 108, theme::kIconSize, theme::kIconSize), Picture(Img::FlashChipIcon),
                 style::kKeepShape),
           Style(Key::FirmwareTitle, At(84, 106), Width(400), style::kHeading),
           Style(Key::Model, At(84, 136), Width(320), style::kBodyText),
           Style(Key::Version, At(416, 136), Width(280), style::kBodyText),
           Style(Key::Date, At(712, 136), Width(256), style::kBodyText),
           Style(Key::Path, Box(kBrowserLeft, 184, kBrowserWidth, 24), Text(theme::kBodyFont, theme::kText)),
           Style(Key::DriveTitle, At(kBrowserLeft, 220), Width(216), style::kCaption),
           Style(Key::FolderTitle, At(kFilesLeft, 220), Width(400), style::kCaption),
           Style(Key::Drives, ListBox(kBrowserLeft, 216)),
           Style(Key::Files, ListBox(kFilesLeft, kBrowserLeft + kBrowserWidth - kFilesLeft)),
           Style(Key::HelpPanel, Box(kBrowserLeft, kBrowserHelpTop, kBrowserWidth, 104), Fill(theme::kPanel)),
           Style(Key::HelpIcon, Box(12, 8, 26, 26), Picture(Img::HelpIcon), style::kKeepShape),
           Style(Key::HelpTitle, At(44, 10), Width(400), style::kHeading),
           Style(Key::HelpText, At(44, 38), Width(kBrowserWidth - 60), style::kHelpText),
           Style(Key::Exit, At(kBrowserLeft + kBrowserWidth - theme::kButtonWidth, 48), style::kButton));

/// The caption ends in its own space.
void ShowFact(ITEM_NODE& page, Key key, SetupString caption, FormatArgument fact) {
  SetItemValue(ItemAt(page, key), Format(u"%s%s", engine::Text(caption), fact));
}

}  // namespace

ItemRef BuildBrowserPage(std::u16string_view model, ItemHandler leave, PageTable rows, StyleTable styles) {
  const ItemRef page = BuildItemTree(kFrame, kStyles);
  page->record.dismiss = leave;
  for (const PAGE_WIDGET_RECORD& row : rows) {
    if (row.present && !row.present()) continue;
    AppendChildItem(row.parent ? ItemAt(*page, row.parent) : *page, row, kStyles);
  }
  ApplyStyleAttributes(*page, styles);

  if (!model.empty()) {
    ShowFact(*page, Key::Model, Str::ModelCaption, model);
    ShowFact(*page, Key::Version, Str::VersionCaption, FirmwareVersion());
    ShowFact(*page, Key::Date, Str::DateCaption, settings::kDate);
  }
  return page;
}

void ShowFilePath(ITEM_NODE& page, std::u16string_view path) {
  SetItemValue(ItemAt(page, Key::Path), Format(u"%s%s", engine::Text(Str::FilePathCaption), path));
}

void ShowFileLines(ITEM_NODE& page, std::u16string_view path, std::vector<std::u16string> lines) {
  ShowFilePath(page, path);
  ITEM_NODE* files = FindItemByKey(page, Key::Files);
  if (!files) return;

  const bool anyLine = !lines.empty();
  SetItemData(*files, ui::OptionSet{std::move(lines)});
  SetItemValue(*files, uint64_t{0});
  if (files->Widget()) FocusItem(anyLine ? *files : ItemAt(page, Key::Drives));
}

}  // namespace frontend
