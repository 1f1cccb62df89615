#include "platform/keyboard.h"

#include "platform/protocol.h"

bool MatchShiftState(uint32_t held, uint32_t wanted) {
  for (const uint32_t pair : {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo}) {
    if ((wanted & pair) == pair && (held & pair) != 0) held |= pair;
  }
  return ((held ^ wanted) & ~EFI_SHIFT_STATE_VALID) == 0;
}

KEY_CODE_INPUT_PROTOCOL* ConsoleKeyCodeInput() { return ProtocolOn<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle); }

std::optional<KEY_RECORD> TakeKey(KEY_CODE_INPUT_PROTOCOL& input) {
  const auto read = [&input]() -> std::optional<KEY_RECORD> {
    KEY_RECORD key{};
    if (EFI_ERROR(input.ReadKey(&input, &key)) || key.IsModifierAlone()) return std::nullopt;
    return key;
  };
  const auto first = read();
  while (first && read()) continue;
  return first;
}
