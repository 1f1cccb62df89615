#include "board/forms/display_settings.h"

#include "platform/config_text.h"
#include "platform/device_path.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"

namespace board {
namespace {

using ConfigAccess = EFI_HII_CONFIG_ACCESS_PROTOCOL;

constexpr EFI_GUID kDriverVendor = "D9DCC5DF-4007-435E-9098-8970935504B2"_guid;
constexpr EFI_GUID kStorageGuid = "7235C51C-0C80-4CAB-87AC-3B084A6304B1"_guid;
constexpr std::u16string_view kNameInForms = u"MainFormState";
constexpr std::u16string_view kNameAnswered = u"PlatformConfig";

ConfigAccess gOriginal;

std::u16string Renamed(const char16_t* configuration, std::u16string_view from, std::u16string_view to) {
  std::u16string text(ViewOf(configuration));
  const std::u16string digits = StringToHexLower(from);
  if (const size_t at = text.find(digits); at != text.npos) text.replace(at, digits.size(), StringToHexLower(to));
  return text;
}

/// The driver's own progress points into the translated text.
[[nodiscard]] EFI_STATUS WithProgress(EFI_STATUS status, const char16_t* text, const char16_t** progress) {
  *progress = EFI_ERROR(status) ? text : text + ViewOf(text).size();
  return status;
}

[[nodiscard]] EFI_STATUS EFIAPI ExtractConfig(ConfigAccess* self, const char16_t* request, const char16_t** progress,
                                              char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  const std::u16string translated = Renamed(request, kNameInForms, kNameAnswered);
  EFI_STATUS status = gOriginal.ExtractConfig(self, request ? translated.c_str() : nullptr, progress, results);
  if (!EFI_ERROR(status)) {
    const PoolPtr<char16_t> answer(*results);
    *results = PoolCopyOf(Renamed(answer.get(), kNameAnswered, kNameInForms));
    if (!*results) status = EFI_OUT_OF_RESOURCES;
  }
  return WithProgress(status, request, progress);
}

[[nodiscard]] EFI_STATUS EFIAPI RouteConfig(ConfigAccess* self, const char16_t* configuration,
                                            const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  return WithProgress(
      gOriginal.RouteConfig(self, Renamed(configuration, kNameInForms, kNameAnswered).c_str(), progress), configuration,
      progress);
}

bool AnswersTo(ConfigAccess& driver, std::u16string_view name, const DevicePath& path) {
  const char16_t* progress = nullptr;
  PoolPtr<char16_t> results;
  return !EFI_ERROR(
      driver.ExtractConfig(&driver, ConfigHeader(kStorageGuid, name, path.View()).c_str(), &progress, Out(results)));
}

}  // namespace

EFI_STATUS RepairDisplaySettings() {
  const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kDriverVendor));
  auto* driver = ProtocolOn<ConfigAccess>(path.LocateHandle(ConfigAccess::kGuid));
  if (!driver || AnswersTo(*driver, kNameInForms, path) || !AnswersTo(*driver, kNameAnswered, path)) return EFI_SUCCESS;
  gOriginal = *driver;
  driver->ExtractConfig = ExtractConfig;
  driver->RouteConfig = RouteConfig;
  return EFI_SUCCESS;
}

}  // namespace board
