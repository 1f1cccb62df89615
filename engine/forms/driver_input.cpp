#include "engine/forms/driver_input.h"

#include <optional>
#include <utility>

#include "engine/core/front_end.h"
#include "platform/event.h"
#include "platform/keyboard.h"
#include "platform/protocol.h"

namespace engine {
namespace {

struct LentInput {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL protocol{};
  /// The console input that the system table held before.
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* platform = nullptr;
  Event waitForKey;
  /// Read while the driver waited, and not yet taken.
  std::optional<EFI_INPUT_KEY> next;
  /// The front end has put its keyboard up for the driver.
  bool keyboardLent = false;
};
LentInput gLent;

/// Keys of the console's key-code input include those of the on-screen keyboard; the platform's input has only its
/// own. Each key is given, as a driver may read a whole answer that was typed ahead.
std::optional<EFI_INPUT_KEY> ReadConsoleKey() {
  if (KEY_CODE_INPUT_PROTOCOL* input = ConsoleKeyCodeInput()) {
    for (KEY_RECORD key{}; !EFI_ERROR(input->ReadKey(input, &key));) {
      if (!key.IsModifierAlone()) return key.Key;
    }
    return std::nullopt;
  }
  EFI_INPUT_KEY key{};
  if (EFI_ERROR(gLent.platform->ReadKeyStroke(gLent.platform, &key))) return std::nullopt;
  return key;
}

[[nodiscard]] EFI_STATUS ResetInput(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, bool extended) {
  gLent.next.reset();
  return gLent.platform->Reset(gLent.platform, extended);
}

[[nodiscard]] EFI_STATUS ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  if (!key) return EFI_INVALID_PARAMETER;
  const std::optional<EFI_INPUT_KEY> read = gLent.next ? std::exchange(gLent.next, std::nullopt) : ReadConsoleKey();
  if (!read) return EFI_NOT_READY;
  *key = *read;
  return EFI_SUCCESS;
}

// The driver waits, or looks whether a key has come: each time the front end gives the pointer a turn on its keyboard,
// which is how the keyboard's keys come to be read.
void OnWaitForKey() {
  if (!gLent.next) {
    if (gFrontEnd) gLent.keyboardLent |= gFrontEnd->LendKeyboard();
    gLent.next = ReadConsoleKey();
  }
  // Signalling an event that exists does not fail.
  if (gLent.next) (void)gLent.waitForKey.Signal();
}

/// Drivers find the console input in the system table, whose checksum covers it.
void SetConsoleInput(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input) {
  gST->ConIn = input;
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &gST->Hdr.CRC32);
}

}  // namespace

DriverConsoleInput::DriverConsoleInput() : keyboardWasLent_(std::exchange(gLent.keyboardLent, false)) {
  if (!gST->ConIn || gST->ConIn == &gLent.protocol) return;
  // Drawing the keyboard is not allowed at a higher priority.
  Event wait = Event::OnWait(OnWaitForKey, TPL_CALLBACK);
  if (!wait) return;  // The driver reads the platform's keys alone.
  outermost_ = true;
  gLent.platform = gST->ConIn;
  gLent.waitForKey = std::move(wait);
  gLent.protocol = {Exported<ResetInput>, Exported<ReadKeyStroke>, gLent.waitForKey.Get()};
  SetConsoleInput(&gLent.protocol);
}

DriverConsoleInput::~DriverConsoleInput() {
  if (std::exchange(gLent.keyboardLent, keyboardWasLent_) && gFrontEnd) gFrontEnd->TakeKeyboardBack();
  if (!outermost_) return;
  SetConsoleInput(gLent.platform);
  gLent = {};
}

}  // namespace engine
