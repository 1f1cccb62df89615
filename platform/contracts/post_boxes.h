// What callers hand to the POST manager's boxes and menus.
#pragma once

#include "platform/contracts/post_manager.h"
#include "platform/keyboard.h"

/// The high nibble of a type justifies the message.
inline constexpr MessageBoxType kOkLeftAligned{0x11};

// What a message box answers.
inline constexpr uint8_t kAnswerOk = 0;
inline constexpr uint8_t kAnswerCancel = 1;  ///< Also No, and Escape in any box.
inline constexpr uint8_t kNoAnswer = 255;

enum class MsgBoxStyle : uint32_t { Normal = 0, Light, Blue, Green, Red, Alert, Grey, Silver };
/// Added to a style: the screen is cleared before the box opens.
inline constexpr uint32_t kMsgBoxClearsScreen = 0x1000;

namespace ProgressCommand {
enum : uint8_t { Open = 1, Update = 2, Close = 3 };
}

enum class MenuItemKind : uint8_t {
  Normal = 0,
  Disabled = 1,
  HotKeyOnly = 2,  ///< Not shown; its hot key runs it.
  AbortKey = 3,    ///< Not shown; its hot key closes the menu.
};

struct POST_MENU_ITEM {
  using Callback = void(EFIAPI*)(uint64_t context, void* list, uint16_t* index, uint8_t flag);
  static constexpr EFI_STRING_ID kSeparator = 0;
  /// As the text, it makes the item one of kind `HotKeyOnly`.
  static constexpr EFI_STRING_ID kHidden = 1;

  EFI_STRING_ID Text = kSeparator;
  KeyChord HotKey;
  Callback OnPicked = nullptr;
  uint64_t Context = 0;
  MenuItemKind Kind = MenuItemKind::Normal;
};
static_assert(sizeof(POST_MENU_ITEM) == 40 && offsetof(POST_MENU_ITEM, HotKey) == 4 &&
              offsetof(POST_MENU_ITEM, OnPicked) == 16 && offsetof(POST_MENU_ITEM, Kind) == 32);

enum class TextInputKind : uint8_t { Any = 0, Digits = 1, Letters = 2, LettersAndDigits = 3, Filtered = 4 };

struct TEXT_BOX_ITEM {
  EFI_STRING_ID Label;
  uint8_t MaxLength;
  TextInputKind Kind;
  bool Masked;
  char16_t* Text;  ///< In and out, with room for `MaxLength` characters and the terminator.
};
