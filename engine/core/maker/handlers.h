// The board maker's handlers for the POST screen and the ways into setup.
#pragma once

#include "engine/core/hooks.h"
#include "platform/contracts/post_manager.h"

namespace engine {

/// The maker's replacement of the POST boxes, freshly told where the engine's data lies; null when there is none.
POST_MANAGER_OVERRIDE_PROTOCOL* ConnectPostOverride();

void ShowPostLogoAndPrompt();
/// On a screen of 3840 x 2160 the prompt is a picture.
void ShowUhdPostImage();
bool IsUhdScreen();
/// Draws such a picture at the bottom of the screen.
void DrawUhdImage(Bytes file);

/// Each locks the machine for good after three wrong passwords.
uint8_t PromptPostPassword();
void CheckSetupPassword();

void InitPostDefaults();
void PollPostKeys();
void StopPostTimer();

Action::Code ClassifyKey(KEY_RECORD key);
Action::Code MapDeviceClass(const Action::Pointer* event);
void GetSetupStateBytes(ColorScheme& colors);
void ApplyDefaultsHook(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation);

/// Acts on "BootFlow" before the wait for keys. `EFI_UNSUPPORTED` keeps the user in setup, and `EFI_NOT_STARTED`
/// cancels the wait.
[[nodiscard]] EFI_STATUS ProcessBootFlowRequest();
/// Acts on it once every option has failed. `EFI_NOT_STARTED` has the options tried again.
[[nodiscard]] EFI_STATUS CheckBootFlowRequest();

/// Makes the maker's tabs top pages, and hides the forms that only hold them.
void AdjustMakerPages();
/// Adds the port and the disk's model to the names of options that point at a partition.
void RenameDriveBootOptions();

}  // namespace engine
