#include "platform/print.h"

#include "platform/text.h"

namespace {

using Number = FormatArgument::Number;

constexpr size_t kWidestField = 1024;

constexpr const char* kErrorNames[] = {
    nullptr,
    "Load Error",
    "Invalid Parameter",
    "Unsupported",
    "Bad Buffer Size",
    "Buffer Too Small",
    "Not Ready",
    "Device Error",
    "Write Protected",
    "Out of Resources",
    "Volume Corrupt",
    "Volume Full",
    "No Media",
    "Media changed",
    "Not Found",
    "Access Denied",
    "No Response",
    "No mapping",
    "Time out",
    "Not started",
    "Already started",
    "Aborted",
    "ICMP Error",
    "TFTP Error",
    "Protocol Error",
    "Incompatible Version",
    "Security Violation",
    "CRC Error",
    "End of Media",
    nullptr,
    nullptr,
    "End of File",
    "Invalid Language",
    "Compromised Data",
};

struct Directive {
  bool leftAligned = false;
  bool zeroPadded = false;
  size_t width = 0;
  size_t precision = std::u16string::npos;
  char16_t conversion = 0;
};

class Arguments {
 public:
  explicit Arguments(std::span<const FormatArgument> all) : all_(all) {}
  FormatArgument Next() { return next_ < all_.size() ? all_[next_++] : FormatArgument(""); }

 private:
  std::span<const FormatArgument> all_;
  size_t next_ = 0;
};

bool Accept(std::u16string_view& format, char16_t c) {
  if (!format.starts_with(c)) return false;
  format.remove_prefix(1);
  return true;
}

size_t ReadCount(std::u16string_view& format, Arguments& arguments) {
  size_t count = 0;
  if (Accept(format, '*')) {
    const FormatArgument argument = arguments.Next();
    if (const auto* number = std::get_if<Number>(&argument.value)) count = number->bits;
  }
  for (; !format.empty() && IsDigit(format[0]); format.remove_prefix(1)) count = count * 10 + (format[0] - '0');
  return std::min(count, kWidestField);
}

Directive ReadDirective(std::u16string_view& format, Arguments& arguments) {
  Directive directive;
  directive.leftAligned = Accept(format, '-');
  directive.zeroPadded = Accept(format, '0');
  directive.width = ReadCount(format, arguments);
  if (Accept(format, '.')) directive.precision = ReadCount(format, arguments);
  while (Accept(format, 'l') || Accept(format, 'L')) continue;
  if (!format.empty()) directive.conversion = format[0];
  Accept(format, directive.conversion);
  if (directive.conversion == 'X') directive.zeroPadded = true;
  return directive;
}

std::u16string Digits(uint64_t value, unsigned base) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  return digits;
}

std::u16string StatusText(EFI_STATUS status) {
  if (status == EFI_SUCCESS) return u"Success";
  const size_t code = status & ~kEfiErrorBit;
  const bool named = EFI_ERROR(status) && code < std::size(kErrorNames) && kErrorNames[code];
  return named ? Widen(kErrorNames[code]) : Digits(status, 16);
}

std::u16string NumberText(const Number& number, char16_t conversion) {
  const uint64_t ownBits = number.bits & (UINT64_MAX >> (64 - 8 * number.size));
  switch (conversion) {
    case 'c': return {static_cast<char16_t>(ownBits)};
    case 'r': return StatusText(number.bits);
    case 'x':
    case 'X':
    case 'p': return Digits(ownBits, 16);
    case 'u': return Digits(ownBits, 10);
    default: break;
  }
  const bool negative = number.isSigned && static_cast<int64_t>(number.bits) < 0;
  return negative ? u"-" + Digits(-number.bits, 10) : Digits(number.bits, 10);
}

std::u16string GuidText(const EFI_GUID& guid) {
  const uint64_t tail = __builtin_bswap64(NumberIn(guid.Data4));
  return Format(u"%08X-%04X-%04X-%04X-%012X", guid.Data1, guid.Data2, guid.Data3, tail >> 48, tail << 16 >> 16);
}

std::u16string ArgumentText(const FormatArgument& argument, const Directive& directive) {
  if (const auto* number = std::get_if<Number>(&argument.value)) return NumberText(*number, directive.conversion);
  if (const auto* guid = std::get_if<EFI_GUID>(&argument.value)) return GuidText(*guid);
  if (const auto* ascii = std::get_if<std::string_view>(&argument.value))
    return Widen(ascii->substr(0, directive.precision));
  return std::u16string(std::get_if<std::u16string_view>(&argument.value)->substr(0, directive.precision));
}

std::u16string Padded(std::u16string text, const Directive& directive) {
  const size_t missing = directive.width - std::min(directive.width, text.size());
  if (directive.leftAligned) return text.append(missing, ' ');
  if (directive.zeroPadded) return text.insert(text.starts_with('-') ? 1 : 0, missing, '0');
  return text.insert(0, missing, ' ');
}

}  // namespace

std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> list) {
  Arguments arguments(list);
  std::u16string out;
  while (!format.empty()) {
    out += NextField(format, '%');
    const Directive directive = ReadDirective(format, arguments);
    if (directive.conversion == '%') {
      out += '%';
    } else if (directive.conversion != 0) {
      out += Padded(ArgumentText(arguments.Next(), directive), directive);
    }
  }
  return out;
}

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments) {
  return Narrow(FormatList(Widen(format), arguments));
}
