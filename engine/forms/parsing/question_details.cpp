#include "engine/forms/parsing/question_details.h"

#include "engine/core/strings.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

constexpr EFI_GUID kCheckboxStyleGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;
/// The platform's forms name the manufacturing defaults by this id as well as by the standard one.
constexpr uint16_t kPlatformManufacturingStore = 0x20;
/// An action under a suppress-if with this value is polled as fast as can be.
constexpr uint16_t kPolledActionValue = 11;

using Value = std::vector<uint8_t>;

size_t StoredWidth(const CONTROL_RECORD& control) {
  const Opcode question = control.question;
  if (control.flags.bitField) return kBitFieldValueWidth;
  if (!question.Is(EFI_IFR_ORDERED_LIST_OP)) return IfrGetQuestionWidth(question);
  return question.As<EFI_IFR_ORDERED_LIST>().MaxContainers * ElementOf(question.Find(EFI_IFR_ONE_OF_OPTION_OP)).size;
}

/// The number in a VALUE that holds nothing else.
Value SingleConstant(Opcode value) {
  const Opcode constant = value.Next();
  const bool isSingle = value.Is(EFI_IFR_VALUE_OP) && constant.Next().Is(EFI_IFR_END_OP) &&
                        constant.Is(EFI_IFR_UINT8_OP, EFI_IFR_UINT16_OP, EFI_IFR_UINT32_OP, EFI_IFR_UINT64_OP);
  return isSingle ? ToVector(constant.After()) : Value();
}

Value CopyIfrTypedValue(EFI_IFR_TYPE type, Bytes field) {
  Value value = ToVector(field);
  if (type != EFI_IFR_TYPE_BUFFER) value.resize(type == EFI_IFR_TYPE_REF ? sizeof(EFI_HII_REF) : IfrTypeWidth(type));
  return value;
}

/// Gathers a question's defaults, which end up with one width.
class Defaults {
 public:
  explicit Defaults(CONTROL_RECORD& control) : control_(control) {}

  void FromCheckbox(uint8_t flags) {
    if (flags & EFI_IFR_CHECKBOX_DEFAULT) Set(control_.standardDefault, {true});
    if (flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) Set(control_.manufacturingDefault, {true});
  }

  void FromOption(Opcode opcode) {
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    const auto value = [&] { return CopyIfrTypedValue(option.Type, opcode.After<EFI_IFR_ONE_OF_OPTION>()); };
    if (option.Flags & EFI_IFR_OPTION_DEFAULT) Set(control_.standardDefault, value());
    if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) Set(control_.manufacturingDefault, value());
  }

  void FromDefault(Opcode opcode) {
    const auto header = opcode.As<EFI_IFR_DEFAULT>();
    const Value value = ValueOf(opcode);
    width_ = value.size();
    if (header.Type == EFI_IFR_TYPE_OTHER ? value.empty() : header.Type > EFI_IFR_TYPE_BUFFER && opcode.OpensScope()) {
      control_.flags.computedDefault = true;
    } else if (header.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD) {
      control_.standardDefault = value;
    } else if (header.DefaultId == EFI_HII_DEFAULT_CLASS_MANUFACTURING ||
               header.DefaultId == kPlatformManufacturingStore) {
      control_.manufacturingDefault = value;
    }
    if (control_.extraDefaults.size() < UINT8_MAX) control_.extraDefaults.push_back({header.DefaultId, value});
    if (control_.Is(ControlType::OneOf, ControlType::Numeric, ControlType::Checkbox, ControlType::OrderedList,
                    ControlType::String)) {
      width_ = StoredWidth(control_);
    }
  }

  void Finish() {
    control_.standardDefault.resize(width_);
    control_.manufacturingDefault.resize(width_);
    for (ExtraDefault& extra : control_.extraDefaults) extra.value.resize(width_);
  }

 private:
  void Set(Value& which, Value value) {
    width_ = value.size();
    which = std::move(value);
  }

  Value ValueOf(Opcode opcode) const {
    const EFI_IFR_TYPE type = opcode.As<EFI_IFR_DEFAULT>().Type;
    if (type == EFI_IFR_TYPE_OTHER) return opcode.OpensScope() ? SingleConstant(opcode.Next()) : Value();
    Value value = CopyIfrTypedValue(type, opcode.After<EFI_IFR_DEFAULT>());
    if (type != EFI_IFR_TYPE_STRING || !control_.Is(ControlType::String)) return value;
    return ToVector(BytesIn(GetHiiString(control_.handle, NumberIn(value)).value_or(u"")));
  }

  CONTROL_RECORD& control_;
  size_t width_ = 0;
};

unsigned BuiltInRefresh(const CONTROL_RECORD& control) {
  if (control.Is(ControlType::Date, ControlType::Time)) {
    return (control.question.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE) == EFI_QF_STORAGE_TIME ? kRefreshUnitsPerSecond
                                                                                               : 0;
  }
  return control.Is(ControlType::Action) &&
         IfrGetSuppressIfValue(control.condition, control.question) == kPolledActionValue;
}

}  // namespace

void ReadQuestionDetails(CONTROL_RECORD& control, VarStores& varStores, bool onMappedForm) {
  const Opcode question = control.question;
  ControlFlags& flags = control.flags;
  if (question.IsQuestion()) {
    const uint8_t questionFlags = question.As<EFI_IFR_QUESTION>().Question.Flags;
    flags.resetRequired = (questionFlags & EFI_IFR_FLAG_RESET_REQUIRED) != 0;
    flags.reconnectRequired = (questionFlags & EFI_IFR_FLAG_RECONNECT_REQUIRED) != 0;
    flags.readOnly = (questionFlags & EFI_IFR_FLAG_READ_ONLY) != 0;
    flags.callback = (questionFlags & EFI_IFR_FLAG_CALLBACK) != 0;
    control.variable = varStores.ResolveQuestionVariable(question, StoredWidth(control));
  }
  flags.refreshInterval = BuiltInRefresh(control);

  Defaults defaults(control);
  if (control.Is(ControlType::Checkbox)) defaults.FromCheckbox(question.As<EFI_IFR_CHECKBOX>().Flags);
  for (const Opcode inner : question.Scope()) {
    switch (inner.Code()) {
      case EFI_IFR_ONE_OF_OPTION_OP: defaults.FromOption(inner); break;
      case EFI_IFR_DEFAULT_OP: defaults.FromDefault(inner); break;
      case EFI_IFR_LOCKED_OP: flags.readOnly = true; break;
      case EFI_IFR_REFRESH_OP:
        flags.refreshInterval =
            std::min<unsigned>(inner.As<EFI_IFR_REFRESH>().RefreshInterval * kRefreshUnitsPerSecond, UINT8_MAX);
        break;
      case EFI_IFR_REFRESH_ID_OP: flags.refreshEvent = true; break;
      case EFI_IFR_VARSTORE_DEVICE_OP: control.devicePath = inner.As<EFI_IFR_VARSTORE_DEVICE>().DevicePath; break;
      case EFI_IFR_MAP_OP:
      case EFI_IFR_READ_OP:
      case EFI_IFR_WRITE_OP: flags.mapped = onMappedForm; break;
      default: break;
    }
  }
  defaults.Finish();
  if (control.Is(ControlType::Checkbox)) control.type = GetCheckboxControlType(question);
}

ControlType GetCheckboxControlType(Opcode checkbox) {
  for (const Opcode inner : checkbox.Scope()) {
    if (inner.Is(EFI_IFR_GUID_OP) && EFI_GUID(inner.As<EFI_IFR_GUID>().Guid) == kCheckboxStyleGuid)
      return ControlType::StyledCheckbox;
  }
  return ControlType::Checkbox;
}

}  // namespace engine
