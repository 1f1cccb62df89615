#include "board/health/raid_health.h"

#include "board/device_models.h"
#include "generated/health_strings.h"
#include "platform/firmware_file.h"
#include "platform/hii.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/names.h"

namespace board {
namespace {

constexpr EFI_GUID kStringsFile = "A83F5C07-2E6B-4D94-B1C8-70D9E4A6F213"_guid;

/// The driver and its one controller share a handle.
class RaidDriver : public EFI_DRIVER_HEALTH_PROTOCOL, public EFI_COMPONENT_NAME_PROTOCOL {
 public:
  explicit RaidDriver(DriverHealth health)
      : EFI_DRIVER_HEALTH_PROTOCOL{Thunk<&RaidDriver::OnGetHealthStatus>, Thunk<&RaidDriver::OnRepair>},
        EFI_COMPONENT_NAME_PROTOCOL{Thunk<&RaidDriver::OnGetDriverName>, Thunk<&RaidDriver::OnGetControllerName>,
                                    "en-US;en"},
        health_(health) {}

  [[nodiscard]] EFI_STATUS Install() {
    const Buffer strings = FindFirmwareSection(kStringsFile);
    if (strings.empty()) return EFI_NOT_FOUND;
    RETURN_IF_ERROR(strings_.Add(strings.data()));
    RETURN_IF_ERROR(InstallProtocol<EFI_COMPONENT_NAME_PROTOCOL>(*this, &handle_));
    return InstallProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(*this, &handle_);
  }

 private:
  HealthString Message() const {
    if (health_ == DriverHealth::Healthy) return rebuilt_ ? HealthStr::ArrayRebuilt : HealthStr::ArrayInOrder;
    return HealthStr::ArrayDegraded;
  }

  [[nodiscard]] EFI_STATUS OnGetHealthStatus(EFI_HANDLE controller, EFI_HANDLE child, DriverHealth* status,
                                             EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
    if (!status) return EFI_INVALID_PARAMETER;
    if (controller && (controller != handle_ || child)) return EFI_UNSUPPORTED;
    *status = health_;
    const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{strings_.Handle(), HiiId(Message())}, {}};
    if (messages) *messages = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(AllocateCopyPool(BytesOf(list)));
    if (form) *form = nullptr;
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS OnRepair(EFI_HANDLE controller, EFI_HANDLE child, RepairNotify) {
    if (controller != handle_ || child || health_ != DriverHealth::RepairRequired) return EFI_UNSUPPORTED;
    health_ = DriverHealth::Healthy;
    rebuilt_ = true;
    return kRaidHealth.WriteAs<uint8_t>(static_cast<uint8_t>(health_) + 1);
  }

  [[nodiscard]] EFI_STATUS OnGetDriverName(const char* language, const char16_t** name) {
    return GiveName(language, u"NORV RAID Driver", name);
  }

  [[nodiscard]] EFI_STATUS OnGetControllerName(EFI_HANDLE controller, EFI_HANDLE child, const char* language,
                                               const char16_t** name) {
    return controller == handle_ && !child ? GiveName(language, u"RAID 1 Array", name) : EFI_UNSUPPORTED;
  }

  [[nodiscard]] static EFI_STATUS GiveName(std::string_view language, const char16_t* text, const char16_t** name) {
    if (language != "en-US" && language != "en") return EFI_UNSUPPORTED;
    *name = text;
    return EFI_SUCCESS;
  }

  DriverHealth health_;
  bool rebuilt_ = false;
  PackageList strings_;
  EFI_HANDLE handle_ = nullptr;
};

}  // namespace

EFI_STATUS InstallRaidHealth() {
  const uint8_t setting = kRaidHealth.ReadAs<uint8_t>().value_or(0);
  if (setting == 0) return EFI_SUCCESS;
  static RaidDriver driver(DriverHealth{setting - 1u});
  return driver.Install();
}

}  // namespace board
