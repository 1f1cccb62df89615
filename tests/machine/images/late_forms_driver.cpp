// Publishes a second formset, "Late Arrival", while setup runs: at each F11, which setup leaves alone, as a driver that
// is connected late would, and withdraws it at the next; or from the callback of "Send Another" on its own formset,
// "Late Forms", which then sends it as a file browser does and keeps it. Each step says so as "late forms: WHAT".
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/entry.h"
#include "platform/hii.h"
#include "platform/ifr_builder.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "tests/machine/images/string_package.h"

namespace {

constexpr EFI_GUID kOwnFormSet = "9E3B7C21-4A5D-4F08-B6E2-71C4D8A95F3E"_guid;
constexpr EFI_GUID kLateFormSet = "3C7D9A14-E26B-4B85-9F30-8A1D5C47B2E9"_guid;

/// The string ids follow this order, from 2 on: 1 names the language.
constexpr std::u16string_view kStrings[] = {u"Late Forms", u"Send Another", u"Late Arrival", u"Late Arrival Text",
                                            u"Came while setup ran"};
enum Text : EFI_STRING_ID { OwnTitle = 2, SendPrompt, LateTitle, LatePrompt, LateValue };
constexpr EFI_QUESTION_ID kSend = 1;

PackageList gOwn, gLate;
EFI_HANDLE gDriver = nullptr;

std::vector<uint8_t> OwnForms() {
  ifr::Builder f;
  f.FormSet(kOwnFormSet, OwnTitle, OwnTitle, [&] {
    f.Form(1, OwnTitle, [&] { f.Action({kSend, {}, SendPrompt, SendPrompt, EFI_IFR_FLAG_CALLBACK}); });
  });
  return MakePackageList(kOwnFormSet, {EnglishStringPackage(kStrings), f.Package()});
}

std::vector<uint8_t> LateForms() {
  ifr::Builder f;
  f.FormSet(kLateFormSet, LateTitle, LateTitle, [&] { f.Form(1, LateTitle, [&] { f.Text(LatePrompt, LateValue); }); });
  return MakePackageList(kLateFormSet, {EnglishStringPackage(kStrings), f.Package()});
}

void PublishLate() {
  if (gLate.Handle()) return;
  DebugPrint("late forms: published - %r\n", gLate.Add(LateForms().data(), gDriver));
}

EFI_STATUS EFIAPI OnF11(EFI_KEY_DATA*) {
  if (!gLate.Handle()) {
    PublishLate();
  } else {
    gLate.Remove();
    DebugPrint("late forms: removed\n");
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                char16_t**) {
  if (progress) *progress = request;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
  if (progress) *progress = configuration;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           uint8_t, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  if (action != EFI_BROWSER_ACTION_CHANGED || question != kSend) return EFI_UNSUPPORTED;
  PublishLate();
  auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
  EFI_HII_HANDLE handle = gLate.Handle();
  const EFI_STATUS status =
      browser ? browser->SendForm(browser, &handle, 1, nullptr, 0, nullptr, nullptr) : EFI_NOT_FOUND;
  DebugPrint("late forms: sent - %r\n", status);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ImageMain() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
  static const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kOwnFormSet));
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Get(), &gDriver));
  RETURN_IF_ERROR(InstallProtocol(access, &gDriver));
  RETURN_IF_ERROR(gOwn.Add(OwnForms().data(), gDriver));
  auto* keyboard = ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  if (!keyboard) return EFI_NOT_FOUND;
  EFI_KEY_DATA f11{};
  f11.Key.ScanCode = SCAN_F11;
  void* registration = nullptr;
  const EFI_STATUS status = keyboard->RegisterKeyNotify(keyboard, &f11, OnF11, &registration);
  DebugPrint("late forms: waiting for F11 - %r\n", status);
  return status;
}
