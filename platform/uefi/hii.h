// The Human Interface Infrastructure: packages, strings, fonts and configuration.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"

using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

inline constexpr size_t EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;

#pragma pack(push, 1)

struct EFI_HII_PACKAGE_LIST_HEADER {
  /// Also the protocol by which the loader hands an image the list in its resource section.
  static constexpr EFI_GUID kGuid = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;

  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};

struct EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;
  uint32_t Type : 8;
};

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

union EFI_IFR_TYPE_VALUE {
  EFI_HII_REF ref;  // First, so that `{}` clears all of it.
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  bool b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

#pragma pack(pop)

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE,
                                                    size_t notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;
  using Self = EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS(EFIAPI* NewPackageList)(Self*, const EFI_HII_PACKAGE_LIST_HEADER*, EFI_HANDLE driver, EFI_HII_HANDLE*);
  EFI_STATUS(EFIAPI* RemovePackageList)(Self*, EFI_HII_HANDLE);
  EFI_STATUS(EFIAPI* UpdatePackageList)(Self*, EFI_HII_HANDLE, const EFI_HII_PACKAGE_LIST_HEADER*);
  EFI_STATUS(EFIAPI* ListPackageLists)(Self*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)(Self*, EFI_HII_HANDLE, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* out);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)
  (Self*, uint8_t type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY, size_t notifyType, EFI_HANDLE* registration);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(Self*, EFI_HANDLE registration);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS(EFIAPI* GetPackageListHandle)(Self*, EFI_HII_HANDLE, EFI_HANDLE* driver);
};

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;
  using Self = EFI_HII_STRING_PROTOCOL;

  EFI_STATUS(EFIAPI* NewString)
  (Self*, EFI_HII_HANDLE, EFI_STRING_ID* id, const char* language, const char16_t* languageName, const char16_t* text,
   const EFI_FONT_INFO*);
  EFI_STATUS(EFIAPI* GetString)
  (Self*, const char* language, EFI_HII_HANDLE, EFI_STRING_ID, char16_t* text, size_t* size, EFI_FONT_INFO**);
  EFI_STATUS(EFIAPI* SetString)
  (Self*, EFI_HII_HANDLE, EFI_STRING_ID, const char* language, const char16_t* text, const EFI_FONT_INFO*);
  EFI_STATUS(EFIAPI* GetLanguages)(Self*, EFI_HII_HANDLE, char* languages, size_t* size);
  void* GetSecondaryLanguages;
};

inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
inline constexpr uint32_t EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr uint32_t EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr uint32_t EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr uint32_t EFI_HII_DIRECT_TO_SCREEN = 0x80;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
  using Self = EFI_HII_FONT_PROTOCOL;

  EFI_STATUS(EFIAPI* StringToImage)
  (Self*, uint32_t flags, const char16_t* text, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, size_t x,
   size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t* columns);
  void* StringIdToImage;
  EFI_STATUS(EFIAPI* GetGlyph)
  (Self*, char16_t, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, size_t* baseline);
  void* GetFontInfo;
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;
  using Self = EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS(EFIAPI* ExportConfig)(Self*, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)(Self*, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS(EFIAPI* BlockToConfig)
  (Self*, const char16_t* request, const uint8_t* block, size_t size, char16_t** results, const char16_t** progress);
  EFI_STATUS(EFIAPI* ConfigToBlock)
  (Self*, const char16_t* response, uint8_t* block, size_t* size, const char16_t** progress);
  void* GetAltConfig;
};

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_QUESTION_APPLY = 9;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "330D4706-F2A0-4E4F-A369-B66FA8D54385"_guid;
  using Self = EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS(EFIAPI* ExtractConfig)(Self*, const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)(Self*, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS(EFIAPI* Callback)
  (Self*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t type, EFI_IFR_TYPE_VALUE* value,
   EFI_BROWSER_ACTION_REQUEST* request);
};

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;
  using Self = EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS(EFIAPI* SendForm)
  (Self*, EFI_HII_HANDLE* handles, size_t count, const EFI_GUID* formSet, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
   EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS(EFIAPI* BrowserCallback)
  (Self*, size_t* size, char16_t* data, bool retrieve, const EFI_GUID* variableGuid, const char16_t* variableName);
};
