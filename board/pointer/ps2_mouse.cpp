#include "board/pointer/ps2_mouse.h"

#include <optional>

#include "board/pointer/tracker.h"
#include "platform/event.h"
#include "platform/hardware.h"

namespace board {
namespace {

using hardware::Port;

constexpr uint8_t kOutputFull = 0x01, kInputFull = 0x02, kFromMouse = 0x20, kNoController = 0xFF;
constexpr uint8_t kEnableMousePort = 0xA8, kWriteToMouse = 0xD4;
constexpr uint8_t kGetId = 0xF2, kSetSampleRate = 0xF3, kEnableReports = 0xF4, kDisableReports = 0xF5,
                  kSetDefaults = 0xF6;
constexpr uint8_t kAcknowledge = 0xFA, kWheelMouseId = 3;
/// Setting these rates in a row switches the wheel on.
constexpr uint8_t kWheelKnock[] = {200, 100, 80};

// The first byte of a packet.
constexpr uint8_t kAlwaysSet = 0x08, kNegativeX = 0x10, kNegativeY = 0x20;

/// Long enough for the keyboard's driver to take a byte of its own out of the way.
constexpr int kPolls = 500;
constexpr size_t kPollMicroseconds = 100;
constexpr int kMostBytesAtOnce = 64;

struct Mouse {
  Event poll;
  std::array<uint8_t, 4> packet{};
  size_t packetSize = 3, received = 0;
};

Mouse gMouse;

uint8_t Status() { return hardware::In8(Port::KeyboardStatus); }
bool MouseByteWaiting() { return (Status() & (kOutputFull | kFromMouse)) == (kOutputFull | kFromMouse); }

template <typename Condition>
bool WaitUntil(Condition condition) {
  for (int poll = 0; poll < kPolls && !condition(); ++poll) gBS->Stall(kPollMicroseconds);
  return condition();
}

void Write(Port port, uint8_t byte) {
  if (WaitUntil([] { return !(Status() & kInputFull); })) hardware::Out8(port, byte);
}

std::optional<uint8_t> Receive() {
  return WaitUntil(MouseByteWaiting) ? std::optional(hardware::In8(Port::KeyboardData)) : std::nullopt;
}

/// What was under way before the acknowledgement is dropped.
bool Send(uint8_t command) {
  {
    const TplGuard alone(TPL_NOTIFY);
    Write(Port::KeyboardStatus, kWriteToMouse);
    Write(Port::KeyboardData, command);
  }
  for (int i = 0; i < kMostBytesAtOnce; ++i) {
    const auto reply = Receive();
    if (!reply || reply == kAcknowledge) return reply.has_value();
  }
  return false;
}

bool EnableWheel() {
  for (const uint8_t rate : kWheelKnock) {
    if (!Send(kSetSampleRate) || !Send(rate)) return false;
  }
  return Send(kGetId) && Receive() == kWheelMouseId;
}

void Take(uint8_t byte) {
  if (gMouse.received == 0 && !(byte & kAlwaysSet)) return;
  gMouse.packet[gMouse.received++] = byte;
  if (gMouse.received < gMouse.packetSize) return;
  gMouse.received = 0;
  const auto [flags, x, y, wheel] = gMouse.packet;
  gPointerTracker.Add({flags, x - (flags & kNegativeX ? 0x100 : 0), (flags & kNegativeY ? 0x100 : 0) - y, false,
                       -static_cast<int8_t>(wheel)});
}

void Poll() {
  for (int i = 0; i < kMostBytesAtOnce && MouseByteWaiting(); ++i) Take(hardware::In8(Port::KeyboardData));
}

}  // namespace

void AttachPs2Mouse() {
  if (gMouse.poll || Status() == kNoController) return;
  Write(Port::KeyboardStatus, kEnableMousePort);
  if (!Send(kSetDefaults)) return;
  gMouse = {};
  if (EnableWheel()) gMouse.packetSize = gMouse.packet.size();
  if (Send(kEnableReports)) gMouse.poll = Event::Every(Milliseconds(10), Poll, TPL_NOTIFY);
}

void DetachPs2Mouse() {
  if (!gMouse.poll) return;
  gMouse.poll.Close();
  Send(kDisableReports);
  Poll();
}

}  // namespace board
