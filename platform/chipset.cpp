#include "platform/chipset.h"

#include "platform/contracts/chipset_access.h"
#include "platform/protocol.h"

namespace chipset {
namespace {

constexpr uint64_t kConfigurationSpace = 0xF8000000;

volatile uint32_t& Mapped(uint32_t address) {
  const Bytes mapped = hardware::PhysicalMemory(kConfigurationSpace + address, sizeof(uint32_t));
  return *reinterpret_cast<volatile uint32_t*>(const_cast<uint8_t*>(mapped.data()));
}

}  // namespace

std::optional<PciFunction> LocationOf(EFI_PCI_IO_PROTOCOL& function) {
  size_t segment = 0, bus = 0, device = 0, number = 0;
  if (EFI_ERROR(function.GetLocation(&function, &segment, &bus, &device, &number))) return std::nullopt;
  return PciFunction{static_cast<uint8_t>(bus), static_cast<uint8_t>(device), static_cast<uint8_t>(number)};
}

uint32_t Read32(uint32_t address) {
  const auto* board = Locate<CHIPSET_ACCESS_PROTOCOL>();
  return board ? board->ReadConfiguration(address) : Mapped(address);
}

uint8_t Read8(uint32_t address) {
  const uint32_t byte = address % sizeof(uint32_t);
  return Read32(address - byte) >> 8 * byte;
}

void Write32(uint32_t address, uint32_t value) {
  if (const auto* board = Locate<CHIPSET_ACCESS_PROTOCOL>()) return board->WriteConfiguration(address, value);
  Mapped(address) = value;
}

Processor IdentifyProcessor() {
  constexpr int kPackageShift = 28;
  hardware::CpuidResult result = hardware::Cpuid(kProcessorLeaf);
  if (const auto* board = Locate<CHIPSET_ACCESS_PROTOCOL>()) board->Cpuid(kProcessorLeaf, &result);
  return {result.eax, static_cast<uint8_t>(result.ebx >> kPackageShift)};
}

}  // namespace chipset
