#include "engine/core/boot/boot_options.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_keys.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/var_cache.h"
#include "platform/algorithm.h"
#include "platform/disk.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/uefi/file.h"

namespace engine {
namespace {

/// A partition is on a disk whatever the link to it, a virtio disk's too.
bool IsOnDisk(const DevicePath& path) {
  constexpr uint8_t kLegacyDiskNode = 9;
  constexpr uint8_t kDiskLinks[] = {MSG_ATAPI_DP, MSG_USB_DP, MSG_SATA_DP, MSG_NVME_NAMESPACE_DP};
  return path.Contains(BBS_DEVICE_PATH, kLegacyDiskNode) || path.Contains(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP) ||
         FindIf(kDiskLinks, [&](uint8_t link) { return path.Contains(MESSAGING_DEVICE_PATH, link); });
}

std::u16string NameOf(const OptionList& list, const LoadOption& option) {
  const std::u16string size = &list == &BootOptionList ? GetBootDeviceSizeText(option.path) : u"";
  return size.empty() ? option.description
                      : option.description.substr(0, option.description.find_last_not_of(u' ') + 1) + size;
}

void Load(OptionList& list, std::span<const uint16_t> numbers) {
  list.options.clear();
  list.deleted.clear();
  for (const uint16_t number : numbers) {
    if (const auto option = LoadOption::Parse(ReadOptionVariable(list.prefix, number)))
      list.options.push_back({*option, number, NameOf(list, *option)});
  }
  for (list.freeNumber = UINT16_MAX; list.Find(list.freeNumber);) --list.freeNumber;
}

/// The active options as the stored order has them, then the other active ones. Inactive options go last: the boot
/// flow stops counting at the first one.
void RepairOrder(OptionList& list) {
  std::vector<uint16_t> order;
  for (const uint16_t number : list.order.ReadList<uint16_t>()) {
    if (const BOOT_OPTION* option = list.Find(number); option && option->Active()) AppendOnce(order, number);
  }
  for (const bool active : {true, false}) {
    for (const BOOT_OPTION& option : list.options) {
      if (option.Active() == active) AppendOnce(order, option.number);
    }
  }
  // The lists stand as built; the next start settles the stored order again.
  (void)list.order.Update(BytesIn(order));
  list.built = true;
}

/// A deleted variable must leave the cache too, or the next save would bring it back.
void Recache(VariableIndex index) {
  if (index < Caches().current.size()) Caches().current[index] = {};
  RefreshVarCacheEntry(index);
}

void NormalizeBootOrder() {
  RepairOrder(BootOptionList);
  SyncLegacyDevOrder();
  Recache(Var::BootOrder);
  Recache(Var::LegacyOrder);
}

void NormalizeDriverOrder() {
  RepairOrder(DriverOptionList);
  Recache(Var::DriverOrder);
}

/// The cached order, with the options that it lacks in its disabled places.
std::vector<uint16_t> CompletedBootOrder() {
  std::vector<uint16_t> order = BootOptionList.CachedOrder();
  const auto disabled = std::find(order.begin(), order.end(), FreeBootOptionNumber);
  const size_t size = order.size();
  order.erase(disabled, order.end());
  for (const BOOT_OPTION& option : BootOptionList.options) {
    if (order.size() < size) AppendOnce(order, option.number);
  }
  return order;
}

}  // namespace

BOOT_OPTION* OptionList::Find(uint16_t number) { return FindBy(options, &BOOT_OPTION::number, number); }

std::vector<uint16_t> OptionList::CachedOrder() const { return ElementsIn<uint16_t>(CachedVariable(orderIndex)); }

void BuildBootOptionLists() {
  ForgetLegacyGroup();
  if (ReadBootFlowVariable() == BootFlowValue::FastBoot) {
    std::vector<uint16_t> first = BootOptionList.CachedOrder();
    first.resize(std::min<size_t>(first.size(), 1));
    Load(BootOptionList, first);
    BootOptionList.built = false;  // It is not whole, so no order may be made from it.
    BootHotKeys.clear();
    // A legacy group starts only once its devices are known.
    if (!BootOptionList.options.empty() && BootOptionList.options.front().IsLegacy()) {
      SyncLegacyDevOrder();
      Recache(Var::LegacyOrder);
    }
    return;
  }
  const std::vector<VariableName> variables = ListVariables();
  for (OptionList* list : {&BootOptionList, &DriverOptionList}) Load(*list, OptionNumbers(variables, list->prefix));
  LoadBootHotKeys(variables);
  NormalizeBootOrder();
  NormalizeDriverOrder();
  PublishOptionCounts();
}

void PublishOptionCounts() {
  // The counts only show the lists to other drivers; setup counts for itself.
  (void)kBootManager.WriteAs<uint16_t>(BootOptionList.options.size());
  (void)kBootNowCount.WriteAs(GetBootEntryCount());
  (void)kDriverManager.WriteAs<uint16_t>(DriverOptionList.options.size());
}

std::u16string GetBootDeviceSizeText(const DevicePath& path) {
  constexpr uint32_t kNoBlockSize = 0xFFFF;
  const auto* disk = IsOnDisk(path) ? ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(WholeDiskOf(path)) : nullptr;
  if (!disk || !disk->Media->MediaPresent || disk->Media->BlockSize == kNoBlockSize) return {};
  return Format(u" (%dMB) ", disk->Media->BlockSize * (disk->Media->LastBlock + 1) >> 20);
}

std::optional<DevicePath> ExpandHardDriveShortPath(const DevicePath& path) {
  const auto wanted = path.Part(0, 1).Find<HARDDRIVE_DEVICE_PATH>();
  if (!wanted) return std::nullopt;
  for (EFI_HANDLE handle : HandlesWith(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    if (!ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition) continue;
    DevicePath whole = DevicePath::Of(handle);
    const auto own = whole.Part(whole.NodeCount() - 1).Find<HARDDRIVE_DEVICE_PATH>();
    if (own && own->PartitionNumber == wanted->PartitionNumber && own->SignatureType == wanted->SignatureType &&
        SameBytes(own->Signature, wanted->Signature)) {
      return whole.Append(path.Part(1));
    }
  }
  return std::nullopt;
}

std::u16string GetBootOptionDisplayName(const BOOT_OPTION& option) {
  return option.IsLegacy() ? GetLegacyDeviceText(option).value_or(option.name) : option.name;
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, bool byCachedOrder) {
  return byCachedOrder ? !Contains(BootOptionList.CachedOrder(), option.number) : !option.Active();
}

std::vector<BootEntry> BootEntries(bool inBootOrder) {
  std::vector<BootEntry> entries;
  const auto add = [&entries](BOOT_OPTION& option) {
    for (size_t device = 0; device < (option.IsLegacy() ? option.devices.size() : 1); ++device)
      entries.push_back({&option, device});
  };
  if (!inBootOrder) {
    std::for_each(BootOptionList.options.begin(), BootOptionList.options.end(), add);
    return entries;
  }
  for (const uint16_t number : CompletedBootOrder()) {
    if (!FindBootOption(number)) break;
    add(*FindBootOption(number));
  }
  return entries;
}

uint16_t GetBootEntryCount() { return BootEntries().size(); }

std::optional<std::u16string> GetBootEntryName(size_t entry, bool inBootOrder) {
  const std::vector<BootEntry> entries = BootEntries(inBootOrder);
  if (entry >= entries.size()) return std::nullopt;
  const auto [option, device] = entries[entry];
  return option->IsLegacy() ? option->devices[device].name : option->name;
}

bool IsBootEntryDisabled(size_t entry, bool inBootOrder, bool byCachedOrder) {
  const std::vector<BootEntry> entries = BootEntries(inBootOrder);
  if (entry >= entries.size()) return inBootOrder && BootOptionList.CachedOrder().empty();
  const auto [option, device] = entries[entry];
  return option->IsLegacy() ? IsLegacyDeviceDisabled(*option, device, byCachedOrder)
                            : IsBootOptionDisabled(*option, byCachedOrder);
}

}  // namespace engine
