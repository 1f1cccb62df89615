// NVRAM variables.
#pragma once

#include "platform/memory.h"

inline constexpr uint32_t kBootTimeVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileVariable = kBootTimeVariable | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStoredVariable = kVolatileVariable | EFI_VARIABLE_NON_VOLATILE;
/// Stored, and out of the operating system's sight.
inline constexpr uint32_t kPrivateVariable = kBootTimeVariable | EFI_VARIABLE_NON_VOLATILE;

/// Names one variable, and gives the attributes with which it is written. Does not own the name.
struct Variable {
  const char16_t* name;
  EFI_GUID guid = EFI_GLOBAL_VARIABLE;
  uint32_t attributes = kStoredVariable;

  [[nodiscard]] EFI_STATUS Read(Buffer& value, uint32_t* storedAttributes = nullptr) const;
  /// The value; empty when it cannot be read.
  Buffer Read() const;
  /// The value, unless it is a copy that someone else made where this variable is kept from the operating system:
  /// one that the operating system can reach was not stored by setup.
  Buffer ReadOwn() const;
  bool Exists() const;

  /// The value as a record; nothing when it is missing or longer. A shorter value is padded with zeros.
  template <PlainData T>
  std::optional<T> ReadAs() const {
    T value{};
    size_t size = sizeof value;
    return EFI_ERROR(gRT->GetVariable(name, &guid, nullptr, &size, &value)) ? std::nullopt : std::optional(value);
  }

  /// The whole elements of the value, as for "BootOrder".
  template <PlainData T>
  std::vector<T> ReadList() const {
    return ElementsIn<T>(Read());
  }

  /// Setup owns the attributes of what it writes: a copy that someone else made first with other attributes, which
  /// the store would keep in place of this value, is deleted and the value written anew.
  [[nodiscard]] EFI_STATUS Write(Bytes value) const;
  /// Spares the flash a write that changes nothing.
  [[nodiscard]] EFI_STATUS Update(Bytes value) const;
  template <PlainData T>
  [[nodiscard]] EFI_STATUS WriteAs(const T& value) const {
    return Write(BytesOf(value));
  }
  [[nodiscard]] EFI_STATUS Delete() const;
};

/// Whether a copy stored with these attributes can have come from setup, where it keeps the variable from the
/// operating system.
constexpr bool IsOwnCopy(uint32_t declared, uint32_t stored) {
  return (declared & EFI_VARIABLE_RUNTIME_ACCESS) || !(stored & EFI_VARIABLE_RUNTIME_ACCESS);
}

struct VariableName {
  std::u16string name;
  EFI_GUID guid;
};

/// The names of all variables, in the store's order.
std::vector<VariableName> ListVariables();
