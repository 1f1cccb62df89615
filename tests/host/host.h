// A UEFI platform inside the test's own process.
//
// Time is virtual: it passes only while firmware stalls, waits or polls, or when the test advances it. Breaking a
// rule of the boot services (a wrong priority, a foreign pointer freed) ends the process.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/uefi/services.h"

namespace host {

/// Sets the services up: consoles, a 1024 x 768 display, HII, and our firmware volume without its code.
void PowerOn();
/// Ends the process after a leak check, without running the firmware's static destructors.
[[noreturn]] void Exit(int status);

enum class Nvram { Kept, Dropped };

/// Runs `boot` in a copy of this process, so that all it starts is gone afterwards, and takes over the non-volatile
/// variables that it leaves. False when an expectation in it failed or it crashed.
[[nodiscard]] bool PowerCycle(const std::function<void()>& boot, Nvram nvram = Nvram::Kept);
inline bool (*gBootFailed)() = [] { return false; };

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// Time.

uint64_t NowMs();
/// Fires the timers that fall due.
void AdvanceMs(uint64_t milliseconds);

/// Runs firmware code that blocks, such as a main loop, in step with the test: one of the two runs at a time.
class Firmware {
 public:
  /// Nothing runs until time is allowed to pass.
  explicit Firmware(std::function<void()> code);
  /// Code that has not ended stays suspended for good.
  ~Firmware();

  void RunFor(uint64_t milliseconds);
  /// Whether the condition, tested every 10 ms, came true in time.
  bool RunUntil(const std::function<bool()>& condition, uint64_t limitMs = 10'000);
  /// It returned or reset the machine.
  bool Ended() const;

  struct Thread;

 private:
  Thread* thread_;
};

// What firmware did.

struct Records {
  std::vector<EFI_RESET_TYPE> resets;
  std::vector<uint32_t> statusCodes;
  std::string log;
  std::vector<std::vector<uint8_t>> acpiTables;  ///< An uninstalled one is empty.
  size_t variableWrites = 0;
  size_t poolAllocations = 0;  ///< So far.
  size_t poolBlocks = 0, poolBytes = 0;
  size_t openEvents = 0;
};
inline Records gRecords;

/// The bytes in use on the heap and in the pool.
size_t HeapInUse();

/// The platform's variable store, whose room the stored variables take.
struct VariableStore {
  size_t size = 256 << 10;
};
inline VariableStore gVariableStore;

// Faults to inject.

struct Faults {
  std::function<bool(size_t size)> allocation;
  std::function<bool(std::u16string_view name)> variableWrite;
  std::function<bool(const EFI_GUID& protocol)> installation;
};
inline Faults gFaults;

// Hardware. By default ports read 0, and physical memory is the process's own.

struct Hardware {
  std::function<uint8_t(hardware::Port)> in = [](auto) { return 0; };
  std::function<void(hardware::Port, uint8_t)> out = [](auto, auto) {};
  std::function<hardware::CpuidResult(uint32_t leaf)> cpuid = [](auto) { return hardware::CpuidResult{}; };
  std::function<Bytes(uint64_t address, size_t size)> memory;
  std::function<uint64_t(uint32_t index)> readMsr = [](auto) { return 0; };
  std::function<void(uint32_t index, uint64_t value)> writeMsr = [](auto, auto) {};
};
inline Hardware gHardware;

// Images.

/// Makes `gImageHandle` an image loaded from that file of our volume, with build/resources/`packageList` as its HII
/// resource. Call it before an image's entry.
void BecomeImage(const EFI_GUID& file, const char* packageList = nullptr);
inline constexpr EFI_GUID kBoardFile = "1E5F7C38-6A92-4D0B-B784-C3D95A2E60F1"_guid;
inline constexpr EFI_GUID kSetupFile = "B16D04E9-8F27-4C53-A1BE-57E2C9D3F408"_guid;

/// Adds a file of one raw section to the volume, or replaces it. An empty one is removed.
void SetFirmwareFile(const EFI_GUID& file, Bytes raw);

/// Lets `LoadImage` find a program at a path. A `loadStatus` that is an error is what loading gives instead.
void AddProgram(const DevicePath& path, std::function<EFI_STATUS(EFI_HANDLE image)> entry,
                EFI_STATUS loadStatus = EFI_SUCCESS);

/// A new handle with that path.
EFI_HANDLE AddDevice(const DevicePath& path);
/// Root bridge, then one PCI function.
DevicePath PciPath(uint8_t device, uint8_t function = 0);

}  // namespace host
