// The box that a driver asks the forms browser to show, and whose answer it waits for.
#pragma once

#include "platform/uefi/hii.h"

enum EFI_HII_POPUP_STYLE : uint32_t { EfiHiiPopupStyleInfo, EfiHiiPopupStyleWarning, EfiHiiPopupStyleError };
enum EFI_HII_POPUP_TYPE : uint32_t {
  EfiHiiPopupTypeOk,
  EfiHiiPopupTypeOkCancel,
  EfiHiiPopupTypeYesNo,
  EfiHiiPopupTypeYesNoCancel
};
enum EFI_HII_POPUP_SELECTION : uint32_t {
  EfiHiiPopupSelectionOk,
  EfiHiiPopupSelectionCancel,
  EfiHiiPopupSelectionYes,
  EfiHiiPopupSelectionNo
};

struct EFI_HII_POPUP_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4311EDC0-6054-46D4-9E40-893EA952FCCC"_guid;
  static constexpr uint64_t kRevision = 1;

  uint64_t Revision;
  /// `Message` is a string of the package list `HiiHandle`. The selection may be null.
  EFI_STATUS(EFIAPI* CreatePopup)
  (EFI_HII_POPUP_PROTOCOL*, EFI_HII_POPUP_STYLE, EFI_HII_POPUP_TYPE, EFI_HII_HANDLE HiiHandle, EFI_STRING_ID Message,
   EFI_HII_POPUP_SELECTION* UserSelection);
};
static_assert(sizeof(EFI_HII_POPUP_PROTOCOL) == 2 * sizeof(void*));
