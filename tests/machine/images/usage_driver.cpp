// Logs the most stack and boot-services memory that has been in use. The memory is sampled; the stack is painted.
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/event.h"
#include "platform/hob.h"

namespace {

constexpr uint16_t kAllocationHob = 0x0002;
constexpr EFI_GUID kStack = "4ED4BF27-4092-42E9-807D-527B1D00C9BD"_guid;
constexpr uint8_t kPaint = 0xA5;
constexpr size_t kPageSize = 4096;

struct ALLOCATION_HOB {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
  uint8_t* Base;
  uint64_t Length;
};

// Takes the first allocation HOB that bears the stack's name, and gives an empty span if there is
// none.
MutableBytes FindStack() {
  for (const Bytes block : FindHobs(kAllocationHob)) {
    if (const auto hob = ReadAt<ALLOCATION_HOB>(block); hob && hob->Name == kStack) return {hob->Base, hob->Length};
  }
  return {};
}

size_t BootServicesData() {
  // Static because 2048 descriptors of 40 bytes are 80 KiB, which on the stack would count as
  // usage.
  static EFI_MEMORY_DESCRIPTOR map[2048];
  size_t size = sizeof map, key, stride, total = 0;
  uint32_t version;
  if (EFI_ERROR(gBS->GetMemoryMap(&size, map, &key, &stride, &version))) return 0;
  // The firmware's descriptors may be longer than the struct, so the walk goes by the stride it
  // reported.
  for (size_t at = 0; at < size; at += stride) {
    const auto range = *ReadAt<EFI_MEMORY_DESCRIPTOR>(BytesOf(map), at);
    if (range.Type == EfiBootServicesData) total += range.NumberOfPages * kPageSize;
  }
  return total;
}

}  // namespace

EFI_STATUS ImageMain() {
  static const MutableBytes stack = FindStack().subspan(kPageSize);  // The lowest page may be a guard.
  static const size_t atStart = BootServicesData();
  {
    // At this level no event's notification runs on the stack while it is painted. The paint ends
    // a page below this frame, which spares the frames of the calls made here.
    const TplGuard alone(TPL_HIGH_LEVEL);
    std::fill(stack.data(), static_cast<uint8_t*>(__builtin_frame_address(0)) - kPageSize, kPaint);
  }

  static const Event sampler = Event::Every(Milliseconds(50), [] {
    static size_t mostStack = 0, mostMemory = 0;
    // The stack grows down, so the lowest byte that lost its paint marks the deepest use.
    const size_t stackUsed = stack.end() - std::ranges::find_if(stack, [](uint8_t byte) { return byte != kPaint; });
    // Taking the maximum keeps the peak and stops the subtraction from wrapping: with 100 at the
    // start, a peak of 20 and 90 now, it is 120 - 100 = 20.
    const size_t memory = std::max({BootServicesData(), atStart, atStart + mostMemory}) - atStart;
    if (stackUsed == mostStack && memory == mostMemory) return;
    mostStack = stackUsed;
    mostMemory = memory;
    DebugPrint("usage: stack %d, memory %d\n", mostStack, mostMemory);
  });
  return EFI_SUCCESS;
}
