// The boot and driver options, and the flat list of entries that the boot menus show.
#pragma once

#include "platform/contracts/setup_variables.h"
#include "platform/load_option.h"

namespace engine {

struct LEGACY_DEVICE_ENTRY {
  uint16_t bbsIndex;
  std::u16string name;
};

struct BOOT_OPTION : LoadOption {
  uint16_t number = 0;
  /// What the user sees: the description, with the disk's size or port.
  std::u16string name;

  // An option whose path starts with a BBS node stands for a group of legacy devices.
  size_t groupOffset = 0;  ///< Of its group in the legacy order.
  std::vector<LEGACY_DEVICE_ENTRY> devices;

  bool IsLegacy() const { return path.Part(0, 1).Contains(BBS_DEVICE_PATH, BBS_BBS_DP); }
  bool Hidden() const { return attributes & LOAD_OPTION_HIDDEN; }
};

/// The Boot#### or the Driver#### options, with the variables that go with them.
struct OptionList {
  std::u16string_view prefix;
  const Variable& order;
  VariableIndex orderIndex, countIndex;

  /// In the order of the variable store.
  std::vector<BOOT_OPTION> options;
  /// Deleted in setup. Their variables go with the next save, and a discard brings them back.
  std::vector<BOOT_OPTION> deleted;
  /// The highest number that no option has. It stands for "Disabled" in the cached order.
  uint16_t freeNumber = 0;
  bool built = false;

  BOOT_OPTION* Find(uint16_t number);
  std::vector<uint16_t> CachedOrder() const;
};

inline OptionList BootOptionList{kBootPrefix, kBootOrder, Var::BootOrder, Var::BootOptionCount};
inline OptionList DriverOptionList{kDriverPrefix, kDriverOrder, Var::DriverOrder, Var::DriverOptionCount};

inline uint16_t& FreeBootOptionNumber = BootOptionList.freeNumber;
inline uint16_t& FreeDriverOptionNumber = DriverOptionList.freeNumber;
inline BOOT_OPTION* FindBootOption(uint16_t number) { return BootOptionList.Find(number); }

/// Reads both lists and the boot hot keys, and repairs both orders so that they name each option once.
void BuildBootOptionLists();

/// Writes the counts that the forms' conditions test.
void PublishOptionCounts();

/// " (953MB) " for a path on a disk; empty for any other.
std::u16string GetBootDeviceSizeText(const DevicePath& path);

/// A path that starts at a partition, made whole; nothing when no disk has that partition.
std::optional<DevicePath> ExpandHardDriveShortPath(const DevicePath& path);

/// For a legacy group, its first device.
std::u16string GetBootOptionDisplayName(const BOOT_OPTION& option);

/// By the cached order, or else by the option's own attributes.
bool IsBootOptionDisabled(const BOOT_OPTION& option, bool byCachedOrder);

/// An EFI option, or one device of a legacy group.
struct BootEntry {
  BOOT_OPTION* option;
  size_t device;
};

/// In list order, or in that of the cached "BootOrder" with the disabled options last.
std::vector<BootEntry> BootEntries(bool inBootOrder = false);
uint16_t GetBootEntryCount();
std::optional<std::u16string> GetBootEntryName(size_t entry, bool inBootOrder = false);
bool IsBootEntryDisabled(size_t entry, bool inBootOrder, bool byCachedOrder);

}  // namespace engine
