// Legacy (BBS) boot devices: one boot option for each type of device, and "LegacyDevOrder" for the order within it.
#pragma once

#include "engine/core/boot/boot_options.h"
#include "platform/uefi/legacy_bios.h"

namespace engine {

/// One group of a legacy order. An entry's low byte is a BBS index.
struct LEGACY_ORDER_GROUP {
  static constexpr size_t kHeaderSize = 6;
  /// Set in a stored entry; in the cached order such an entry is `FreeBootOptionNumber`.
  static constexpr uint16_t kDisabled = 0xFF00;

  uint32_t type = 0;
  std::vector<uint16_t> entries;
  size_t offset = 0;  ///< Where it was read.
};
using LegacyOrder = std::vector<LEGACY_ORDER_GROUP>;

/// Nothing when a group is odd in length or runs past the end.
std::optional<LegacyOrder> ParseLegacyOrder(Bytes value);
/// Also sets each group's offset.
std::vector<uint8_t> SerializeLegacyOrder(LegacyOrder& order);
/// The option's group in a legacy order.
std::optional<LEGACY_ORDER_GROUP> GroupOf(const BOOT_OPTION& option, Bytes order);

/// Null on a platform without compatibility support.
EFI_LEGACY_BIOS_PROTOCOL* GetLegacyBiosProtocol();

struct BbsInfo {
  std::span<BBS_TABLE> devices;
  std::span<const HDD_INFO> drives;

  /// Null when the entry's index is outside the table.
  BBS_TABLE* Find(uint16_t entry) const { return (entry & 0xFF) < devices.size() ? &devices[entry & 0xFF] : nullptr; }
  DevicePath PathOf(uint16_t entry) const { return Find(entry) ? DevicePath::Of(Find(entry)->Handle) : DevicePath(); }
};
std::optional<BbsInfo> GetBbsInfo();

/// Brings "LegacyDevOrder" in line with "BootOrder", and gives each legacy option its devices.
void SyncLegacyDevOrder();

/// The group whose device order setup shows, or null.
BOOT_OPTION* CurrentLegacyGroup();
/// Makes the n-th legacy option of the list the current group.
void SelectLegacyGroup(size_t n);
void ForgetLegacyGroup();
/// Puts the current group's device count into the cache.
void PublishLegacyDeviceCount();

std::optional<std::u16string> GetLegacyDeviceText(const BOOT_OPTION& group);
bool IsLegacyDeviceDisabled(const BOOT_OPTION& group, size_t device, bool byCachedOrder);
std::u16string LegacyDeviceName(const BbsInfo& bbs, uint16_t index);

/// Numbers the devices of every group in `order`, or of `option` alone when that is empty.
[[nodiscard]] EFI_STATUS UpdateBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order);
/// Gives one device priority 0 and numbers the others after it.
[[nodiscard]] EFI_STATUS PrioritizeBbsDevice(const BOOT_OPTION& group, size_t device);

/// Applies one edit of a position of an order in which `disabled` marks the free places at the end.
/// False when the position is outside the order.
bool EditOrder(std::vector<uint16_t>& order, size_t position, uint16_t value, uint16_t disabled);

/// The cached legacy order with `value` at the current group's slot at byte `offset`; nothing when that is no slot.
std::optional<std::vector<uint8_t>> SetBootOrderEntry(uint16_t value, size_t offset);
/// The value of the slot before or after the one at byte `offset`, or its own at either end.
std::optional<uint16_t> GetLegacyOrderNeighbour(size_t offset, bool before);

/// Makes `target` the groups of `source`, arranged as "BootOrder" has them.
void ApplyLegacyOrderCopy(Buffer& target, Bytes source);
/// The default order, with its groups arranged as the stored order has them; empty when the two do not correspond.
Buffer ReorderLegacyDevOrder(Bytes defaults);
/// Stores the cached order, with its disabled devices.
[[nodiscard]] EFI_STATUS SaveLegacyDevOrder();

}  // namespace engine
