// Hook handlers that act on what the platform asks for, and that leave it notes.
#pragma once

#include "platform/uefi/base.h"

namespace engine {

/// The POST password prompt, unless the platform's data skips it.
uint8_t CheckUserPasswordAtPost();
void HandleResetRequest();
/// Covers the large screen's prompt with black when the board has it switched off.
void ShowBlankUhdImage();

void DeleteLastBoot();
/// After a legacy boot has returned, gives each further device of its group a turn.
void RetryLegacyGroupBoot();
/// Notes that the boot menu was used, and boots what was chosen there.
void MarkBbsPopupCalled();

/// Makes the SATA disks forget their settings at the coming reset, a frozen security state among them.
void SendSataFeatureCommand();

}  // namespace engine
