// The value of a Boot#### or Driver#### variable.
#pragma once

#include "platform/device_path.h"
#include "platform/variable.h"

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x01;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x08;

inline constexpr Variable kBootOrder{u"BootOrder"};
inline constexpr Variable kDriverOrder{u"DriverOrder"};
inline constexpr Variable kBootNext{u"BootNext"};
inline constexpr Variable kBootCurrent{u"BootCurrent", EFI_GLOBAL_VARIABLE, kVolatileVariable};

inline constexpr std::u16string_view kBootPrefix = u"Boot";
inline constexpr std::u16string_view kDriverPrefix = u"Driver";

struct LoadOption {
  uint32_t attributes = LOAD_OPTION_ACTIVE;
  std::u16string description;
  DevicePath path;
  /// What the file path list holds after its first path.
  std::vector<uint8_t> furtherPaths;
  std::vector<uint8_t> optionalData;

  /// Nothing when a field runs past the end or the first path is malformed.
  static std::optional<LoadOption> Parse(Bytes value);
  std::vector<uint8_t> Serialize() const;

  bool Active() const { return attributes & LOAD_OPTION_ACTIVE; }
};

/// The prefix and four upper-case hexadecimal digits.
std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number);

/// The number of every such variable in the global space, once each, in the order of `variables`.
std::vector<uint16_t> OptionNumbers(std::span<const VariableName> variables, std::u16string_view prefix);

Buffer ReadOptionVariable(std::u16string_view prefix, uint16_t number);
/// An empty value deletes the variable.
[[nodiscard]] EFI_STATUS WriteOptionVariable(std::u16string_view prefix, uint16_t number, Bytes value);
