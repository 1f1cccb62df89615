// Formatted print. Arguments carry their type, so a format from a string package cannot read what was not passed.
//
//   %d %u   decimal     %x %X  hexadecimal (upper-case digits; %X pads with zeros)
//   %s %a   text        %c     character
//   %r      status      %g     GUID
//
// A directive may have the flags `-` and `0`, a width or `*`, a precision that cuts texts, and an `l`.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/uefi/base.h"

struct FormatArgument {
  struct Number {
    uint64_t bits;
    uint8_t size;
    bool isSigned;
  };

  // NOLINTBEGIN(google-explicit-constructor)
  template <typename T>
  requires std::is_integral_v<T> FormatArgument(T number)
      : value(Number{static_cast<uint64_t>(number), sizeof(T), std::is_signed_v<T>}) {}
  template <typename T>
  requires std::is_enum_v<T> FormatArgument(T number)
      : FormatArgument(static_cast<std::underlying_type_t<T>>(number)) {}
  FormatArgument(const void* pointer) : FormatArgument(reinterpret_cast<uintptr_t>(pointer)) {}
  FormatArgument(const char* text) : value(std::string_view(text ? text : "<null string>")) {}
  FormatArgument(const char16_t* text) : value(std::u16string_view(text ? text : u"<null string>")) {}
  FormatArgument(std::string_view text) : value(text) {}
  FormatArgument(std::u16string_view text) : value(text) {}
  FormatArgument(const std::string& text) : value(std::string_view(text)) {}
  FormatArgument(const std::u16string& text) : value(std::u16string_view(text)) {}
  FormatArgument(const EFI_GUID& guid) : value(guid) {}
  // NOLINTEND(google-explicit-constructor)

  std::variant<Number, std::string_view, std::u16string_view, EFI_GUID> value;
};

std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> arguments);
std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Args>
std::u16string Format(std::u16string_view format, const Args&... args) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Args)>{args...});
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Args)>{args...});
}
