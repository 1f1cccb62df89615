// The full-screen page with a list of drives and a list of files, which the flash utility and the profiles share.
#pragma once

#include "frontend/items/item.h"

namespace frontend {

/// These come styled. The lists, `Path`, `HelpText` and `Exit` are the page's own rows.
enum class BrowserKey {
  Root,
  Ground,
  Logo,
  Title,
  FirmwarePanel,
  FirmwareIcon,
  FirmwareTitle,
  Model,
  Version,
  Date,
  Path,
  DriveTitle,
  FolderTitle,
  Drives,
  Files,
  HelpPanel,
  HelpIcon,
  HelpTitle,
  HelpText,
  Exit,
};

inline constexpr int kBrowserLeft = 40;
inline constexpr int kBrowserWidth = 944;
inline constexpr int kBrowserHelpTop = 640;

/// A page with the running firmware's particulars, the help area and these rows. Escape runs `leave`, and no hot key
/// but the screenshot's works on it.
ItemRef BuildBrowserPage(std::u16string_view model, ItemHandler leave, PageTable rows, StyleTable styles);

/// Shows another folder's lines, from the first on, and gives them the focus.
void ShowFileLines(ITEM_NODE& page, std::u16string_view path, std::vector<std::u16string> lines);
void ShowFilePath(ITEM_NODE& page, std::u16string_view path);

}  // namespace frontend
