// Comparing names, and asking drivers for them.
#pragma once

#include "platform/uefi/base.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;
  static constexpr EFI_GUID kFirstVersion = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  void* StriColl;
  bool(EFIAPI* MetaiMatch)(Self*, const char16_t* text, const char16_t* pattern);
  void(EFIAPI* StrLwr)(Self*, char16_t* text);
  void(EFIAPI* StrUpr)(Self*, char16_t* text);
};

struct EFI_COMPONENT_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;
  static constexpr EFI_GUID kFirstVersion = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;
  using Self = EFI_COMPONENT_NAME_PROTOCOL;

  EFI_STATUS(EFIAPI* GetDriverName)(Self*, const char* language, const char16_t** name);
  EFI_STATUS(EFIAPI* GetControllerName)
  (Self*, EFI_HANDLE controller, EFI_HANDLE child, const char* language, const char16_t** name);
  const char* SupportedLanguages;
};
