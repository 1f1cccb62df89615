// What a platform may offer the engine during POST. Each is optional.
#pragma once

#include "platform/contracts/post_manager.h"

inline constexpr EFI_GUID kPointerDriverProtocol = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

inline constexpr EFI_GUID kBootLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
inline constexpr EFI_GUID kTextScreenLogoFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
inline constexpr EFI_GUID kLargeScreenPromptFile = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;
inline constexpr EFI_GUID kShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;

/// A fault found during POST, about which the user may have to be asked.
struct POST_CHECK_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;
  static constexpr uint32_t kEnterSetup = 0x88000001;

  uint8_t Reserved;
  uint8_t Requests[2];
  void* First;
  uint32_t(EFIAPI* Query)(uint8_t* enterSetup);
  void* Unused[2];
  void(EFIAPI* Check)();
};

struct POST_CHECK_FILTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

  EFI_STATUS(EFIAPI* Accept)(POST_CHECK_PROTOCOL*);
};

struct POST_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  EFI_STATUS(EFIAPI* Shown)(POST_IMAGE_PROTOCOL*);
  EFI_STATUS(EFIAPI* GetImage)(POST_IMAGE_PROTOCOL*, size_t* x, size_t* y, const uint8_t** bmp);
};

struct OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;

  /// Steps `instance` on. The caller frees the image.
  EFI_STATUS(EFIAPI* GetImage)
  (OEM_BADGING_PROTOCOL*, uint32_t* instance, uint32_t* format, uint8_t** image, size_t* size, Placement*, size_t* x,
   size_t* y);
};

struct PLATFORM_VERSION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "17843A87-5EC9-4AD4-BE5E-E9EEEA706525"_guid;
  /// Answers "M.mm.bbbb.yyyy".
  static constexpr size_t kEngineVersion = 18;

  EFI_STATUS(EFIAPI* Query)(size_t what, const char** reply, size_t* size);
};

/// Boots on the engine's behalf during a fast boot.
struct PLATFORM_BOOT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS(EFIAPI* Boot)();
};
