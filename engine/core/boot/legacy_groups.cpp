#include "engine/core/boot/legacy_groups.h"

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "platform/algorithm.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/milestones.h"
#include "platform/protocol.h"

namespace engine {
namespace {

using Group = LEGACY_ORDER_GROUP;

/// By its option's number, which outlasts changes to the list.
std::optional<uint16_t> gCurrentGroup;

bool IsEnabled(uint16_t entry) { return !(entry & Group::kDisabled); }
uint16_t IndexIn(uint16_t entry) { return entry & ~Group::kDisabled; }

uint32_t TypeOf(const BOOT_OPTION& option) {
  return option.path.Find<BBS_BBS_DEVICE_PATH>().value_or(BBS_BBS_DEVICE_PATH{}).DeviceType;
}

std::vector<BOOT_OPTION*> LegacyOptionsIn(std::span<const uint16_t> order) {
  std::vector<BOOT_OPTION*> options;
  for (const uint16_t number : order) {
    if (BOOT_OPTION* option = FindBootOption(number); option && option->IsLegacy()) options.push_back(option);
  }
  return options;
}

std::vector<BOOT_OPTION*> LegacyOptionsInBootOrder() { return LegacyOptionsIn(kBootOrder.ReadList<uint16_t>()); }

/// Takes the first group that passes `test` out of `groups`.
template <typename Test>
std::optional<Group> TakeGroup(LegacyOrder& groups, uint32_t type, Test test) {
  const auto at =
      IndexIf(groups, [&](const Group& group) { return group.type == type && !group.entries.empty() && test(group); });
  if (!at) return std::nullopt;
  Group taken = std::move(groups[*at]);
  groups.erase(groups.begin() + static_cast<ptrdiff_t>(*at));
  return taken;
}

/// The order as bytes, with each owner told where its group now lies.
std::vector<uint8_t> Commit(LegacyOrder& order, std::span<BOOT_OPTION* const> owners) {
  std::vector<uint8_t> bytes = SerializeLegacyOrder(order);
  for (size_t i = 0; i < owners.size(); ++i) owners[i]->groupOffset = order[i].offset;
  return bytes;
}

/// An option may name one device after its BBS path; its group is then the one that starts with that device.
bool LegacyGroupMatchesOption(const Group& group, const BOOT_OPTION& option, const BbsInfo& bbs) {
  const DevicePath first = bbs.PathOf(group.entries[0]);
  return option.furtherPaths.empty() || first.Empty() || SameBytes(first.View(), option.furtherPaths);
}

bool IsListedInDisabledDevs(const DevicePath& device) {
  const Buffer listed = kDisabledDevs.ReadOwn();
  for (Bytes rest = listed; const auto path = DevicePath::Parse(rest); rest = rest.subspan(path->View().size())) {
    if (*path == device) return true;
  }
  return device.Empty();
}

void AdoptGroup(BOOT_OPTION& option, Group& group, const BbsInfo& bbs) {
  std::erase_if(group.entries, [&bbs](uint16_t entry) { return !bbs.Find(entry); });
  for (uint16_t& entry : group.entries) {
    const bool network = group.type == static_cast<uint32_t>(BbsType::Network);
    if (!IsEnabled(entry) && (network || !IsListedInDisabledDevs(bbs.PathOf(entry)))) entry = IndexIn(entry);
  }
  std::stable_partition(group.entries.begin(), group.entries.end(), IsEnabled);
  option.devices.clear();
  for (const uint16_t entry : group.entries)
    option.devices.push_back({IndexIn(entry), LegacyDeviceName(bbs, IndexIn(entry))});
}

void Unprioritize(const BbsInfo& bbs) {
  for (BBS_TABLE& device : bbs.devices) {
    if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

void AssignBbsPriorities(const BbsInfo& bbs, std::span<BOOT_OPTION* const> options, uint16_t next) {
  const Buffer stored = kLegacyDevOrder.Read();
  for (const BOOT_OPTION* option : options) {
    const auto group = GroupOf(*option, stored);
    if (!group) return;
    for (const LEGACY_DEVICE_ENTRY& device : option->devices) {
      BBS_TABLE* entry = bbs.Find(device.bbsIndex);
      if (entry && entry->BootPriority != 0 && !Contains(group->entries, device.bbsIndex))
        entry->BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
    for (const uint16_t index : group->entries) {
      BBS_TABLE* entry = IsEnabled(index) ? bbs.Find(index) : nullptr;
      if (entry && entry->BootPriority == BBS_UNPRIORITIZED_ENTRY) entry->BootPriority = next++;
    }
  }
}

/// The current group in the cached order, and the position of the slot at a byte offset of that order.
std::optional<std::pair<Group, size_t>> SlotAt(size_t offset) {
  const auto group =
      CurrentLegacyGroup() ? GroupOf(*CurrentLegacyGroup(), CachedVariable(Var::LegacyOrder)) : std::nullopt;
  if (!group) return std::nullopt;
  const size_t slot = (offset - group->offset - Group::kHeaderSize) / sizeof(uint16_t);
  return slot < group->entries.size() ? std::optional(std::pair(*group, slot)) : std::nullopt;
}

bool IsUsbDeviceHandle(const DevicePath& path) {
  return path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_DP) || path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
         path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
}

void AnnounceIfChanged(Bytes order) {
  if (const Buffer stored = kLegacyDevOrder.Read(); !stored.empty() && !SameBytes(stored, order))
    SignalGuidEvent(BOOT_ORDER_CHANGED_GUID);
}

[[nodiscard]] EFI_STATUS StoreOrder(Bytes order) {
  Variable variable = kLegacyDevOrder;
  Buffer stored;
  // Only fetches the attributes; a variable that is missing gets the usual ones.
  (void)variable.Read(stored, &variable.attributes);
  return variable.Update(order);
}

}  // namespace

std::optional<LegacyOrder> ParseLegacyOrder(Bytes value) {
  LegacyOrder order;
  for (ByteReader in(value); !in.AtEnd();) {
    const size_t offset = in.Position();
    const auto type = in.U32();
    const uint16_t length = type ? in.U16().value_or(0) : 0;
    const auto entries = length != 0 && length % sizeof length == 0 ? in.Take(length - sizeof length) : std::nullopt;
    if (!entries) return std::nullopt;
    order.push_back({*type, ElementsIn<uint16_t>(*entries), offset});
  }
  return order;
}

std::vector<uint8_t> SerializeLegacyOrder(LegacyOrder& order) {
  ByteWriter out;
  for (Group& group : order) {
    group.offset = out.Size();
    out.U32(group.type).U16((group.entries.size() + 1) * sizeof(uint16_t)).Append(BytesIn(group.entries));
  }
  return out.Take();
}

std::optional<Group> GroupOf(const BOOT_OPTION& option, Bytes order) {
  const LegacyOrder groups = ParseLegacyOrder(order).value_or(LegacyOrder());
  const Group* group = FindBy(groups, &Group::offset, option.groupOffset);
  return group && !option.devices.empty() ? std::optional(*group) : std::nullopt;
}

EFI_LEGACY_BIOS_PROTOCOL* GetLegacyBiosProtocol() { return Locate<EFI_LEGACY_BIOS_PROTOCOL>(); }

std::optional<BbsInfo> GetBbsInfo() {
  auto* legacy = GetLegacyBiosProtocol();
  uint16_t driveCount = 0, count = 0;
  HDD_INFO* drives = nullptr;
  BBS_TABLE* table = nullptr;
  if (!legacy || EFI_ERROR(legacy->GetBbsInfo(legacy, &driveCount, &drives, &count, &table))) return std::nullopt;
  return BbsInfo{{table, count}, {drives, driveCount}};
}

void SyncLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  auto unclaimed = ParseLegacyOrder(kLegacyDevOrder.Read());
  if (!bbs || !unclaimed) return;

  LegacyOrder order;
  std::vector<BOOT_OPTION*> owners;
  std::vector<uint16_t> bootOrder = kBootOrder.ReadList<uint16_t>();
  if (!unclaimed->empty() && !bootOrder.empty()) {
    for (BOOT_OPTION* option : LegacyOptionsIn(bootOrder)) {
      if (auto group = TakeGroup(*unclaimed, TypeOf(*option),
                                 [&](const Group& each) { return LegacyGroupMatchesOption(each, *option, *bbs); })) {
        AdoptGroup(*option, order.emplace_back(*group), *bbs);
        owners.push_back(option);
      } else {
        std::erase(bootOrder, option->number);
      }
    }
    // The groups stand as built in memory; the next start settles the stored order again.
    (void)StoreOrder(Commit(order, owners));
    (void)kBootOrder.Update(BytesIn(bootOrder));
  }
  // The counts only show the groups to the forms; they are made again at each start.
  (void)kLegacyDev.WriteAs<uint16_t>(order.size());
  (void)kLegacyGroup.WriteAs<uint16_t>(0);
}

BOOT_OPTION* CurrentLegacyGroup() { return gCurrentGroup ? FindBootOption(*gCurrentGroup) : nullptr; }

void SelectLegacyGroup(size_t n) {
  if (const auto* option =
          FindIf(BootOptionList.options, [&n](const BOOT_OPTION& each) { return each.IsLegacy() && n-- == 0; }))
    gCurrentGroup = option->number;
}

void ForgetLegacyGroup() { gCurrentGroup.reset(); }

void PublishLegacyDeviceCount() {
  if (const BOOT_OPTION* group = CurrentLegacyGroup())
    // A count that cannot be cached leaves the page its earlier one.
    (void)SetVarCacheValue(Var::LegacyDeviceCount, 0, BytesOf<uint16_t>(group->devices.size()));
}

std::optional<std::u16string> GetLegacyDeviceText(const BOOT_OPTION& option) {
  const auto group = GroupOf(option, CachedVariable(Var::LegacyOrder));
  if (!group || group->entries.empty()) return std::nullopt;
  if (!IsEnabled(group->entries[0])) return Text(Str::DisabledInBbsOrder);
  const auto* device = FindBy(option.devices, &LEGACY_DEVICE_ENTRY::bbsIndex, group->entries[0]);
  return device ? device->name : option.name;
}

bool IsLegacyDeviceDisabled(const BOOT_OPTION& option, size_t device, bool byCachedOrder) {
  const auto group = GroupOf(option, CachedVariable(Var::LegacyOrder));
  if (!group || device >= std::min(option.devices.size(), group->entries.size()) ||
      IsBootOptionDisabled(option, byCachedOrder))
    return true;
  return byCachedOrder ? !Contains(group->entries, option.devices[device].bbsIndex)
                       : !IsEnabled(group->entries[device]);
}

EFI_STATUS UpdateBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return EFI_NOT_FOUND;
  Unprioritize(*bbs);
  AssignBbsPriorities(*bbs, LegacyOptionsIn(order.empty() ? std::span(&option.number, 1) : order), 0);
  return EFI_SUCCESS;
}

EFI_STATUS PrioritizeBbsDevice(const BOOT_OPTION& group, size_t device) {
  const auto bbs = GetBbsInfo();
  BBS_TABLE* chosen = bbs && device < group.devices.size() ? bbs->Find(group.devices[device].bbsIndex) : nullptr;
  if (!chosen) return EFI_NOT_FOUND;
  Unprioritize(*bbs);
  chosen->BootPriority = 0;
  AssignBbsPriorities(*bbs, LegacyOptionsInBootOrder(), 1);
  return EFI_SUCCESS;
}

bool EditOrder(std::vector<uint16_t>& order, size_t position, uint16_t value, uint16_t disabled) {
  if (position >= order.size()) return false;
  const auto slot = order.begin() + static_cast<ptrdiff_t>(position),
             holder = std::find(order.begin(), order.end(), value);
  if (*slot == value) return true;
  if (value == disabled) {
    std::rotate(slot, slot + 1, order.end());
    order.back() = disabled;
  } else if (*slot != disabled) {
    if (holder != order.end()) *holder = *slot;
    *slot = value;
  } else if (holder != order.end()) {
    std::rotate(holder, holder + 1, std::find(holder, order.end(), disabled));
  } else {
    *std::find(order.begin(), order.end(), disabled) = value;
  }
  return true;
}

std::optional<std::vector<uint8_t>> SetBootOrderEntry(uint16_t value, size_t offset) {
  auto found = SlotAt(offset);
  if (!found) return std::nullopt;
  auto& [group, slot] = *found;
  EditOrder(group.entries, slot, value, FreeBootOptionNumber);
  std::vector<uint8_t> order = ToVector(CachedVariable(Var::LegacyOrder));
  CopyBytes(MutableBytes(order).subspan(group.offset + Group::kHeaderSize), BytesIn(group.entries));
  return order;
}

std::optional<uint16_t> GetLegacyOrderNeighbour(size_t offset, bool before) {
  const auto found = SlotAt(offset);
  if (!found) return std::nullopt;
  const auto& [group, slot] = *found;
  const size_t other = before ? slot - 1 : slot + 1;
  const bool usable = IsEnabled(group.entries[slot]) && other < group.entries.size() && IsEnabled(group.entries[other]);
  return group.entries[usable ? other : slot];
}

void ApplyLegacyOrderCopy(Buffer& target, Bytes source) {
  auto unclaimed = ParseLegacyOrder(source);
  if (!unclaimed || !GetBbsInfo()) return;
  LegacyOrder order;
  const std::vector<BOOT_OPTION*> owners = LegacyOptionsInBootOrder();
  for (const BOOT_OPTION* option : owners) {
    const auto listsFirstDevice = [option](const Group& group) {
      return !option->devices.empty() && Contains(group.entries, option->devices[0].bbsIndex);
    };
    const auto group = TakeGroup(*unclaimed, TypeOf(*option), listsFirstDevice);
    if (!group) return;
    order.push_back(*group);
  }
  Buffer arranged = CopyOf(SerializeLegacyOrder(order));
  if (arranged.empty()) return;
  Commit(order, owners);
  target = std::move(arranged);
  AnnounceIfChanged(target);
}

Buffer ReorderLegacyDevOrder(Bytes defaults) {
  const auto bbs = GetBbsInfo();
  const Buffer stored = kLegacyDevOrder.Read();
  const auto current = ParseLegacyOrder(stored);
  auto unclaimed = ParseLegacyOrder(defaults);
  if (!bbs || !current || !unclaimed || stored.size() != defaults.size()) return {};

  LegacyOrder order;
  const auto onUsb = [&bbs](const Group& group) {
    return !group.entries.empty() && IsUsbDeviceHandle(bbs->PathOf(group.entries[0]));
  };
  for (const Group& group : *current) {
    const bool disks = group.type == static_cast<uint32_t>(BbsType::HardDisk);
    const auto partner =
        TakeGroup(*unclaimed, group.type, [&](const Group& each) { return !disks || onUsb(each) == onUsb(group); });
    if (!partner) return CopyOf(stored);
    order.push_back(*partner);
  }
  return CopyOf(SerializeLegacyOrder(order));
}

EFI_STATUS SaveLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  const Bytes cached = CachedVariable(Var::LegacyOrder);
  std::vector<BOOT_OPTION*> owners = LegacyOptionsInBootOrder();
  std::erase_if(owners, [](const BOOT_OPTION* option) { return option->devices.empty(); });
  if (!bbs || cached.empty() || owners.empty()) return EFI_SUCCESS;

  LegacyOrder shown, stored;
  ByteWriter disabledDevices;
  for (const BOOT_OPTION* option : owners) {
    const auto group = GroupOf(*option, cached);
    if (!group) return EFI_VOLUME_CORRUPTED;
    shown.push_back(*group);
    std::vector<uint16_t>& entries = stored.emplace_back(*group).entries;
    std::erase_if(entries, [](uint16_t entry) { return !IsEnabled(entry); });
    for (const LEGACY_DEVICE_ENTRY& device : option->devices) {
      if (Contains(entries, device.bbsIndex)) continue;
      entries.push_back(device.bbsIndex | Group::kDisabled);
      disabledDevices.Append(bbs->PathOf(device.bbsIndex).View());
    }
  }
  Buffer& entry = Caches().current[Var::LegacyOrder];
  entry.Truncate(CopyBytes(entry, Commit(shown, owners)));
  const std::vector<uint8_t> order = SerializeLegacyOrder(stored);
  AnnounceIfChanged(order);
  const EFI_STATUS status = StoreOrder(order);
  // Storage now holds what the cache shows, so the order is no change that a later save still has to store.
  if (!EFI_ERROR(status)) NoteStoredBytes(Var::LegacyOrder, 0, entry);
  RETURN_IF_ERROR(kDisabledDevs.Update(disabledDevices.View()));
  return status;
}

}  // namespace engine
