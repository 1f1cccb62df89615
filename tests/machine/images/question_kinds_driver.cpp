// Publishes a form with one question of each kind that setup edits in its own way, as a driver of another maker
// would, and logs what its callback is told. It keeps its password itself.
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

constexpr EFI_GUID kFormSet = "5E3A4C1B-8F2D-4E6A-9B7C-0D1E2F3A4B5C"_guid;
const Variable kValues{u"QuestionKinds", kFormSet};
const Variable kPassword{u"QuestionKindsPassword", kFormSet};
constexpr EFI_VARSTORE_ID kStore = 1;

// Where the values lie in "QuestionKinds".
constexpr uint16_t kOrderAt = 0, kDateAt = 4, kTimeAt = 8, kNameAt = 12, kSpeedAt = 24, kCacheAt = 25, kSecretAt = 26;
constexpr uint16_t kSize = 40;
constexpr uint8_t kShortestName = 3, kLongestName = 6, kShortestSecret = 3, kLongestSecret = 6;
/// No option has it, so setup must keep it until the user picks one.
constexpr uint8_t kUnknownSpeed = 7;

enum Question : EFI_QUESTION_ID { Order = 1, Day, Moment, Name, Speed, Cache, Secret, Today };

// The strings after the language's name, in the order of their ids.
constexpr std::u16string_view kStrings[] = {
    u"Question Kinds", u"Boot devices", u"Network", u"Disk",  u"Stick",         u"Day",    u"Moment", u"Name",
    u"Speed",          u"Slow",         u"Fast",    u"Cache", u"Load defaults", u"Secret", u"Today",
};
enum Text : EFI_STRING_ID {
  Title = 2,
  OrderPrompt,
  Network,
  Disk,
  Stick,
  DayPrompt,
  MomentPrompt,
  NamePrompt,
  SpeedPrompt,
  Slow,
  Fast,
  CachePrompt,
  LoadDefaults,
  SecretPrompt,
  TodayPrompt
};

/// A number or an element of a list is a byte.
ifr::Question At(Question id, Text prompt, uint16_t offset, uint8_t flags = EFI_IFR_FLAG_CALLBACK) {
  return {id, {kStore, offset, 1}, prompt, 0, flags};
}

std::vector<uint8_t> Forms() {
  ifr::Builder f;
  f.FormSet(kFormSet, Title, 0, [&] {
    f.EfiVarStore(kStore, kValues, kSize);
    f.Form(1, Title, [&] {
      const ifr::Option devices[] = {{Network, 1}, {Disk, 2}, {Stick, 3}};
      f.OrderedList(At(Order, OrderPrompt, kOrderAt), devices);
      f.DateTime(EFI_IFR_DATE_OP, At(Day, DayPrompt, kDateAt), EFI_QF_STORAGE_NORMAL);
      f.DateTime(EFI_IFR_TIME_OP, At(Moment, MomentPrompt, kTimeAt), EFI_QF_STORAGE_NORMAL);
      f.String(At(Name, NamePrompt, kNameAt), kShortestName, kLongestName);
      const ifr::Option speeds[] = {{Slow, 1}, {Fast, 2}};
      f.OneOf(At(Speed, SpeedPrompt, kSpeedAt), speeds);
      f.Checkbox(At(Cache, CachePrompt, kCacheAt, 0), [&] { f.Default(1, 1); });
      f.ResetButton(LoadDefaults, EFI_HII_DEFAULT_CLASS_STANDARD);
      f.Password(At(Secret, SecretPrompt, kSecretAt), kShortestSecret, kLongestSecret);
      f.DateTime(EFI_IFR_DATE_OP, {Today, {}, TodayPrompt, 0, EFI_IFR_FLAG_CALLBACK}, EFI_QF_STORAGE_TIME);
    });
  });
  return f.Package();
}

PackageList gForms;

/// The steps of the password protocol: whether one is set, then the current one, then the new one.
enum class PasswordStep { Asked, Checked };
PasswordStep gStep = PasswordStep::Asked;

std::u16string StringOf(EFI_STRING_ID id) { return id == 0 ? u"" : HiiGetString(gForms.Handle(), id).value_or(u""); }

EFI_STATUS OnPassword(EFI_STRING_ID text) {
  const std::u16string stored = TextIn(kPassword.Read());
  if (text == 0) {
    gStep = stored.empty() ? PasswordStep::Checked : PasswordStep::Asked;
    DebugPrint("kinds: password %a\n", stored.empty() ? "none" : "set");
    return stored.empty() ? EFI_SUCCESS : EFI_ALREADY_STARTED;
  }
  const std::u16string typed = StringOf(text);
  if (gStep == PasswordStep::Asked) {
    const bool right = typed == stored;
    DebugPrint("kinds: password %a\n", right ? "right" : "wrong");
    if (right) gStep = PasswordStep::Checked;
    return right ? EFI_SUCCESS : EFI_NOT_READY;
  }
  gStep = PasswordStep::Asked;
  const EFI_STATUS status = kPassword.Write(BytesIn(typed));
  DebugPrint("kinds: password stored, %d characters - %r\n", typed.size(), status);
  return status;
}

EFI_STATUS EFIAPI Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           uint8_t type, EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST*) {
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  if (question == Secret) return action == EFI_BROWSER_ACTION_CHANGING ? OnPassword(value->string) : EFI_SUCCESS;
  DebugPrint("kinds: %a %d type %d value %lx\n", action == EFI_BROWSER_ACTION_CHANGING ? "changing" : "changed",
             question, type, value->u64);
  return EFI_SUCCESS;
}

// The values are an NVRAM variable, which setup reads and writes itself.
EFI_STATUS EFIAPI RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                              const char16_t** progress) {
  if (progress) *progress = configuration;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                                const char16_t** progress, char16_t**) {
  return RouteConfig(self, request, progress);
}

}  // namespace

EFI_STATUS ImageMain() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{ExtractConfig, RouteConfig, Callback};
  static const DevicePath path = DevicePath().Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kFormSet));
  if (!kValues.Exists()) {
    std::array<uint8_t, kSize> values{1, 2, 3};
    CopyBytes(MutableBytes(values).subspan(kDateAt), BytesOf(EFI_HII_DATE{2024, 6, 15}));
    CopyBytes(MutableBytes(values).subspan(kTimeAt), BytesOf(EFI_HII_TIME{9, 30, 0}));
    CopyBytes(MutableBytes(values).subspan(kNameAt), BytesIn(std::u16string_view(u"abc")));
    values[kSpeedAt] = kUnknownSpeed;
    // A value that is not written fails the test that reads it.
    (void)kValues.Write(values);
  }
  EFI_HANDLE driver = nullptr;
  RETURN_IF_ERROR(InstallProtocol(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Get(), &driver));
  RETURN_IF_ERROR(InstallProtocol(access, &driver));
  return gForms.Add(MakePackageList(kFormSet, {EnglishStringPackage(kStrings), Forms()}).data(), driver);
}
