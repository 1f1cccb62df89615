// Platform drivers that want a word at the milestones of a boot.
#pragma once

#include "platform/variable.h"

/// An event group: the console can take input.
inline constexpr EFI_GUID kConsoleReadyGroup = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

struct POST_POLL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* Reserved;
  EFI_STATUS(EFIAPI* Poll)(POST_POLL_PROTOCOL*, size_t flags);
};

struct IMAGE_NOTIFY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  EFI_STATUS(EFIAPI* BeforeStart)();
  EFI_STATUS(EFIAPI* AfterReturn)();
};

struct [[gnu::packed]] BOOT_REDIRECT_RECORD {
  uint8_t Requested;
  char16_t Directory[100];  ///< Under \EFI; not terminated when it fills the field.
};

/// Asks for an operating system's boot manager to be started in place of the chosen option.
struct BOOT_REDIRECT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

  void* Reserved;
  EFI_STATUS(EFIAPI* OnSetupEntry)();
  uint8_t(EFIAPI* IsDue)();
  EFI_STATUS(EFIAPI* GetRecord)(BOOT_REDIRECT_RECORD* record);
};

struct TABLE_PLACEMENT {
  uint64_t Address;
  uint64_t Size;
};

/// Copies the firmware tables' entry structures to where legacy software looks for them.
struct TABLE_COPY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

  void* Reserved;
  EFI_STATUS(EFIAPI* Place)(const void* data, size_t alignment, size_t length, TABLE_PLACEMENT* placement);
};

/// While it exists, no table is handed over.
inline constexpr Variable kExitFlag{u"Exitflag", TABLE_COPY_PROTOCOL::kGuid};
