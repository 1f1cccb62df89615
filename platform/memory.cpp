#include "platform/memory.h"

void* AllocateZeroPool(size_t size, EFI_MEMORY_TYPE type) {
  void* block = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(type, size, &block))) return nullptr;
  return std::memset(block, 0, size);
}

void* AllocateCopyPool(Bytes bytes) {
  void* block = AllocateZeroPool(bytes.size());
  if (block) CopyBytes(MutableBytesAt(block, bytes.size()), bytes);
  return block;
}

void Wipe(MutableBytes secret) {
  for (volatile uint8_t& byte : secret) byte = 0;
}
