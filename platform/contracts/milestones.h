// The moments that the engine announces. To hear of one, register a protocol notify for its GUID.
#pragma once

#include "platform/uefi/base.h"

namespace milestone {

inline constexpr EFI_GUID kBeforePostCheck = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
inline constexpr EFI_GUID kBeforeKeyWait = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
inline constexpr EFI_GUID kAfterKeyWait = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
inline constexpr EFI_GUID kSetupEntered = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
inline constexpr EFI_GUID kSetupLeft = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
inline constexpr EFI_GUID kAfterFirstBootAttempt = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;
inline constexpr EFI_GUID kBeforeShell = "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;

inline constexpr EFI_GUID kBeforeSave = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID kAfterSave = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
inline constexpr EFI_GUID kAfterDiscard = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
inline constexpr EFI_GUID kDefaultsLoaded = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;

inline constexpr EFI_GUID kPasswordPromptStarted = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
inline constexpr EFI_GUID kPasswordPromptEnded = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
inline constexpr EFI_GUID kUserAdmitted = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
inline constexpr EFI_GUID kAdministratorAdmitted = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
inline constexpr EFI_GUID kPasswordRefused = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;

}  // namespace milestone

inline constexpr EFI_GUID BEFORE_IMAGE_START_GUID = "A47E2C96-1B3D-4F85-9C60-D82F5E17B94A"_guid;
inline constexpr EFI_GUID AFTER_IMAGE_RETURN_GUID = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
inline constexpr EFI_GUID BOOT_ORDER_CHANGED_GUID = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
/// Stays installed, with a null interface, while an entry of the boot menu runs.
inline constexpr EFI_GUID BOOT_IN_PROGRESS_PROTOCOL = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;

/// Installs a null interface and removes it at once, which wakes every protocol-notify listener of the GUID.
void SignalGuidEvent(const EFI_GUID& guid);
