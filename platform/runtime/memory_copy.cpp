// Block moves. String instructions start slowly and are emulated a step at a time, so these use vector loads.
#include <cstddef>
#include <cstdint>

namespace {

struct [[gnu::packed, gnu::may_alias]] Chunk {
  uint64_t __attribute__((vector_size(16))) lanes[2];
};
struct [[gnu::packed, gnu::may_alias]] Word {
  uint64_t value;
};

template <typename Unit>
void MoveUp(uint8_t*& to, const uint8_t*& from, size_t& size) {
  for (; size >= sizeof(Unit); size -= sizeof(Unit), to += sizeof(Unit), from += sizeof(Unit)) {
    const Unit unit = *reinterpret_cast<const Unit*>(from);
    *reinterpret_cast<Unit*>(to) = unit;
  }
}

template <typename Unit>
void MoveDown(uint8_t* to, const uint8_t* from, size_t& size) {
  while (size >= sizeof(Unit)) {
    size -= sizeof(Unit);
    const Unit unit = *reinterpret_cast<const Unit*>(from + size);
    *reinterpret_cast<Unit*>(to + size) = unit;
  }
}

template <typename Unit>
void Fill(uint8_t*& to, size_t& size, const Unit& unit) {
  for (; size >= sizeof(Unit); size -= sizeof(Unit), to += sizeof(Unit)) *reinterpret_cast<Unit*>(to) = unit;
}

}  // namespace

extern "C" {

void* memmove(void* target, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(target);
  const auto* from = static_cast<const uint8_t*>(source);
  if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size) {
    MoveUp<Chunk>(to, from, size);
    MoveUp<Word>(to, from, size);
    MoveUp<uint8_t>(to, from, size);
  } else {
    MoveDown<Chunk>(to, from, size);
    MoveDown<uint8_t>(to, from, size);
  }
  return target;
}

[[gnu::alias("memmove")]] void* memcpy(void* target, const void* source, size_t size);

void* memset(void* target, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(target);
  const uint64_t word = 0x0101010101010101 * static_cast<uint8_t>(value);
  Fill(to, size, Chunk{{{word, word}, {word, word}}});
  Fill(to, size, Word{word});
  Fill(to, size, static_cast<uint8_t>(value));
  return target;
}
}
