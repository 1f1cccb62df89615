#include "engine/core/boot/boot_keys.h"

#include "engine/core/boot/launch.h"

namespace engine {
namespace {

/// The keys follow it.
struct [[gnu::packed]] EFI_KEY_OPTION {
  uint8_t Revision;
  uint32_t Modifiers : 22;
  uint32_t KeyCount : 2;
  uint32_t BootOptionCrc;
  uint16_t BootOption;
};
static_assert(sizeof(EFI_KEY_OPTION) == 10);

uint32_t ShiftStateOf(uint32_t modifiers) {
  uint32_t state = EFI_SHIFT_STATE_VALID;
  for (const uint32_t keys :
       {kEitherShift, kEitherControl, kEitherAlt, kEitherLogo, EFI_MENU_KEY_PRESSED, EFI_SYS_REQ_PRESSED}) {
    if (modifiers & 1) state |= keys;
    modifiers >>= 1;
  }
  return state;
}

bool IsUnchanged(uint16_t bootOption, uint32_t expectedCrc) {
  const Buffer value = ReadOptionVariable(kBootPrefix, bootOption);
  uint32_t crc = 0;
  return !value.empty() && !EFI_ERROR(gBS->CalculateCrc32(value.data(), value.size(), &crc)) && crc != 0 &&
         crc == expectedCrc;
}

}  // namespace

std::optional<BOOT_HOT_KEY> KeyOptionToHotKey(Bytes value) {
  ByteReader in(value);
  const auto option = in.Read<EFI_KEY_OPTION>();
  if (!option || option->KeyCount > 1) return std::nullopt;
  const auto key = option->KeyCount == 1 ? in.Read<EFI_INPUT_KEY>() : EFI_INPUT_KEY{};
  if (!key || !IsUnchanged(option->BootOption, option->BootOptionCrc)) return std::nullopt;
  return BOOT_HOT_KEY{{key->ScanCode, key->UnicodeChar, ShiftStateOf(option->Modifiers)}, option->BootOption};
}

void LoadBootHotKeys(std::span<const VariableName> variables) {
  constexpr std::u16string_view kKeyPrefix = u"Key";
  BootHotKeys.clear();
  for (const uint16_t number : OptionNumbers(variables, kKeyPrefix)) {
    if (const auto key = KeyOptionToHotKey(ReadOptionVariable(kKeyPrefix, number))) BootHotKeys.push_back(*key);
  }
}

void ScanBootKeyOptions() {
  constexpr uint32_t kKeysSupported = 0x01;
  Variable support{u"BootOptionSupport", EFI_GLOBAL_VARIABLE, kVolatileVariable};
  Buffer value;
  // A variable that is missing reads as no support.
  (void)support.Read(value, &support.attributes);
  // Only tells the loaders what the keys can do; they work without it.
  (void)support.WriteAs<uint32_t>(NumberIn(value) | kKeysSupported);
  LoadBootHotKeys(ListVariables());
}

EFI_STATUS LaunchHotKeyBootOption() { return HotKeyBootOption ? LaunchBootOption(*HotKeyBootOption) : EFI_NOT_FOUND; }

}  // namespace engine
