// Values on their way between the cache, their storage and their defaults.
#include "engine/core/var_cache.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/config_strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

/// Lets a walk go on after a failure, and keeps the first.
class FirstFailure {
 public:
  void Note(EFI_STATUS status) {
    if (!EFI_ERROR(status_) && EFI_ERROR(status)) status_ = status;
  }
  [[nodiscard]] EFI_STATUS Status() const { return status_; }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
};

struct Field {
  VariableIndex variable;
  size_t offset;
  size_t width;

  bool operator==(const Field&) const = default;
};

/// Where the control's value is stored as it is cached; nothing when it is not. The language and the orders are cached
/// in another form, which only saving and discarding as a whole know.
std::optional<Field> StoredField(const CONTROL_RECORD& control) {
  constexpr VariableIndex kConverted[] = {Var::Language, Var::BootOrder, Var::LegacyOrder, Var::DriverOrder};
  const VARIABLE_RECORD* record = GetVariableRecord(control.variable);
  if (!record || record->flags.cacheOnly || Contains(kConverted, control.variable) || IsClockControl(control))
    return std::nullopt;
  const auto bits = IfrGetBitField(control);
  const size_t width = bits ? bits->ByteCount() : GetControlValueWidth(control);
  return width != 0 ? std::optional(Field{control.variable, IfrGetVarOffset(control), width}) : std::nullopt;
}

/// The fields of some pages and of every page that they lead to, each page once.
std::vector<Field> FieldsFrom(std::vector<PageIndex> pages) {
  std::vector<Field> fields;
  for (size_t next = 0; next < pages.size(); ++next) {
    for (const CONTROL_RECORD* control : GetPageRecord(pages[next])->controls) {
      const bool leadsOn = control->Is(ControlType::Ref, ControlType::SubPage) && control->question &&
                           GetPageRecord(control->targetPage);
      if (leadsOn) AppendOnce(pages, control->targetPage);
      const auto field = StoredField(*control);
      if (field && !GetVariableRecord(field->variable)->flags.neverWritten) fields.push_back(*field);
    }
  }
  return fields;
}

enum class Direction { ToStorage, ToCache };

[[nodiscard]] EFI_STATUS TransferVariable(VariableIndex variable, std::span<const Field> fields, Direction direction) {
  Buffer stored = ReadSetupVariable(variable);
  if (stored.empty()) return EFI_NOT_FOUND;
  FirstFailure result;
  // The fields on which the cache and storage agree once this is done.
  std::vector<const Field*> agreed;
  for (const Field& field : fields) {
    if (field.variable != variable) continue;
    const auto bytes = Slice(MutableBytes(stored), field.offset, field.width);
    EFI_STATUS status = EFI_BAD_BUFFER_SIZE;
    if (bytes) {
      status = direction == Direction::ToStorage ? GetVarCacheValue(variable, field.offset, *bytes)
                                                 : WriteVarCacheEntry(Caches().current, variable, field.offset, *bytes);
    }
    result.Note(status);
    if (!EFI_ERROR(status)) agreed.push_back(&field);
  }
  if (direction == Direction::ToStorage) {
    const EFI_STATUS status = StoreSetupVariable(variable, stored);
    result.Note(status);
    if (EFI_ERROR(status)) agreed.clear();
  }
  for (const Field* field : agreed)
    NoteStoredBytes(variable, field->offset, Bytes(stored).subspan(field->offset, field->width));
  return result.Status();
}

[[nodiscard]] EFI_STATUS TransferFields(std::span<const Field> fields, Direction direction) {
  std::vector<VariableIndex> variables;
  for (const Field& field : fields) AppendOnce(variables, field.variable);
  FirstFailure result;
  for (const VariableIndex variable : variables) result.Note(TransferVariable(variable, fields, direction));
  return result.Status();
}

[[nodiscard]] EFI_STATUS TransferPageValues(size_t index, Direction direction) {
  const PAGE_RECORD* page = GetPageRecord(index);
  if (!page) return EFI_INVALID_PARAMETER;
  if (!page->handle) return EFI_NOT_FOUND;
  return TransferFields(FieldsFrom({page->index}), direction);
}

[[nodiscard]] EFI_STATUS TransferFormSetValues(EFI_HII_HANDLE handle, Direction direction) {
  std::vector<PageIndex> pages;
  for (const PAGE_RECORD& page : Model().pages) {
    if (handle && page.handle == handle) pages.push_back(page.index);
  }
  if (pages.empty()) return EFI_NOT_FOUND;
  return TransferFields(FieldsFrom(std::move(pages)), direction);
}

/// A variable that is not in NVRAM counts as zeros.
std::optional<std::vector<uint8_t>> ReadStoredField(const Field& field) {
  const VARIABLE_RECORD& record = *GetVariableRecord(field.variable);
  if (IsNvramVariable(field.variable, record)) {
    const Buffer whole = ReadSetupVariable(field.variable);
    if (whole.empty()) return std::vector<uint8_t>(field.width);
    const auto bytes = Slice(Bytes(whole), field.offset, field.width);
    return bytes ? std::optional(ToVector(*bytes)) : std::nullopt;
  }
  // What the driver's answer leaves out keeps its cached value.
  Buffer bytes = CopyOf(Slice(Bytes(CachedVariable(field.variable)), field.offset, field.width).value_or(Bytes()));
  const bool read = field.offset + field.width <= record.size &&
                    !EFI_ERROR(ExtractVariableConfig(field.variable, field.offset, field.width, bytes));
  return read ? std::optional(ToVector(bytes)) : std::nullopt;
}

/// Whether an option or the checkbox itself is flagged as the question's default in one of the two fixed stores.
bool HasFlaggedDefault(const CONTROL_RECORD& control, uint16_t storeId) {
  const bool manufacturing = storeId == EFI_HII_DEFAULT_CLASS_MANUFACTURING;
  if (!manufacturing && storeId != EFI_HII_DEFAULT_CLASS_STANDARD) return false;
  if (control.question.Is(EFI_IFR_CHECKBOX_OP)) {
    return control.question.As<EFI_IFR_CHECKBOX>().Flags &
           (manufacturing ? EFI_IFR_CHECKBOX_DEFAULT_MFG : EFI_IFR_CHECKBOX_DEFAULT);
  }
  for (const Opcode opcode : control.question.Scope()) {
    if (opcode.Is(EFI_IFR_ONE_OF_OPTION_OP) && (opcode.As<EFI_IFR_ONE_OF_OPTION>().Flags &
                                                (manufacturing ? EFI_IFR_OPTION_DEFAULT_MFG : EFI_IFR_OPTION_DEFAULT)))
      return true;
  }
  return false;
}

[[nodiscard]] EFI_STATUS WriteDefault(const CONTROL_RECORD& control, std::vector<uint8_t> value) {
  // A default never sets the clock.
  if (IsClockControl(control)) return EFI_SUCCESS;
  value.resize(GetControlValueWidth(control));
  return value.empty() ? EFI_SUCCESS : WriteControlValue(control, value);
}

}  // namespace

EFI_STATUS RefreshControlValue(const CONTROL_RECORD& control) {
  if (IsClockControl(control) || GetControlValueWidth(control) == 0) return EFI_SUCCESS;
  // What storage holds now is taken, unless the user has changed the value and not saved it yet: that change stays, and
  // is what the driver is asked about.
  const auto field = StoredField(control);
  if (field && !IsUnsavedChange(field->variable, field->offset, field->width)) {
    const auto stored = ReadStoredField(*field);
    if (!stored) return EFI_SUCCESS;
    std::vector<uint8_t> cached(field->width);
    // A value that is not cached compares unequal, and the stored one is written in.
    (void)GetVarCacheValue(field->variable, field->offset, cached);
    NoteStoredBytes(field->variable, field->offset, *stored);
    if (cached != *stored) return WriteVarCacheEntry(Caches().current, field->variable, field->offset, *stored);
  }
  // The driver's own answer is told by the driver; the value read stands.
  if (control.flags.callback) (void)CallQuestionCallback(control, CallbackAction::Retrieve);
  return EFI_SUCCESS;
}

EFI_STATUS RereadFormSetValues(EFI_HII_HANDLE handle) {
  std::vector<Field> fields;
  for (const PAGE_RECORD& page : Model().pages) {
    if (!handle || page.handle != handle) continue;
    for (const CONTROL_RECORD* control : page.controls) {
      const auto field = StoredField(*control);
      if (field && !IsUnsavedChange(field->variable, field->offset, field->width)) AppendOnce(fields, *field);
    }
  }
  return TransferFields(fields, Direction::ToCache);
}

EFI_STATUS SubmitPageValues(size_t page) { return TransferPageValues(page, Direction::ToStorage); }
EFI_STATUS DiscardPageValues(size_t page) { return TransferPageValues(page, Direction::ToCache); }

EFI_STATUS SubmitFormSetValues(EFI_HII_HANDLE handle) { return TransferFormSetValues(handle, Direction::ToStorage); }
EFI_STATUS DiscardFormSetValues(EFI_HII_HANDLE handle) { return TransferFormSetValues(handle, Direction::ToCache); }

EFI_STATUS SubmitControlValue(const CONTROL_RECORD& control) {
  const auto field = StoredField(control);
  if (!field) return EFI_UNSUPPORTED;
  return TransferFields({&*field, 1}, Direction::ToStorage);
}

EFI_STATUS LoadFormDefaults(PageIndex index, uint16_t storeId) {
  const PAGE_RECORD* page = GetPageRecord(index);
  if (!page || !page->handle) return EFI_UNSUPPORTED;
  FirstFailure result;
  for (const CONTROL_RECORD* control : page->controls) {
    if (control->flags.callback && !EFI_ERROR(CallDefaultCallback(*control, storeId))) continue;
    bool found = false;
    for (const ExtraDefault& extra : control->extraDefaults) {
      if (extra.storeId != storeId) continue;
      result.Note(WriteDefault(*control, extra.value));
      found = true;
    }
    if (!found && HasFlaggedDefault(*control, storeId))
      result.Note(WriteDefault(*control, storeId == EFI_HII_DEFAULT_CLASS_STANDARD ? control->standardDefault
                                                                                   : control->manufacturingDefault));
    const std::vector<uint8_t> computed =
        control->flags.computedDefault ? EvaluateDefaultValue(*control) : std::vector<uint8_t>();
    if (computed.empty()) continue;
    result.Note(WriteDefault(*control, computed));
    if (storeId == EFI_HII_DEFAULT_CLASS_MANUFACTURING)
      result.Note(WriteControlValueIn(Caches().standardDefaults, *control, computed));
  }
  return result.Status();
}

EFI_STATUS LoadControlDefaults(VarCache& cache, DefaultSet set) {
  RETURN_IF_ERROR(AllocateVarCache(cache));
  for (const CONTROL_RECORD& control : Model().controls) {
    const VARIABLE_RECORD* record = GetVariableRecord(control.variable);
    if (!record || control.DefaultWidth() == 0 || IsNvramVariable(control.variable, *record)) continue;
    std::vector<uint8_t> value =
        set == DefaultSet::Manufacturing ? control.manufacturingDefault : control.standardDefault;
    value.resize(GetControlValueWidth(control));
    // A default that cannot be cached leaves the value that is stored.
    (void)WriteControlValueIn(cache, control, value);
  }
  return EFI_SUCCESS;
}

}  // namespace engine
