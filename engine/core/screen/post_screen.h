// What the display shows during POST: the logo, or the text screen with its messages.
#pragma once

#include "platform/images/blt_image.h"

namespace engine {

/// Fits the grid to the console, asks for the POST password and shows one of the two screens. Runs once.
void InitializeConsoleScreen();

/// Shows the text screen.
void SetupPostScreen();
/// Ends quiet boot and wipes the logo.
void DismissLogo();

/// Polls the keyboard twice a second until the boot flow takes over.
void StartPostRefreshTimer();
void StopPostRefreshTimer();

/// For code that draws a text box over the logo. Empty outside quiet boot.
BltImage SaveGraphicsScreen();
void RestoreGraphicsScreen(const BltImage& saved);

/// Draws the picture that the platform's image protocol offers.
[[nodiscard]] EFI_STATUS ShowPlatformPostImage();

}  // namespace engine
