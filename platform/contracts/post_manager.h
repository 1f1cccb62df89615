// The setup driver's face during POST, and the protocol with which a board maker replaces its boxes.
#pragma once

#include "platform/uefi/hii.h"
#include "platform/uefi/services.h"

enum class BootFlowState : uint64_t {
  Started = 0,
  TextScreen = 1,
  Logo = 2,
  Running = 3,
  InSetup = 4,
  GraphicalSetup = 5,
  BootMenu = 6,
  Booting = 7,
};

/// Where a picture goes. Its x and y count from the edges that the placement names.
enum class Placement : uint32_t {
  LeftTop,
  CenterTop,
  RightTop,
  RightMiddle,
  RightBottom,
  CenterBottom,
  LeftBottom,
  LeftMiddle,
  Center,
  Absolute
};

enum class MessageBoxType : uint8_t { NoButtons = 0, Ok = 1, OkCancel = 2, YesNo = 3, OwnButtons = 4, Progress = 5 };
inline constexpr uint8_t kAnswerYes = 0;

struct POST_HOT_KEY {
  uint16_t ScanCode;
  char16_t Character;
  uint32_t ShiftState;
};

struct POST_MENU_ITEM;
struct TEXT_BOX_ITEM;

// The services that both protocols have.
using MessageBoxService = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text, MessageBoxType,
                                              uint8_t* answer);
using InitProgressBarService = EFI_STATUS(EFIAPI*)(size_t x, size_t y, size_t width, size_t height, size_t steps);
using UpdateProgressBarService = EFI_STATUS(EFIAPI*)();
using BootFlowStateService = uint32_t(EFIAPI*)();
using InfoBoxService = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text, size_t seconds,
                                           EFI_EVENT* timer);
using PopupMenuService = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE, EFI_STRING_ID title, EFI_STRING_ID help,
                                             POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
using MessageBoxExService = EFI_STATUS(EFIAPI*)(const char16_t* title, const char16_t* text, const char16_t* footer,
                                                uint32_t style, MessageBoxType, const EFI_STRING_ID* buttons,
                                                size_t buttonCount, const POST_HOT_KEY* hotKeys, size_t hotKeyCount,
                                                uint8_t* answer, POST_HOT_KEY* key);
using ProgressBoxService = EFI_STATUS(EFIAPI*)(uint8_t command, const char16_t* title, const char16_t* text,
                                               const char16_t* footer, size_t percent, void** box, POST_HOT_KEY* key);
using TextBoxFilter = bool(EFIAPI*)(size_t item, char16_t character, const char16_t* text);
using TextBoxService = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE, EFI_STRING_ID title, TEXT_BOX_ITEM* items, size_t count,
                                           TextBoxFilter);

/// The table is writable: a changed slot changes the service for every caller.
struct POST_MANAGER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;
  /// The only mode of `PrintPostMessageEx`.
  static constexpr size_t kUnwrapped = 1;

  EFI_STATUS(EFIAPI* RunBootFlow)();
  EFI_STATUS(EFIAPI* PrintPostMessage)(const char16_t* text);
  EFI_STATUS(EFIAPI* PrintPostMessageEx)(const char16_t* text, size_t mode);
  EFI_STATUS(EFIAPI* PrintQuietBootMessage)
  (const char16_t* text, intptr_t x, intptr_t y, Placement, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
   EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  MessageBoxService ShowPostMessageBox;
  EFI_STATUS(EFIAPI* SwitchToPostScreen)();
  EFI_STATUS(EFIAPI* SetPostCursorPosition)(size_t column, size_t row);
  EFI_STATUS(EFIAPI* GetPostCursorPosition)(size_t* column, size_t* row);
  InitProgressBarService InitPostProgressBar;
  UpdateProgressBarService UpdatePostProgressBar;
  BootFlowStateService GetBootFlowState;
  InfoBoxService ShowPostInfoBox;
  EFI_STATUS(EFIAPI* SetPostScreenMode)(uint8_t attribute);
  PopupMenuService ShowPostPopupMenu;
  MessageBoxExService ShowPostMessageBoxEx;
  ProgressBoxService ShowPostProgressBox;
  EFI_STATUS(EFIAPI* GetPostScreenMode)(uint8_t* attribute);
  TextBoxService ShowPostTextBox;
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 18 * sizeof(void*));

struct POST_MANAGER_OVERRIDE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

  enum class Data : uint32_t {
    HiiHandle = 0,
    Languages = 3,
    GraphicsOutput = 4,
    BootFlowState = 5,
    QuietBoot = 6,
    PostFlags = 7,
    FreeBootOptionNumber = 8,
    FreeDriverOptionNumber = 9,
    BootGraphicsTable = 12,
    BootGraphicsTableKey = 13,
  };
  enum class Prompt : uint32_t { AtPost = 0, AtSetup = 1 };

  MessageBoxService MessageBox;
  InitProgressBarService InitProgressBar;
  UpdateProgressBarService UpdateProgressBar;
  BootFlowStateService GetBootFlowState;
  InfoBoxService InfoBox;
  PopupMenuService PopupMenu;
  MessageBoxExService MessageBoxEx;
  ProgressBoxService ProgressBox;
  TextBoxService TextBox;
  EFI_STATUS(EFIAPI* ReadPasswordField)(char16_t* text, size_t longest, size_t column, size_t row);
  void(EFIAPI* DrawPasswordBox)(EFI_STRING_ID title, size_t leastWidth, size_t* column, size_t* row);
  void(EFIAPI* ShowPasswordMessage)(size_t width, EFI_STRING_ID text, size_t column, size_t row, bool wait);
  EFI_STATUS(EFIAPI* InitializeOverride)(EFI_HANDLE image, EFI_SYSTEM_TABLE*);
  void* Unused;
  EFI_STATUS(EFIAPI* SetData)(Data, bool set, void* first, void* second);
  uint32_t(EFIAPI* PromptPassword)(Prompt, size_t* attempts, size_t reserved);
};
static_assert(sizeof(POST_MANAGER_OVERRIDE_PROTOCOL) == 16 * sizeof(void*));

/// Lets other drivers say that the logo has left the screen.
struct BOOT_GRAPHICS_REFRESH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  EFI_STATUS(EFIAPI* Refresh)();
};
