#include "board/forms/forms.h"

#include "board/forms/live_texts.h"
#include "board/forms/setup_fields.h"
#include "board/profile/profile.h"
#include "platform/algorithm.h"
#include "platform/device_path.h"
#include "platform/firmware_file.h"
#include "platform/hii.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_health.h"

namespace board {
namespace {

constexpr EFI_GUID kStringsFile = "E8417A5C-92D3-4B6E-8F10-3D7C5B29A6E4"_guid;

PackageList gForms;

void CreateIfMissing(const Variable& variable, Bytes value) {
  // A variable that cannot be made reads as its defaults, and is made by the next save.
  if (!value.empty() && !variable.Exists()) (void)variable.Write(value);
}

/// A machine that stored "Setup" before a field came has 0 in its bytes: the field takes its default instead, once.
void BringSetupUpToDate(const MainFormSet& formSet) {
  const FactoryValue* setup =
      FindIf(formSet.factoryValues, [](const FactoryValue& entry) { return entry.variable->index == Var::Setup; });
  std::vector<uint8_t> stored = ToVector(kSetupVariable.Read());
  // Where the copy cannot be written, the fields read as stored until a start that can.
  if (setup && AddNewSetupFields(stored, setup->value)) (void)kSetupVariable.Write(stored);
}

/// The defaults are the running firmware's: those that an earlier one stored lack the fields that came since.
void KeepUpToDate(const Variable& variable, Bytes value) {
  // Where they cannot be written, setup's defaults are those of the stored ones and of the forms.
  if (!value.empty()) (void)variable.Update(value);
}

void CreateMissingVariables(const MainFormSet& formSet) {
  std::array<bool, kBoardItemControlSize> items{};
  for (const BoardItem item : {BoardItem::BootMenuKey, BoardItem::PostPrompt, BoardItem::InternetUpdate})
    items[static_cast<size_t>(item)] = true;
  CreateIfMissing(kBoardItemControl, BytesOf(items));
  BringSetupUpToDate(formSet);
  for (const auto& [entry, value] : formSet.factoryValues) CreateIfMissing(entry->variable, value);
  KeepUpToDate(kStdDefaults, FindFirmwareSection(kStdDefaultsFile));
  KeepUpToDate(kMfgDefaults, FindFirmwareSection(kMfgDefaultsFile));
}

void OnFormsOpened() {
  // The count only shows the list to the forms; it is made again each time they open.
  (void)kHealthDriverCount.WriteAs<uint16_t>(HandlesWith(EFI_DRIVER_HEALTH_PROTOCOL::kGuid).size());
  UpdateSystemTexts(gForms.Handle());
}

[[nodiscard]] EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                                         EFI_QUESTION_ID question, uint8_t, EFI_IFR_TYPE_VALUE*,
                                         EFI_BROWSER_ACTION_REQUEST* request) {
  const SensorRow* sensor =
      FindIf(kSensorRows, [question](const SensorRow& row) { return row.Ignored().QuestionId() == question; });
  const bool read = action == EFI_BROWSER_ACTION_FORM_OPEN || action == EFI_BROWSER_ACTION_RETRIEVE;
  if (sensor && (read || action == EFI_BROWSER_ACTION_CHANGING)) {
    UpdateReading(gForms.Handle(), *sensor);
    return EFI_SUCCESS;
  }
  // Closing a form that is a tab leads to setup's start page.
  if (question == QuestionIdOf(S::StartPage) && action == EFI_BROWSER_ACTION_CHANGED && request) {
    *request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    return EFI_SUCCESS;
  }
  // Setup retrieves every callback question when it starts, so this one stands for them all.
  if (question != QuestionIdOf(S::SettingsProfiles)) return EFI_UNSUPPORTED;
  if (action == EFI_BROWSER_ACTION_CHANGED) return OpenProfilePage();
  if (action != EFI_BROWSER_ACTION_RETRIEVE) return EFI_UNSUPPORTED;
  OnFormsOpened();
  return EFI_SUCCESS;
}

// All of the board's settings are NVRAM variables, so no configuration string is meant for this driver.
[[nodiscard]] EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                                            const char16_t** progress) {
  if (progress) *progress = configuration;
  return EFI_NOT_FOUND;
}

[[nodiscard]] EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                                              const char16_t** progress, char16_t**) {
  return RouteConfig(self, request, progress);
}

std::vector<uint8_t> StringPackages() {
  const Buffer list = FindFirmwareSection(kStringsFile);
  ByteWriter packages;
  for (const HiiPackage& package : PackagesIn(list)) packages.Append(package.bytes);
  return packages.Take();
}

}  // namespace

EFI_STATUS InstallForms() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
  static const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kMainFormSetGuid));

  const MainFormSet formSet = BuildMainFormSet();
  CreateMissingVariables(formSet);
  EFI_HANDLE driver = nullptr;
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Get(), &driver));
  RETURN_IF_ERROR(InstallProtocol(access, &driver));
  return gForms.Add(MakePackageList(kMainFormSetGuid, {StringPackages(), formSet.package}).data(), driver);
}

}  // namespace board
