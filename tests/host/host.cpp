#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <malloc.h>
#include <fstream>
#include <unordered_map>

#include "platform/text.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/status_code.h"
#include "tests/host/internal.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace host {
namespace {

constexpr size_t kMachineMemory = 512 << 20;

/// Keyed by the inverted address, which hides a block from the leak check.
auto& gPool = *new std::unordered_map<uintptr_t, size_t>;

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE, size_t size, void** block) {
  if (size > kMachineMemory - gRecords.poolBytes || (gFaults.allocation && gFaults.allocation(size)))
    return EFI_OUT_OF_RESOURCES;
  *block = std::memset(std::malloc(size), 0xAF, size);
  gPool[~reinterpret_cast<uintptr_t>(*block)] = size;
  ++gRecords.poolAllocations;
  ++gRecords.poolBlocks;
  gRecords.poolBytes += size;
  return EFI_SUCCESS;
}

EFI_STATUS FreePool(void* block) {
  const auto entry = gPool.extract(~reinterpret_cast<uintptr_t>(block));
  if (!entry) Panic("FreePool of something that is no pool block");
  --gRecords.poolBlocks;
  gRecords.poolBytes -= entry.mapped();
  std::free(block);
  return EFI_SUCCESS;
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (!data || size == 0) return EFI_INVALID_PARAMETER;
  *crc = crc32(0, static_cast<const uint8_t*>(data), size);
  return EFI_SUCCESS;
}

EFI_STATUS SetWatchdogTimer(size_t, uint64_t, size_t, const char16_t*) { return EFI_SUCCESS; }

EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  static std::vector<EFI_CONFIGURATION_TABLE> tables;
  std::erase_if(tables, [guid](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table) tables.push_back({*guid, table});
  gST->ConfigurationTable = tables.data();
  gST->NumberOfTableEntries = tables.size();
  return EFI_SUCCESS;
}

EFI_STATUS Report(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA* data) {
  if (type == EFI_DEBUG_CODE) {
    gRecords.log += AsciiIn(BytesAt(data + 1, data->Size));
  } else {
    gRecords.statusCodes.push_back(value);
  }
  return EFI_SUCCESS;
}

EFI_STATUS InstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size, size_t* key) {
  *key = gRecords.acpiTables.size();
  gRecords.acpiTables.push_back(ToVector(BytesAt(table, size)));
  return EFI_SUCCESS;
}

EFI_STATUS UninstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, size_t key) {
  return key < gRecords.acpiTables.size() && !std::exchange(gRecords.acpiTables[key], {}).empty() ? EFI_SUCCESS
                                                                                                  : EFI_NOT_FOUND;
}

}  // namespace

void PowerOn() {
  static EFI_BOOT_SERVICES boot{
      .AllocatePool = Exported<AllocatePool>,
      .FreePool = Exported<FreePool>,
      .InstallConfigurationTable = Exported<InstallConfigurationTable>,
      .SetWatchdogTimer = Exported<SetWatchdogTimer>,
      .CalculateCrc32 = Exported<CalculateCrc32>,
  };
  static EFI_RUNTIME_SERVICES runtime{};
  static EFI_SYSTEM_TABLE system{.FirmwareVendor = u"host", .RuntimeServices = &runtime, .BootServices = &boot};
  gST = &system;
  gBS = &boot;
  gRT = &runtime;
  InstallEventServices(boot);
  InstallHandleServices(boot);
  InstallRuntimeServices(runtime);
  InstallImageServices(boot);

  static EFI_STATUS_CODE_PROTOCOL reports{Exported<Report>};
  static EFI_ACPI_TABLE_PROTOCOL acpi{Exported<InstallAcpiTable>, Exported<UninstallAcpiTable>};
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(reports);
  (void)InstallProtocol(acpi);
  InstallConsoles();
  InstallHii();
  InstallConfigRouting();
}

void Exit(int status) {
  std::fflush(nullptr);
#if __has_feature(address_sanitizer)
  __lsan_do_leak_check();
#endif
  _exit(status);
}

size_t HeapInUse() {
#if __has_feature(address_sanitizer)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks + mallinfo2().hblkhd;
#endif
}

bool PowerCycle(const std::function<void()>& boot, Nvram nvram) {
  std::fflush(nullptr);
  const std::unique_ptr<FILE, decltype(&std::fclose)> flash(std::tmpfile(), std::fclose);
  const pid_t child = fork();
  if (child == 0) {
    boot();
    const std::vector<uint8_t> saved = SaveNvram();
    if (!saved.empty()) std::fwrite(saved.data(), 1, saved.size(), flash.get());
    std::fflush(nullptr);
    _exit(gBootFailed());
  }
  int status = -1;
  waitpid(child, &status, 0);
  if (nvram == Nvram::Kept) LoadNvram(ReadFile("/proc/self/fd/" + std::to_string(fileno(flash.get()))));
  return status == 0;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace host

void Panic(const char* reason) {
  std::fprintf(stderr, "FAULT: %s\n", reason);
#if __has_feature(address_sanitizer)
  __sanitizer_print_stack_trace();
#endif
  std::abort();
}

namespace hardware {

uint8_t In8(Port port) { return host::gHardware.in(port); }
void Out8(Port port, uint8_t value) { host::gHardware.out(port, value); }
uint64_t ReadMsr(uint32_t index) { return host::gHardware.readMsr(index); }
void WriteMsr(uint32_t index, uint64_t value) { host::gHardware.writeMsr(index, value); }
CpuidResult Cpuid(uint32_t leaf) { return host::gHardware.cpuid(leaf); }

// A 1 GHz counter. Reading it takes a microsecond, so a loop that only watches it still ends.
uint64_t ReadTsc() {
  host::Spend(10);
  return host::gNow * 100;
}

Bytes PhysicalMemory(uint64_t address, size_t size) {
  return host::gHardware.memory ? host::gHardware.memory(address, size)
                                : BytesAt(reinterpret_cast<void*>(address), size);
}

uint8_t ReadMemory8(uint64_t address) { return PhysicalMemory(address, 1)[0]; }
void WriteMemory8(uint64_t address, uint8_t value) { const_cast<uint8_t&>(PhysicalMemory(address, 1)[0]) = value; }

}  // namespace hardware
