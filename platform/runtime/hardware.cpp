#include "platform/hardware.h"

namespace hardware {

uint8_t In8(Port port) {
  uint8_t value = 0;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void Out8(Port port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

uint64_t ReadMsr(uint32_t index) {
  uint32_t low = 0, high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr" : : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)));
}

CpuidResult Cpuid(uint32_t leaf) {
  CpuidResult result{};
  asm volatile("cpuid" : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx) : "a"(leaf), "c"(0));
  return result;
}

uint64_t ReadTsc() { return __builtin_ia32_rdtsc(); }

// Boot services run with memory mapped one to one.
Bytes PhysicalMemory(uint64_t address, size_t size) { return BytesAt(reinterpret_cast<const void*>(address), size); }

uint8_t ReadMemory8(uint64_t address) { return *reinterpret_cast<const volatile uint8_t*>(address); }

void WriteMemory8(uint64_t address, uint8_t value) { *reinterpret_cast<volatile uint8_t*>(address) = value; }

}  // namespace hardware
