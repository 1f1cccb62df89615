// The C and C++ heap, over the pool.
#include <cstdlib>
#include <new>

#include "platform/debug.h"
#include "platform/memory.h"

namespace {

constexpr size_t kAlignment = 16;  // The pool only promises 8.

/// Lies just before each block.
struct Header {
  void* poolBlock;
  size_t size;
};

Header& HeaderOf(void* block) { return static_cast<Header*>(block)[-1]; }

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept {
  constexpr size_t kOverhead = sizeof(Header) + kAlignment / 2;
  void* poolBlock = nullptr;
  if (size > SIZE_MAX - kOverhead || EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kOverhead, &poolBlock)))
    return nullptr;
  void* block = reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(poolBlock) + sizeof(Header), kAlignment));
  HeaderOf(block) = {poolBlock, size};
  return block;
}

void free(void* block) noexcept {
  if (block) gBS->FreePool(HeaderOf(block).poolBlock);
}

void* calloc(size_t count, size_t size) noexcept {
  size_t total = 0;
  void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
  return block ? std::memset(block, 0, total) : nullptr;
}

void* realloc(void* block, size_t size) noexcept {
  void* moved = malloc(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, HeaderOf(block).size));
    free(block);
  }
  return moved;
}
}

void* operator new(size_t size) {
  void* block = calloc(1, size);
  if (!block) Panic("out of memory");
  return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return calloc(1, size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
