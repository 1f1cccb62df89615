// What the setup driver offers the platform's other drivers, beside the POST manager.
#pragma once

#include "platform/contracts/post_manager.h"
#include "platform/contracts/profile_callback.h"

/// Installed at the driver's entry.
struct ENGINE_STATUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  /// Polls the keyboard. `EFI_NOT_READY` while nothing was asked for.
  EFI_STATUS(EFIAPI* GetPostKeyState)(bool* setupRequested, uint32_t* bootFlowValue);
  EFI_STATUS(EFIAPI* StopPostRefreshTimer)();
  /// Freezes the security state of the drives.
  void(EFIAPI* QueryDriveSecurity)();
};

/// Installed when the graphical setup starts.
struct SETUP_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;
  /// Signalled once it is there.
  static constexpr EFI_GUID kInstalled = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

  struct EngineData {
    void* VariableCache;
    void* VariableList;
  };

  EFI_STATUS(EFIAPI* GetEngineData)(EngineData* data);
  EFI_STATUS(EFIAPI* WriteSetupVariable)(uint32_t index, const void* value, size_t size);
  /// The caller frees the value.
  void*(EFIAPI* ReadSetupVariable)(uint32_t index, size_t* size);
  /// Takes a `GUI_MSGBOX_REQUEST`. Gives the chosen button, or 255.
  uint8_t(EFIAPI* ShowMessageRequest)(const void* request, MessageBoxType);
  /// Gives the cache's own block: writing to it changes the setting.
  EFI_STATUS(EFIAPI* FindCachedVariable)(const char16_t* name, const EFI_GUID*, void** value, size_t* size);
  uint8_t(EFIAPI* GetEditKeyFlags)();
  size_t(EFIAPI* Reserved)();
  EFI_STATUS(EFIAPI* ShowEditBox)
  (EFI_HII_HANDLE, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* text, size_t mostCharacters);
  EFI_STATUS(EFIAPI* RunProfilePage)(PROFILE_CALLBACK);
  void(EFIAPI* LoadOptimizedDefaults)();
};
static_assert(sizeof(SETUP_SERVICE_PROTOCOL) == 10 * sizeof(void*));
