#include "engine/core/boot/boot_menu.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/launch.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/layout.h"
#include "engine/core/setup_entry.h"
#include "engine/core/var_cache.h"
#include "engine/forms/textui/drawing.h"
#include "engine/forms/textui/input_event.h"
#include "platform/contracts/post_boxes.h"

namespace engine {
namespace {

std::vector<std::u16string> gEntryNames;

void DrawTextBootMenu(int top, int selected, int visible) {
  constexpr int kNameColumn = 20, kNameWidth = 28, kTitleColumn = 30;
  constexpr Area kTitleFrame{17, 7, 35, 3};
  const Area list{kTitleFrame.column, kTitleFrame.LastRow(), kTitleFrame.width, visible + 2};

  DrawText(kTitleColumn, kTitleFrame.row + 1, u"BBS MENU", EFI_WHITE);
  DrawFrame(kTitleFrame);
  BlankArea(list, kPlainAttribute);
  DrawFrame(list);
  DrawSeparator(list, list.row);
  for (int i = 0; i < visible; ++i) {
    DrawText(kNameColumn, list.row + 1 + i, Ellipsized(gEntryNames[top + i], kNameWidth),
             top + i == selected ? EFI_WHITE : kPlainAttribute);
  }
  if (top > 0) DrawText(list.LastColumn() - 1, list.row + 1, u"▲", kKeepAttribute);
  if (top + visible < std::ssize(gEntryNames))
    DrawText(list.LastColumn() - 1, list.LastRow() - 1, u"▼", kKeepAttribute);
  MarkRowsDirty();
  FlushScreen();
}

/// Only a key that is pressed while the menu is shown counts.
void DropWaitingKeys() {
  if (KEY_CODE_INPUT_PROTOCOL* keyboard = ConsoleKeyCodeInput()) {
    while (TakeKey(*keyboard)) continue;
  }
}

void BootByDefault() {
  gChosenBootEntry = 0;
  InvokeHook(Hook::BeforeBoot);
}

}  // namespace

EFI_STATUS InitializeBootMenu() {
  LeaveGraphicalSetup();
  // The count only shows the list to other drivers; the menu counts for itself.
  (void)kBootNowCount.WriteAs(GetBootEntryCount());
  RETURN_IF_ERROR(BuildVarCache(LoadedStandardDefaults()));
  gGrid = kFullGrid;
  gEntryNames.resize(GetBootEntryCount());
  for (size_t entry = 0; entry < gEntryNames.size(); ++entry)
    gEntryNames[entry] = GetBootEntryName(entry).value_or(u"");
  return EFI_SUCCESS;
}

void ShowTextBootMenu() {
  constexpr int kMostVisible = 8;
  if (!gST->ConOut) return;
  // The menu is drawn in whatever mode the console keeps.
  (void)RestoreTextMode();
  ClearGraphicsScreen();
  ClearTextScreen();

  const int count = static_cast<int>(gEntryNames.size()), visible = std::min(count, kMostVisible);
  Action action;
  for (int top = 0, selected = 0;;) {
    DrawTextBootMenu(top, selected, visible);
    DropWaitingKeys();
    const EFI_INPUT_KEY key = Input::NextKey(action).Key()->Key;
    if (key.ScanCode == SCAN_ESC) return BootByDefault();
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      gChosenBootEntry = selected;
      return;
    }
    if (key.ScanCode == SCAN_UP && selected > 0) top = std::min(top, --selected);
    if (key.ScanCode == SCAN_DOWN && selected + 1 < count) top = std::max(top, ++selected + 1 - visible);
  }
}

void ShowBootPopupMenu() {
  ClearTextScreen();
  ApplyScreenLayout();
  std::vector<POST_MENU_ITEM> items(GetBootEntryCount());
  for (uint32_t entry = 0; entry < items.size(); ++entry) {
    items[entry].Text =
        IsBootEntryDisabled(entry, false, false)
            ? POST_MENU_ITEM::kHidden
            : ScratchString(gEngineStrings, ScratchSlot::FirstBootEntry + entry, GetBootEntryName(entry).value_or(u""));
  }
  items.push_back({.Text = HiiId(Str::EnterSetup)});

  uint16_t picked = 0;
  if (EFI_ERROR(gPostManager.ShowPostPopupMenu(nullptr, HiiId(Str::SelectBootDevice), HiiId(Str::BootMenuHelp),
                                               items.data(), items.size(), &picked))) {
    BootByDefault();
  } else if (picked == items.size() - 1) {
    gBoot.setupRequested = true;
  } else {
    gChosenBootEntry = picked;
  }
  // The request is spent either way; a value that stays only repeats it once at the next start.
  (void)kBootFlow.WriteAs(BootFlowValue::None);
}

void BootEachOption() {
  if (gBoot.setupRequested) return;
  // An entry that does not start lets the next one try.
  (void)LaunchBootEntry(gChosenBootEntry);
  for (size_t entry = 0; entry < gEntryNames.size(); ++entry) {
    if (entry != gChosenBootEntry && !IsBootEntryDisabled(entry, false, false)) (void)LaunchBootEntry(entry);
  }
}

}  // namespace engine
