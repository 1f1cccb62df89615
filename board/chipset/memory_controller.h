// The two memory controllers that the board's processors may have, as their registers show them.
#pragma once

#include "platform/chipset.h"

namespace board {

/// The older controller, which shows one of its two channels at a time.
namespace dct {
using chipset::PciFunction;
inline constexpr uint32_t kSelect = PciFunction{0, 0x18, 1}.Address(0x10C);
inline constexpr uint32_t kSelectBits = 0x7;
inline constexpr PciFunction kChannel{0, 0x18, 2};
inline constexpr uint32_t kChipSelects[] = {kChannel.Address(0x40), kChannel.Address(0x48)};
/// The window to the registers of the physical interface.
inline constexpr uint32_t kIndex = kChannel.Address(0x98), kData = kChannel.Address(0x9C);
inline constexpr uint32_t kDataReady = 1U << 31;
}  // namespace dct

/// The newer one's registers lie on the system-management network, behind a window of the host bridge.
uint32_t ReadManagementRegister(uint32_t address);

}  // namespace board
