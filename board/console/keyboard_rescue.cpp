#include "board/console/keyboard_rescue.h"

#include "board/console/console.h"
#include "platform/algorithm.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace board {
namespace {

using hardware::Port;

/// PNP0303, the PS/2 keyboard, as its node in the device path names it.
constexpr uint32_t kPs2KeyboardId = 0x030341D0;
constexpr uint8_t kOutputFull = 0x01, kInputFull = 0x02, kFromMouse = 0x20;
constexpr uint8_t kReadCommandByte = 0x20, kWriteCommandByte = 0x60, kEnableScanning = 0xF4;
// The controller's command byte.
constexpr uint8_t kKeyboardInterrupt = 0x01, kKeyboardOff = 0x10, kTranslate = 0x40;
constexpr int kReadyPolls = 500;
constexpr size_t kPollMicroseconds = 100;
/// More than the controller and the keyboard hold together.
constexpr int kMostWaitingBytes = 64;
/// The driver's set-up takes less than this on a busy machine, so a start in such a pause is not disturbed.
constexpr uint64_t kQuietTime = Milliseconds(500);
/// A driver may take a while to find that no keyboard is plugged in, so it is not asked for ever.
constexpr int kMostStarts = 8;

// Scan codes as the controller translates them: a release has the high bit, and an extended key comes after a prefix.
constexpr uint8_t kExtended = 0xE0, kReleased = 0x80;
struct ScanCode {
  bool extended;
  uint8_t code;
  uint16_t key;
};
constexpr ScanCode kPostKeys[] = {
    {true, 0x53, SCAN_DELETE},
    {false, 0x53, SCAN_DELETE},  // The keypad's Del too.
    {false, 0x3C, SCAN_F2},
    {false, 0x42, SCAN_F8},
};

struct Rescue {
  EFI_HANDLE keyboard = nullptr;
  /// Signalled once no key has come for `kQuietTime`.
  Event quiet;
  bool extended = false;
  std::optional<EFI_INPUT_KEY> pressed;
  int starts = 0;
};

Rescue gRescue;

bool IsPs2Keyboard(EFI_HANDLE device) {
  const DevicePath path = DevicePath::Of(device);
  const std::vector<DevicePathNode> nodes = path.Nodes();
  const auto node = nodes.empty() ? std::nullopt : nodes.back().As<ACPI_HID_DEVICE_PATH>();
  return node && node->HID == kPs2KeyboardId;
}

bool HasDriver(EFI_HANDLE keyboard) { return ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(keyboard) != nullptr; }

/// Only the keyboard's bytes: the mouse's are its driver's.
bool KeyboardByteWaiting() { return (hardware::In8(Port::KeyboardStatus) & (kOutputFull | kFromMouse)) == kOutputFull; }

void Take(uint8_t byte) {
  if (byte == kExtended) {
    gRescue.extended = true;
    return;
  }
  const bool extended = std::exchange(gRescue.extended, false);
  if (byte & kReleased) return;
  const auto* key =
      FindIf(kPostKeys, [&](const ScanCode& each) { return each.extended == extended && each.code == byte; });
  if (key) gRescue.pressed = EFI_INPUT_KEY{key->key, CHAR_NULL};
}

/// Reads what the keyboard sent, and tells whether it sent anything.
bool DrainKeyboard() {
  bool any = false;
  for (int i = 0; i < kMostWaitingBytes && KeyboardByteWaiting(); ++i, any = true)
    Take(hardware::In8(Port::KeyboardData));
  return any;
}

bool Start(EFI_HANDLE keyboard) {
  DrainKeyboard();
  gBS->ConnectController(keyboard, nullptr, nullptr, true);
  const bool started = HasDriver(keyboard);
  DebugPrint("keyboard: started again - %a\n", started ? "ready" : "not ready");
  return started;
}

void WriteWhenReady(Port port, uint8_t byte) {
  for (int poll = 0; poll < kReadyPolls && (hardware::In8(Port::KeyboardStatus) & kInputFull); ++poll)
    gBS->Stall(kPollMicroseconds);
  hardware::Out8(port, byte);
}

std::optional<uint8_t> ReadWhenReady() {
  for (int poll = 0; poll < kReadyPolls && !(hardware::In8(Port::KeyboardStatus) & kOutputFull); ++poll)
    gBS->Stall(kPollMicroseconds);
  return hardware::In8(Port::KeyboardStatus) & kOutputFull ? std::optional(hardware::In8(Port::KeyboardData))
                                                           : std::nullopt;
}

/// The driver that gave up may have left the keyboard off, and its codes untranslated. It is turned on, with the codes
/// that `kPostKeys` reads, until the driver can start it again.
void Watch(EFI_HANDLE keyboard) {
  gRescue.keyboard = keyboard;
  gRescue.quiet = Event::After(kQuietTime);
  DrainKeyboard();
  WriteWhenReady(Port::KeyboardStatus, kReadCommandByte);
  const uint8_t command = ReadWhenReady().value_or(kKeyboardInterrupt);
  WriteWhenReady(Port::KeyboardStatus, kWriteCommandByte);
  WriteWhenReady(Port::KeyboardData, (command | kTranslate) & ~kKeyboardOff);
  WriteWhenReady(Port::KeyboardData, kEnableScanning);
}

/// Once the keys have paused: a driver that starts it now takes the keyboard over, else it is watched again.
void StartInPause() {
  if (gRescue.starts == kMostStarts || !gRescue.quiet.Check()) return;
  ++gRescue.starts;
  if (!Start(gRescue.keyboard)) return Watch(gRescue.keyboard);
  gRescue = {};
  ConnectKeyboards();
}

}  // namespace

void StartAbandonedKeyboards() {
  if (gRescue.keyboard) return;
  for (EFI_HANDLE device : HandlesWith(EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
    if (IsPs2Keyboard(device) && !HasDriver(device) && !Start(device)) Watch(device);
  }
}

std::optional<EFI_INPUT_KEY> PollAbandonedKeyboard() {
  if (!gRescue.keyboard) return std::nullopt;
  // Starting the driver needs application level; the POST screen's timer polls at a higher one.
  const bool mayStart = CurrentTpl() == TPL_APPLICATION;
  bool keysCame = false;
  std::optional<EFI_INPUT_KEY> pressed;
  {
    const TplGuard alone(TPL_NOTIFY);
    keysCame = DrainKeyboard();
    pressed = std::exchange(gRescue.pressed, std::nullopt);
  }
  if (keysCame) {
    // The timer was made with the watch, so it can be set.
    (void)gRescue.quiet.SetTimer(TimerRelative, kQuietTime);
  } else if (mayStart) {
    StartInPause();
  }
  return pressed;
}

}  // namespace board
