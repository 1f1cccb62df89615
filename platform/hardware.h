// The only way to ports, registers and physical memory. The firmware run-time implements it, and so does the host.
#pragma once

#include "platform/bytes.h"

namespace hardware {

enum class Port : uint16_t {
  KeyboardData = 0x60,
  KeyboardStatus = 0x64,
  ExtendedCmosIndex = 0x72,
  ExtendedCmosData = 0x73,
  PostCode = 0x80,
  Debug = 0x402,
  ResetControl = 0xCF9,
};

uint8_t In8(Port port);
void Out8(Port port, uint8_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};
CpuidResult Cpuid(uint32_t leaf);

uint64_t ReadTsc();

/// Memory or flash at a physical address.
Bytes PhysicalMemory(uint64_t address, size_t size);

/// One access to a device that is mapped into memory.
uint8_t ReadMemory8(uint64_t address);
void WriteMemory8(uint64_t address, uint8_t value);

inline void WriteToDebugPort(std::string_view text) {
  for (const char c : text) Out8(Port::Debug, c);
}

}  // namespace hardware
