#include "board/flash/update_modes.h"

#include "platform/contracts/engine_variables.h"
#include "platform/debug.h"
#include "platform/file.h"
#include "platform/hob.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr Variable kOsIndications{u"OsIndications"};
constexpr Variable kOsIndicationsSupported{u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE, kVolatileVariable};
constexpr uint64_t kCapsuleOnDisk = 0x04;
constexpr uint64_t kStartPlatformRecovery = 0x40;

/// The first capsule file of any volume. It is removed, so that a bad one does not come back with the next request.
Buffer TakeCapsuleFromDisk() {
  for (EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const File folder = File::Root(volume).Open(u"\\EFI\\UpdateCapsule");
    for (const DirectoryEntry& entry : ReadDirectory(folder)) {
      Buffer capsule = entry.isDirectory ? Buffer() : ReadWholeFile(folder.Open(entry.name));
      if (capsule.empty()) continue;
      if (!folder.Open(entry.name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE).Delete())
        DebugPrint("update: the capsule file %s could not be removed and comes back with the next request\n",
                   entry.name);
      return capsule;
    }
  }
  return {};
}

/// The platform's early phase knows nothing of updates, so a copy of its hand-off blocks takes their place.
void RepublishHobs(BootMode mode, Buffer capsule) {
  ByteWriter list;
  for (const Bytes block : AllHobs()) list.Append(block);
  list.Patch(offsetof(EFI_HOB_HANDOFF_INFO_TABLE, Mode), mode);
  if (const size_t size = capsule.size(); size != 0) {
    list.Write(EFI_HOB_UEFI_CAPSULE{.Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                    .BaseAddress = reinterpret_cast<uintptr_t>(capsule.Release()),
                                    .Length = size});
  }
  list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)});
  if (void* copy = AllocateCopyPool(list.View())) gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, copy);
}

}  // namespace

void EnterRequestedUpdateMode() {
  constexpr uint64_t kBothRequests = kCapsuleOnDisk | kStartPlatformRecovery;
  if (!GetHobList()) return;
  // Only tells the loaders what may be asked; an update works without it.
  (void)kOsIndicationsSupported.WriteAs(kOsIndicationsSupported.ReadAs<uint64_t>().value_or(0) | kBothRequests);

  const uint64_t indications = kOsIndications.ReadAs<uint64_t>().value_or(0);
  if (!(indications & kBothRequests) || EFI_ERROR(kOsIndications.WriteAs(indications & ~kBothRequests))) return;

  if (!(indications & kCapsuleOnDisk)) {
    RepublishHobs(BootMode::Recovery, {});
  } else if (Buffer capsule = TakeCapsuleFromDisk(); !capsule.empty()) {
    RepublishHobs(BootMode::FlashUpdate, std::move(capsule));
  } else {
    return;
  }
  // The boot mode is published already; without the request the boot flow does not enter setup on its own.
  (void)kBootFlow.WriteAs(BootFlowValue::EnterSetup);
}

}  // namespace board
