// One run of the graphical setup, from choosing the graphics mode to the reset.
#pragma once

#include <functional>

#include "platform/uefi/base.h"

namespace frontend {

/// Gives the engine its setup screens. To be called before the engine's entry.
void InstallFrontEnd();

/// Returns when the user leaves setup, unless that resets the machine. `EFI_NOT_FOUND` without a display, a pointer
/// protocol or the pictures.
[[nodiscard]] EFI_STATUS StartGraphicalSetup();

/// Builds the model and the pages if this run has not yet, and shows the start page. False when the forms or their
/// values cannot be had.
bool RunSetupFrontEnd();

/// Lends the screen and the pointer to something that `launch` starts, and takes them back when it returns.
void LendScreen(const std::function<void()>& launch);
/// The same for whatever setup starts. Nothing is started on settings that wait for a reset (the user is asked to save
/// and reset first), nor while setup was asked to stay; then it is false.
bool LaunchFromSetup(const std::function<void()>& launch);

/// Timed refreshes pause while the pointer's driver says so.
bool IsPointerBusy();
void ShowPointer(bool shown);

/// A board may be sold under another name.
bool ShowsBrandLogo();

}  // namespace frontend
