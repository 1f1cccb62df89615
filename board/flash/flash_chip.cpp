#include "board/flash/flash_chip.h"

#include "platform/event.h"
#include "platform/hardware.h"

namespace board {
namespace {

enum class Command : uint8_t { Erase = 0x20, ClearStatus = 0x50, Confirm = 0xD0, FillBuffer = 0xE8, ReadArray = 0xFF };

constexpr uint8_t kReady = 0x80;
/// Erasing failed, programming failed, the voltage is low, the block is locked.
constexpr uint8_t kErrors = 0x20 | 0x10 | 0x08 | 0x02;
constexpr size_t kWriteBufferSize = 256;

void Send(uint64_t address, Command command) { hardware::WriteMemory8(address, static_cast<uint8_t>(command)); }

bool Succeeded(uint64_t address) {
  constexpr size_t kPollMicroseconds = 10;
  constexpr size_t kLongestMicroseconds = 2'000'000;
  for (size_t waited = 0; waited < kLongestMicroseconds; waited += kPollMicroseconds) {
    if (const uint8_t status = hardware::ReadMemory8(address); status & kReady) return !(status & kErrors);
    gBS->Stall(kPollMicroseconds);
  }
  return false;
}

bool Erase(uint64_t block) {
  Send(block, Command::Erase);
  Send(block, Command::Confirm);
  return Succeeded(block);
}

bool Program(uint64_t address, Bytes data) {
  Send(address, Command::FillBuffer);
  if (!Succeeded(address)) return false;
  hardware::WriteMemory8(address, data.size() - 1);
  for (size_t i = 0; i < data.size(); ++i) hardware::WriteMemory8(address + i, data[i]);
  Send(address, Command::Confirm);
  return Succeeded(address);
}

class CommandSetChip final : public FlashChip {
 public:
  Bytes Read(uint64_t address, size_t size) const override { return hardware::PhysicalMemory(address, size); }

  bool WriteBlock(uint64_t address, Bytes data) override {
    // The variables live in this chip too, and it shows its status in their place until it is told to read again.
    const TplGuard alone(TPL_HIGH_LEVEL);
    bool written = Erase(address);
    for (size_t at = 0; written && at < data.size(); at += kWriteBufferSize)
      written = Program(address + at, data.subspan(at, std::min(kWriteBufferSize, data.size() - at)));
    if (!written) Send(address, Command::ClearStatus);
    Send(address, Command::ReadArray);
    return written;
  }
};

}  // namespace

FlashChip& BoardFlashChip() {
  static CommandSetChip chip;
  return chip;
}

}  // namespace board
