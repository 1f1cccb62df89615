// The main page of the flash utility, as the update flows use it.
#pragma once

#include <string_view>

#include "update/flash/flash_module.h"

namespace update {

/// Builds the page and opens it over the current one.
void OpenFlashMainPage();
/// Closes whatever lies over the page.
void ShowFlashMainPage();
/// Lists the folder on show anew, as a file may have come or changed there.
void RefreshFlashFileList();
/// Asks where the update is to come from, over the main page.
void ShowUpdateMethodDialog();
/// Goes back to where the utility was opened, or, where there is no such place, resets.
void LeaveFlashUtility();

/// Whether this board offers the update over the Internet.
bool OffersInternetUpdate();
void ShowInternetState(bool online);

void ShowSelectedBiosInfo(const ImageDescription& image);
/// Puts the image's official file name after the current path.
void ShowImageName(const ImageDescription& image);

// The bar takes the place of the help. These paint at once, and take no input: nothing else may start meanwhile.
void ShowFlashProgress(uint32_t done, uint32_t total);
void HideFlashProgress();

}  // namespace update
