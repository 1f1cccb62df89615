#include "board/console/console.h"
#include "board/console/keyboard_rescue.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "platform/contracts/console_control.h"
#include "platform/contracts/key_code_input.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

class ConsoleControl : public EFI_CONSOLE_CONTROL_PROTOCOL {
 public:
  ConsoleControl()
      : EFI_CONSOLE_CONTROL_PROTOCOL{Thunk<&ConsoleControl::OnGetMode>, Thunk<&ConsoleControl::OnSetMode>,
                                     Thunk<&ConsoleControl::OnLock>} {}

  bool Locked() const { return locked_; }

 private:
  [[nodiscard]] EFI_STATUS OnGetMode(ConsoleScreenMode* mode, bool* graphicsExists, bool* inputLocked) {
    if (mode) *mode = mode_;
    if (graphicsExists) *graphicsExists = IsInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
    if (inputLocked) *inputLocked = locked_;
    return EFI_SUCCESS;
  }

  // Text is drawn into the same frame buffer, so the cursor is all that there is to switch.
  [[nodiscard]] EFI_STATUS OnSetMode(ConsoleScreenMode mode) {
    if (mode > ConsoleScreenMode::Graphics) return EFI_INVALID_PARAMETER;
    if (mode == ConsoleScreenMode::Graphics && gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
    mode_ = mode;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnLock(const char16_t* password) {
    locked_ = !ViewOf(password).empty();
    return EFI_SUCCESS;
  }

  ConsoleScreenMode mode_ = ConsoleScreenMode::Text;
  bool locked_ = false;
};

class KeyCodeInput : public KEY_CODE_INPUT_PROTOCOL {
 public:
  KeyCodeInput(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& keyboard, const ConsoleControl& control)
      : KEY_CODE_INPUT_PROTOCOL{Thunk<&KeyCodeInput::OnReset>, Thunk<&KeyCodeInput::OnReadKey>, keyboard.WaitForKeyEx},
        keyboard_(keyboard),
        control_(control) {}

 private:
  [[nodiscard]] EFI_STATUS OnReset(bool extended) { return keyboard_.Reset(&keyboard_, extended); }

  [[nodiscard]] EFI_STATUS OnReadKey(KEY_RECORD* key) {
    if (!key) return EFI_INVALID_PARAMETER;
    *key = {};
    if (auto typed = PollOnScreenKeyboard(); typed || (typed = PollAbandonedKeyboard())) {
      key->Key = *typed;
      key->KeyState.KeyToggleState = toggles_;
    } else {
      RETURN_IF_ERROR(keyboard_.ReadKeyStrokeEx(&keyboard_, key));
    }
    const uint8_t toggled = std::exchange(toggles_, key->KeyState.KeyToggleState) ^ key->KeyState.KeyToggleState;
    if (key->IsModifierAlone()) key->Id = LockKeyOf(toggled);
    return control_.Locked() ? EFI_NOT_READY : EFI_SUCCESS;
  }

  /// The keyboard does not name a lock key; it shows in the light that changed.
  static KeyId LockKeyOf(uint8_t toggled) {
    if (toggled & EFI_CAPS_LOCK_ACTIVE) return KeyId::CapsLock;
    if (toggled & EFI_NUM_LOCK_ACTIVE) return KeyId::NumLock;
    return toggled & EFI_SCROLL_LOCK_ACTIVE ? KeyId::ScrollLock : KeyId::None;
  }

  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& keyboard_;
  const ConsoleControl& control_;
  uint8_t toggles_ = 0;
};

}  // namespace

EFI_STATUS InstallConsoleControl() {
  static ConsoleControl control;
  if (auto* keyboard = ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)) {
    static KeyCodeInput input(*keyboard, control);
    RETURN_IF_ERROR(InstallProtocol<KEY_CODE_INPUT_PROTOCOL>(input, &gST->ConsoleInHandle));
  }
  return InstallProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>(control);
}

}  // namespace board
