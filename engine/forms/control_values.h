// A control's value: in the cache, in the clock, and on its way to and from storage.
#pragma once

#include "engine/core/var_cache.h"

namespace engine {

/// The bytes of a control's value by its type; an ordered list counts its containers.
size_t GetControlDataWidth(const CONTROL_RECORD& control);
/// The bytes that the value takes in its variable, also for an ordered list of wide elements.
size_t GetControlValueWidth(const CONTROL_RECORD& control);

/// The cached value at the question's offset. A question without a variable keeps its value in its record; a date or
/// a time in the clock or the wake-up alarm is its fields there, as its stored form lays them out.
[[nodiscard]] EFI_STATUS ReadControlValue(const CONTROL_RECORD& control, MutableBytes value);
[[nodiscard]] EFI_STATUS WriteControlValue(const CONTROL_RECORD& control, Bytes value);
/// The same in any cache of its variable, such as one of defaults, with no change hook.
[[nodiscard]] EFI_STATUS ReadControlValueIn(VarCache& cache, const CONTROL_RECORD& control, MutableBytes value);
/// The value that the standard defaults hold for it.
[[nodiscard]] EFI_STATUS ReadStandardDefault(const CONTROL_RECORD& control, MutableBytes value);
/// The same in the bytes of the whole variable.
[[nodiscard]] EFI_STATUS ReadControlValueFrom(Bytes variable, const CONTROL_RECORD& control, MutableBytes value);
[[nodiscard]] EFI_STATUS WriteControlValueIn(VarCache& cache, const CONTROL_RECORD& control, Bytes value);

/// The value as a number of the question's width; nothing when it cannot be read.
std::optional<uint64_t> ReadControlNumber(const CONTROL_RECORD& control);
[[nodiscard]] EFI_STATUS WriteControlNumber(const CONTROL_RECORD& control, uint64_t number);

/// The value of a string or password question. Writing cuts the text to the field and pads it with zeros.
std::u16string ReadControlText(const CONTROL_RECORD& control);
[[nodiscard]] EFI_STATUS WriteControlText(const CONTROL_RECORD& control, std::u16string_view text);

/// A date or time that is kept in the clock or the wake-up alarm.
bool IsClockControl(const CONTROL_RECORD& control);

/// A date or time question, wherever it is kept. One in a variable touches only its own fields of `time`, and is
/// written with the stored value in place of each field that is out of range.
[[nodiscard]] EFI_STATUS ReadDateTimeValue(const CONTROL_RECORD& control, EFI_TIME& time);
[[nodiscard]] EFI_STATUS WriteDateTimeValue(const CONTROL_RECORD& control, const EFI_TIME& time);

/// Whether a password question stores its text as a hash (`HashPassword`), in any case.
bool IsEncodedPasswordControl(const CONTROL_RECORD& control);

/// Brings the cached value in line with the stored one; when they agree, asks a callback question's driver.
[[nodiscard]] EFI_STATUS RefreshControlValue(const CONTROL_RECORD& control);

/// Reads what storage holds now into the questions of the formsets that a handle publishes, but for those that the
/// user changed and did not save.
[[nodiscard]] EFI_STATUS RereadFormSetValues(EFI_HII_HANDLE handle);

/// Stores, or reloads, the values of a page and of every page that it leads to. Gives the first failure.
[[nodiscard]] EFI_STATUS SubmitPageValues(size_t page);
[[nodiscard]] EFI_STATUS DiscardPageValues(size_t page);
/// The same for every page of the formsets that a handle publishes.
[[nodiscard]] EFI_STATUS SubmitFormSetValues(EFI_HII_HANDLE handle);
[[nodiscard]] EFI_STATUS DiscardFormSetValues(EFI_HII_HANDLE handle);
/// Stores the value of one question; `EFI_UNSUPPORTED` for one that is not kept in a variable of its own.
[[nodiscard]] EFI_STATUS SubmitControlValue(const CONTROL_RECORD& control);

/// Loads one default store into the questions of a form: a callback question's driver is asked first, and when it
/// gives no value the form's own default for the store is taken. Questions without one keep their values.
[[nodiscard]] EFI_STATUS LoadFormDefaults(PageIndex page, uint16_t storeId);

enum class DefaultSet { Standard, Manufacturing };

/// A new cache in which the drivers' variables hold their forms' defaults; those in NVRAM are as stored.
[[nodiscard]] EFI_STATUS LoadControlDefaults(VarCache& cache, DefaultSet set);

}  // namespace engine
