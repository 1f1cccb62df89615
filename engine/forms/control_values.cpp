#include "engine/forms/control_values.h"

#include <functional>

#include "engine/core/var_cache.h"
#include "engine/forms/options.h"
#include "platform/text.h"

namespace engine {
namespace {

uint8_t DateTimeStorage(const CONTROL_RECORD& control) {
  return control.question ? control.question.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE : EFI_QF_STORAGE_TIME;
}

/// The fields of `time` that a date or a time question holds. Both stored forms are runs of the fields of `EFI_TIME`.
MutableBytes OwnFields(const CONTROL_RECORD& control, EFI_TIME& time) {
  static_assert(offsetof(EFI_TIME, Hour) == sizeof(EFI_HII_DATE));
  return control.Is(ControlType::Date) ? MutableBytesOf(time).first(sizeof(EFI_HII_DATE))
                                       : MutableBytesOf(time).subspan(offsetof(EFI_TIME, Hour), sizeof(EFI_HII_TIME));
}

[[nodiscard]] EFI_STATUS ReadClock(const CONTROL_RECORD& control, EFI_TIME& time) {
  bool enabled = false, pending = false;
  if (DateTimeStorage(control) == EFI_QF_STORAGE_TIME) return gRT->GetTime(&time, nullptr);
  return gRT->GetWakeupTime ? gRT->GetWakeupTime(&enabled, &pending, &time) : EFI_UNSUPPORTED;
}

/// Sets only the question's own fields: a date leaves the clock's time of day as it is now, and a time its date.
[[nodiscard]] EFI_STATUS WriteClock(const CONTROL_RECORD& control, EFI_TIME time) {
  EFI_TIME merged{};
  if (!EFI_ERROR(ReadClock(control, merged))) {
    CopyBytes(OwnFields(control, merged), OwnFields(control, time));
    time = merged;
  }
  if (DateTimeStorage(control) == EFI_QF_STORAGE_TIME) return gRT->SetTime(&time);
  return gRT->SetWakeupTime ? gRT->SetWakeupTime(true, &time) : EFI_UNSUPPORTED;
}

/// The first of the two that lies in the range, else its low end.
uint8_t FirstInRange(uint8_t wanted, uint8_t stored, uint8_t low, uint8_t high) {
  for (const uint8_t value : {wanted, stored}) {
    if (value >= low && value <= high) return value;
  }
  return low;
}

[[nodiscard]] EFI_STATUS WriteDateTimeToVariable(const CONTROL_RECORD& control, const EFI_TIME& time) {
  EFI_TIME stored{};
  // A time that cannot be read is all zeros, which the checks below refuse.
  (void)ReadDateTimeValue(control, stored);
  if (control.Is(ControlType::Date)) {
    return WriteControlValue(control, BytesOf(EFI_HII_DATE{time.Year, FirstInRange(time.Month, stored.Month, 1, 12),
                                                           FirstInRange(time.Day, stored.Day, 1, 31)}));
  }
  return WriteControlValue(control, BytesOf(EFI_HII_TIME{FirstInRange(time.Hour, stored.Hour, 0, 23),
                                                         FirstInRange(time.Minute, stored.Minute, 0, 59),
                                                         FirstInRange(time.Second, stored.Second, 0, 59)}));
}

size_t NumberWidth(const CONTROL_RECORD& control) { return std::min(GetControlValueWidth(control), sizeof(uint64_t)); }

using ReadBytes = std::function<EFI_STATUS(size_t offset, MutableBytes bytes)>;
using WriteBytes = std::function<EFI_STATUS(size_t offset, Bytes bytes)>;

constexpr uint64_t LowBits(size_t count) { return count >= 64 ? UINT64_MAX : (uint64_t{1} << count) - 1; }

/// A question of a packed structure reads the bytes that hold its bits.
[[nodiscard]] EFI_STATUS ReadField(const CONTROL_RECORD& control, MutableBytes value, const ReadBytes& read) {
  const auto bits = IfrGetBitField(control);
  if (!bits) return read(IfrGetVarOffset(control), value);
  uint64_t held = 0;
  RETURN_IF_ERROR(read(bits->FirstByte(), MutableBytesOf(held).first(bits->ByteCount())));
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, BytesOf((held >> bits->first % 8) & LowBits(bits->count)));
  return EFI_SUCCESS;
}

/// ... and writes them back with only its own bits changed.
[[nodiscard]] EFI_STATUS WriteField(const CONTROL_RECORD& control, Bytes value, const ReadBytes& read,
                                    const WriteBytes& write) {
  const auto bits = IfrGetBitField(control);
  if (!bits) return write(IfrGetVarOffset(control), value);
  uint64_t held = 0, number = 0;
  const MutableBytes bytes = MutableBytesOf(held).first(bits->ByteCount());
  RETURN_IF_ERROR(read(bits->FirstByte(), bytes));
  CopyBytes(MutableBytesOf(number), value);
  const unsigned shift = bits->first % 8;
  const uint64_t mask = LowBits(bits->count) << shift;
  held = (held & ~mask) | ((number << shift) & mask);
  return write(bits->FirstByte(), bytes);
}

}  // namespace

size_t GetControlDataWidth(const CONTROL_RECORD& control) {
  if (control.Is(ControlType::Text)) return sizeof(EFI_STRING_ID);
  if (control.flags.bitField) return kBitFieldValueWidth;
  return control.Is(ControlType::OrderedList) ? control.question.As<EFI_IFR_ORDERED_LIST>().MaxContainers
                                              : IfrGetQuestionWidth(control.question);
}

size_t GetControlValueWidth(const CONTROL_RECORD& control) {
  if (control.flags.bitField) return kBitFieldValueWidth;
  return control.Is(ControlType::OrderedList) ? GetControlDataWidth(control) * IfrGetElementInfo(control).size
                                              : IfrGetQuestionWidth(control.question);
}

bool IsClockControl(const CONTROL_RECORD& control) {
  return control.Is(ControlType::Date, ControlType::Time) && DateTimeStorage(control) != EFI_QF_STORAGE_NORMAL;
}

EFI_STATUS ReadControlValue(const CONTROL_RECORD& control, MutableBytes value) {
  if (IsClockControl(control)) {
    EFI_TIME time{};
    RETURN_IF_ERROR(ReadClock(control, time));
    std::fill(value.begin(), value.end(), 0);
    CopyBytes(value, OwnFields(control, time));
    return EFI_SUCCESS;
  }
  if (control.variable != Var::None) {
    return ReadField(control, value, [&](size_t offset, MutableBytes bytes) {
      return GetVarCacheValue(control.variable, offset, bytes);
    });
  }
  if (value.empty()) return EFI_INVALID_PARAMETER;
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, control.scratchValue.empty() ? control.standardDefault : control.scratchValue);
  return EFI_SUCCESS;
}

EFI_STATUS WriteControlValue(const CONTROL_RECORD& control, Bytes value) {
  if (IsClockControl(control)) {
    EFI_TIME time{};
    CopyBytes(OwnFields(control, time), value);
    return WriteClock(control, time);
  }
  if (control.variable != Var::None) {
    return WriteField(
        control, value,
        [&](size_t offset, MutableBytes bytes) { return GetVarCacheValue(control.variable, offset, bytes); },
        [&](size_t offset, Bytes bytes) { return SetVarCacheValue(control.variable, offset, bytes); });
  }
  control.scratchValue.assign(value.begin(), value.end());
  return EFI_SUCCESS;
}

EFI_STATUS ReadStandardDefault(const CONTROL_RECORD& control, MutableBytes value) {
  return ReadField(control, value, [&](size_t offset, MutableBytes bytes) {
    return GetVarCacheValue(control.variable, offset, bytes, /*fromDefaults=*/true);
  });
}

EFI_STATUS ReadControlValueFrom(Bytes variable, const CONTROL_RECORD& control, MutableBytes value) {
  return ReadField(control, value, [&](size_t offset, MutableBytes bytes) {
    if (variable.empty()) return EFI_INVALID_PARAMETER;
    std::fill(bytes.begin(), bytes.end(), 0);
    CopyBytes(bytes, variable.subspan(std::min(offset, variable.size())));
    return EFI_SUCCESS;
  });
}

EFI_STATUS ReadControlValueIn(VarCache& cache, const CONTROL_RECORD& control, MutableBytes value) {
  return ReadField(control, value, [&](size_t offset, MutableBytes bytes) {
    return ReadVarCacheEntry(cache, control.variable, offset, bytes);
  });
}

EFI_STATUS WriteControlValueIn(VarCache& cache, const CONTROL_RECORD& control, Bytes value) {
  return WriteField(
      control, value,
      [&](size_t offset, MutableBytes bytes) {
        // Bits that a variable does not hold yet count as zeros.
        if (EFI_ERROR(ReadVarCacheEntry(cache, control.variable, offset, bytes)))
          std::fill(bytes.begin(), bytes.end(), 0);
        return EFI_SUCCESS;
      },
      [&](size_t offset, Bytes bytes) { return WriteVarCacheEntry(cache, control.variable, offset, bytes); });
}

std::optional<uint64_t> ReadControlNumber(const CONTROL_RECORD& control) {
  uint64_t number = 0;
  return EFI_ERROR(ReadControlValue(control, MutableBytesOf(number).first(NumberWidth(control))))
             ? std::nullopt
             : std::optional(number);
}

EFI_STATUS WriteControlNumber(const CONTROL_RECORD& control, uint64_t number) {
  return WriteControlValue(control, BytesOf(number).first(NumberWidth(control)));
}

std::u16string ReadControlText(const CONTROL_RECORD& control) {
  std::vector<uint8_t> field(GetControlValueWidth(control));
  return EFI_ERROR(ReadControlValue(control, field)) ? u"" : TextIn(field);
}

EFI_STATUS WriteControlText(const CONTROL_RECORD& control, std::u16string_view text) {
  std::vector<uint8_t> field(GetControlValueWidth(control));
  const OnExit wipe([&] { Wipe(field); });
  CopyBytes(field, BytesIn(text));
  return WriteControlValue(control, field);
}

EFI_STATUS ReadDateTimeValue(const CONTROL_RECORD& control, EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_TIME:
    case EFI_QF_STORAGE_WAKEUP: return ReadClock(control, time);
    case EFI_QF_STORAGE_NORMAL: return ReadControlValue(control, OwnFields(control, time));
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS WriteDateTimeValue(const CONTROL_RECORD& control, const EFI_TIME& time) {
  switch (DateTimeStorage(control)) {
    case EFI_QF_STORAGE_TIME:
    case EFI_QF_STORAGE_WAKEUP: return WriteClock(control, time);
    case EFI_QF_STORAGE_NORMAL: return WriteDateTimeToVariable(control, time);
    default: return EFI_UNSUPPORTED;
  }
}

bool IsEncodedPasswordControl(const CONTROL_RECORD& control) {
  return control.variable == Var::Passwords || control.variable == Var::DriveSecurity;
}

}  // namespace engine
