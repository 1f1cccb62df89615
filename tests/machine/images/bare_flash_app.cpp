// Copies the running volume to the second slot and does nothing else: the least that an update can cost.
#include "board/flash/slot.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/memory.h"

EFI_STATUS ImageMain() {
  board::FlashChip& chip = board::BoardFlashChip();
  const Buffer volume = CopyOf(board::FindActiveSlot(chip)->volume);

  DebugPrint("bare: start\n");
  for (size_t at = 0; at < volume.size(); at += board::kFlashBlockSize)
    ASSERT(chip.WriteBlock(board::kSlotAddresses[1] + at, Bytes(volume).subspan(at, board::kFlashBlockSize)));
  DebugPrint("bare: end\n");
  for (;;) asm volatile("hlt");
}
