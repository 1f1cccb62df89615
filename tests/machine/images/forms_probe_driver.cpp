// Publishes a formset with a question of each kind, keeps its values in the variable "ProbeConfig" through its own
// configuration access, and logs each callback as "probe: ACTION QUESTION VALUE".
#include "platform/config_text.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/entry.h"
#include "platform/hii.h"
#include "platform/ifr_builder.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/machine/images/string_package.h"

namespace {

constexpr EFI_GUID kFormSet = "5A8C1E3D-7B2F-4D96-A0E4-C3B9F1726D58"_guid;
constexpr EFI_VARSTORE_ID kStore = 1;
constexpr char16_t kStoreName[] = u"ProbeConfig";
const Variable kStoredConfig{kStoreName, kFormSet};

/// The layout of "ProbeConfig".
struct PROBE_CONFIG {
  uint8_t enabled;
  uint8_t colour;
  uint16_t number;
  char16_t name[8];
  uint8_t detail;
  uint8_t padding;
  char16_t label[4];
  uint8_t reserved[2];
};
static_assert(sizeof(PROBE_CONFIG) == 32 && offsetof(PROBE_CONFIG, label) == 22);

enum Question : EFI_QUESTION_ID { Switch = 1, Colour, Number, Name, Submit, Details, Detail, Label };
enum FormId : EFI_FORM_ID { Main = 1, DetailsForm = 2 };

/// The string ids follow this order, from 2 on: 1 names the language.
constexpr std::u16string_view kStrings[] = {u"Probe Forms",
                                            u"Probe Switch",
                                            u"Probe Colour",
                                            u"Red",
                                            u"Green",
                                            u"Blue",
                                            u"Probe Number",
                                            u"Probe Name",
                                            u"Probe Submit",
                                            u"Probe Details",
                                            u"Probe Detail Switch",
                                            u"Probe number above 900 is inconsistent",
                                            u"Probe number above 500 is high",
                                            u"Probe Label",
                                            u"Probe label must not be empty"};
enum Text : EFI_STRING_ID {
  Title = 2,
  SwitchPrompt,
  ColourPrompt,
  Red,
  Green,
  Blue,
  NumberPrompt,
  NamePrompt,
  SubmitPrompt,
  DetailsPrompt,
  DetailPrompt,
  TooHigh,
  High,
  LabelPrompt,
  EmptyLabel
};

PROBE_CONFIG gConfig{};
PackageList gForms;
EFI_HANDLE gDriver = nullptr;

ifr::Question At(EFI_QUESTION_ID id, EFI_STRING_ID prompt, size_t offset, uint8_t width = 1,
                 uint8_t flags = EFI_IFR_FLAG_CALLBACK) {
  return {id, {kStore, static_cast<uint16_t>(offset), width}, prompt, prompt, flags};
}

std::vector<uint8_t> FormsPackage() {
  ifr::Builder f;
  const ifr::Option colours[] = {{Red, 0}, {Green, 1}, {Blue, 2}};
  const auto above = [](uint16_t limit) {
    return ifr::Join({ifr::Op(EFI_IFR_THIS_OP), ifr::Op(EFI_IFR_UINT16_OP, limit), ifr::Op(EFI_IFR_GREATER_THAN_OP)});
  };
  f.FormSet(kFormSet, Title, Title, [&] {
    f.VarStore(kStore, kStoredConfig, sizeof(PROBE_CONFIG));
    f.Form(Main, Title, [&] {
      f.Checkbox(At(Switch, SwitchPrompt, offsetof(PROBE_CONFIG, enabled)));
      f.OneOf(At(Colour, ColourPrompt, offsetof(PROBE_CONFIG, colour)), colours);
      // The platform takes a new number in only after a reset.
      const uint8_t numberFlags = EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED;
      f.Numeric(At(Number, NumberPrompt, offsetof(PROBE_CONFIG, number), 2, numberFlags), {0, 999, 1}, [&] {
        f.Conditional(ifr::Op(EFI_IFR_INCONSISTENT_IF_OP, EFI_STRING_ID{TooHigh}), above(900));
        f.Conditional(ifr::Op(EFI_IFR_WARNING_IF_OP, EFI_STRING_ID{High}, uint8_t{0}), above(500));
      });
      f.String(At(Name, NamePrompt, offsetof(PROBE_CONFIG, name), 0), 0, std::size(gConfig.name));
      f.Ref({Details, {}, DetailsPrompt, DetailsPrompt, EFI_IFR_FLAG_CALLBACK}, DetailsForm);
      f.Action({Submit, {}, SubmitPrompt, SubmitPrompt, EFI_IFR_FLAG_CALLBACK});
    });
    f.Form(DetailsForm, DetailsPrompt, [&] {
      f.Checkbox(At(Detail, DetailPrompt, offsetof(PROBE_CONFIG, detail)));
      f.String(At(Label, LabelPrompt, offsetof(PROBE_CONFIG, label), 0), 0, std::size(gConfig.label), [&] {
        const auto isEmpty = ifr::Join({ifr::Op(EFI_IFR_THIS_OP), ifr::Op(EFI_IFR_LENGTH_OP), ifr::Op(EFI_IFR_ZERO_OP),
                                        ifr::Op(EFI_IFR_EQUAL_OP)});
        f.Conditional(ifr::Op(EFI_IFR_INCONSISTENT_IF_OP, EFI_STRING_ID{EmptyLabel}), isEmpty);
      });
    });
  });
  return f.Package();
}

EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing() { return Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>(); }

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
  return lower;
}

/// Whether a request or a configuration names this driver's storage; null names every storage.
bool IsOurs(const char16_t* text) {
  const std::u16string header = Lower(ConfigHeader(kFormSet, kStoreName, {}));
  return !text || Lower(ViewOf(text)).starts_with(header.substr(0, header.find(u"&path=")));
}

EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                                char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (!IsOurs(request)) {
    DebugPrint("probe: not ours %s\n", request);
    return EFI_NOT_FOUND;
  }
  // A request for all of it names no block.
  std::u16string asked = request ? request : ConfigHeader(kFormSet, kStoreName, DevicePath::Of(gDriver).View());
  if (asked.find(u"&OFFSET=") == std::u16string::npos) asked += u"&OFFSET=0&WIDTH=" + LowerHex(sizeof gConfig);
  const char16_t* reached = nullptr;
  const EFI_STATUS status = Routing()->BlockToConfig(
      Routing(), asked.c_str(), reinterpret_cast<const uint8_t*>(&gConfig), sizeof gConfig, results, &reached);
  if (request && !EFI_ERROR(status)) *progress = request + std::char_traits<char16_t>::length(request);
  if (EFI_ERROR(status)) DebugPrint("probe: extracting %s - %r\n", asked, status);
  return status;
}

EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (!IsOurs(configuration)) return EFI_NOT_FOUND;
  PROBE_CONFIG config = gConfig;
  size_t size = sizeof config;
  RETURN_IF_ERROR(
      Routing()->ConfigToBlock(Routing(), configuration, reinterpret_cast<uint8_t*>(&config), &size, progress));
  RETURN_IF_ERROR(kStoredConfig.WriteAs(config));
  gConfig = config;
  DebugPrint("probe: stored %d %d %d %s %d\n", gConfig.enabled, gConfig.colour, gConfig.number,
             std::u16string(gConfig.name, std::find(std::begin(gConfig.name), std::end(gConfig.name), 0)),
             gConfig.detail);
  return EFI_SUCCESS;
}

std::u16string ValueText(uint8_t type, const EFI_IFR_TYPE_VALUE* value) {
  if (!value) return u"-";
  if (type == EFI_IFR_TYPE_STRING) return HiiGetString(gForms.Handle(), value->string).value_or(u"?");
  if (type <= EFI_IFR_TYPE_BOOLEAN) return LowerHex(type == EFI_IFR_TYPE_BOOLEAN ? value->b : value->u64);
  return u"-";
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           uint8_t type, EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
  DebugPrint("probe: %a %d %s\n", BrowserActionName(action), question, ValueText(type, value));
  if (question == Submit && action == EFI_BROWSER_ACTION_CHANGED && request)
    *request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ImageMain() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
  static const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kFormSet));
  if (const auto stored = kStoredConfig.ReadAs<PROBE_CONFIG>()) gConfig = *stored;
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Get(), &gDriver));
  RETURN_IF_ERROR(InstallProtocol(access, &gDriver));
  RETURN_IF_ERROR(
      gForms.Add(MakePackageList(kFormSet, {EnglishStringPackage(kStrings), FormsPackage()}).data(), gDriver));
  DebugPrint("probe: published\n");
  return EFI_SUCCESS;
}
