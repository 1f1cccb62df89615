#include "engine/core/input.h"

#include <utility>

namespace engine {

// WaitForEvent is refused inside a notify function, where the POST password prompt runs, so this polls.
EFI_STATUS ReadKeyWithTimeout(KEY_RECORD& key) {
  constexpr size_t kPolls = 10, kMicrosecondsApart = 5000;
  KEY_CODE_INPUT_PROTOCOL* keyboard = ConsoleKeyCodeInput();
  if (!keyboard) return EFI_UNSUPPORTED;
  for (size_t poll = 0; poll < kPolls; ++poll) {
    if (const auto taken = TakeKey(*keyboard)) {
      key = *taken;
      return EFI_SUCCESS;
    }
    gBS->Stall(kMicrosecondsApart);
  }
  return EFI_NOT_READY;
}

Action::Action() : timer_(Event::Every(Milliseconds(100), [this] { ++pendingTicks_; })) {}

EFI_STATUS Action::GetAction() {
  if (!std::holds_alternative<std::monostate>(input)) return EFI_SUCCESS;
  if (const TplGuard noTicks(TPL_CALLBACK); pendingTicks_ != 0) {
    input = Ticks{std::exchange(pendingTicks_, 0)};
    return EFI_SUCCESS;
  }
  KEY_RECORD key{};
  if (EFI_ERROR(ReadKeyWithTimeout(key))) return EFI_UNSUPPORTED;
  input = key;
  return EFI_SUCCESS;
}

}  // namespace engine
