// Publishes a form as the common tool chain writes a driver's packed structure: a switch and a number in some bits of
// the variable "PackedForms", beside a setting in a byte of its own; and a label in name/value storage, which the
// driver keeps itself and logs as "packed: label TEXT" when setup routes it.
#include "platform/config_text.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/entry.h"
#include "platform/hii.h"
#include "platform/ifr_builder.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "tests/machine/images/string_package.h"

namespace {

constexpr EFI_GUID kFormSet = "3C6F0B2A-91D4-4E87-A5B3-6D2E8F1C7A49"_guid;
const Variable kValues{u"PackedForms", kFormSet};
constexpr EFI_VARSTORE_ID kStore = 1, kNamedValues = 2;
constexpr uint16_t kSize = 4;
/// The switch is bit 1 and the number bits 2 to 4; byte 1 is the neighbour, which a bit offset read as a byte's hits.
constexpr uint16_t kWakeBit = 1, kSpeedBit = 2, kNeighbourAt = 1;
constexpr uint8_t kSpeedBits = 3;
constexpr uint8_t kLongestLabel = 4;

enum Question : EFI_QUESTION_ID { Wake = 1, Speed, Neighbour, Label };

// The strings after the language's name, in the order of their ids.
constexpr std::u16string_view kStrings[] = {u"Packed Forms",     u"Packed Wake",  u"Packed Speed",
                                            u"Packed Neighbour", u"Packed Label", u"Label"};
enum Text : EFI_STRING_ID { Title = 2, WakePrompt, SpeedPrompt, NeighbourPrompt, LabelPrompt, LabelName };

std::u16string gLabel = u"xy";

std::vector<uint8_t> Forms() {
  ifr::Builder f;
  f.FormSet(kFormSet, Title, 0, [&] {
    f.EfiVarStore(kStore, kValues, kSize);
    f.Write(ifr::Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, kNamedValues, kFormSet));
    f.Form(1, Title, [&] {
      f.BitFields([&] {
        f.Checkbox({Wake, {kStore, kWakeBit}, WakePrompt});
        f.BitNumeric({Speed, {kStore, kSpeedBit}, SpeedPrompt}, kSpeedBits, {0, 7, 1});
      });
      f.Numeric({Neighbour, {kStore, kNeighbourAt}, NeighbourPrompt}, {0, 255, 1});
      f.String({Label, {kNamedValues, LabelName}, LabelPrompt}, 0, kLongestLabel);
    });
  });
  return f.Package();
}

constexpr std::u16string_view kLabelMark = u"&Label";

EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                char16_t** results) {
  if (progress) *progress = request;
  if (!request || !results || !ViewOf(request).ends_with(kLabelMark)) return EFI_NOT_FOUND;
  *results = PoolCopyOf(std::u16string(request) + u"=" + StringToHexLower(gLabel));
  return *results ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
  if (progress) *progress = configuration;
  const std::u16string_view text = configuration ? ViewOf(configuration) : u"";
  const size_t at = text.find(std::u16string(kLabelMark) + u"=");
  if (at == text.npos) return EFI_NOT_FOUND;
  std::u16string_view digits = text.substr(at + kLabelMark.size() + 1);
  digits = digits.substr(0, digits.find(u'&'));
  std::vector<uint8_t> field(kLongestLabel * sizeof(char16_t));
  HexToByteBuffer(digits, field);
  gLabel = TextIn(field);
  DebugPrint("packed: label %s\n", gLabel);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t,
                           EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

EFI_STATUS ImageMain() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
  static const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kFormSet));
  // Bits 0 and 7 are set, the switch is off and the number 0; the neighbour holds 0x55.
  // A value that is not written fails the test that reads it.
  if (!kValues.Exists()) (void)kValues.Write(std::array<uint8_t, kSize>{0b1000'0001, 0x55});
  EFI_HANDLE driver = nullptr;
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Get(), &driver));
  RETURN_IF_ERROR(InstallProtocol(access, &driver));
  static PackageList forms;
  RETURN_IF_ERROR(forms.Add(MakePackageList(kFormSet, {EnglishStringPackage(kStrings), Forms()}).data(), driver));
  DebugPrint("packed: published\n");
  return EFI_SUCCESS;
}
