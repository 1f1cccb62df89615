// From the bytes of an image, wherever they came from, to the reset into it.
#pragma once

#include "platform/bytes.h"

namespace update {

/// Checks the image, asks the user and flashes it. Returns only when the firmware is still the old one, and the user
/// has been told why. `preface` is a first line for the question.
void OfferImage(Bytes image, std::u16string_view preface = {});

/// Flashes the capsule that the platform handed over, without a question. Returns only when that failed.
void RunCapsuleUpdate();

/// New firmware measures differently, so a TPM will no longer release an encrypted drive's key. True when that does not
/// concern this machine or the user goes on all the same.
bool ConfirmDriveKeyBackedUp();

/// Whether the machine was started for nothing but an update or a recovery.
bool IsUpdateBootMode();

[[noreturn]] void ResetMachine();

}  // namespace update
