/*
 * Plays the firmware's configuration routing for tests: it passes requests to the driver that
 * their device path names, and converts between blocks of bytes and configuration text. The
 * helpers consume the text from the front, so fields must come in the order GUID, NAME, PATH, then
 * OFFSET, WIDTH and, in responses, VALUE. What a helper leaves unread shows the caller where it
 * stopped. Numbers are written with their highest digit first, while blocks hold the lowest byte
 * first.
 */
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "tests/host/internal.h"

namespace host {
namespace {

using Routing = EFI_HII_CONFIG_ROUTING_PROTOCOL;

/// Takes "KEY=digits" and the ampersand after it.
std::optional<std::u16string_view> TakeField(std::u16string_view& rest, std::u16string_view key) {
  // With the key OFFSET=, the text OFFSET=4&WIDTH=2 gives 4 and leaves WIDTH=2. When the key does
  // not come next, the text stays as it is.
  return rest.starts_with(key) ? std::optional(NextField(rest, '&').substr(key.size())) : std::nullopt;
}

/// Byte `index` of a number, counted from its last digits.
uint8_t ByteOf(std::u16string_view digits, size_t index) {
  // Digits past the front, and characters that are not hexadecimal, count as 0. In 1A2, byte 0 is
  // A2 and byte 1 is 01.
  const auto digit = [digits](size_t fromEnd) {
    return fromEnd < digits.size() ? HexDigitValue(digits[digits.size() - 1 - fromEnd]).value_or(0) : 0;
  };
  return digit(2 * index) | digit(2 * index + 1) << 4;
}

/// Steps over the header, when there is one, and gives its path's digits.
std::u16string_view TakeHeader(std::u16string_view& rest) {
  TakeField(rest, u"GUID=");
  TakeField(rest, u"NAME=");
  return TakeField(rest, u"PATH=").value_or(u"");
}

// Finds the driver by the path in the header. The view is taken by value, so the caller's text is
// still whole when it is handed to the driver.
EFI_HII_CONFIG_ACCESS_PROTOCOL* DriverOf(std::u16string_view configuration) {
  const std::u16string_view digits = TakeHeader(configuration);
  std::vector<uint8_t> bytes(digits.size() / 2);
  // A path is written in the order of its bytes, unlike a number, so the index is turned round:
  // 0104 gives 01 and then 04.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = ByteOf(digits, bytes.size() - 1 - i);
  const auto path = DevicePath::Parse(bytes);
  return path ? ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(path->LocateHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid))
              : nullptr;
}

EFI_STATUS ExtractConfig(Routing*, const char16_t* request, const char16_t** progress, char16_t** results) {
  // Progress points to the start before the driver is looked up, so it is set even when no driver
  // is found.
  auto* driver = DriverOf(*progress = request);
  return driver ? driver->ExtractConfig(driver, request, progress, results) : EFI_NOT_FOUND;
}

EFI_STATUS RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
  auto* driver = DriverOf(*progress = configuration);
  return driver ? driver->RouteConfig(driver, configuration, progress) : EFI_NOT_FOUND;
}

struct Range {
  size_t offset, width;
};

std::optional<Range> TakeRange(std::u16string_view& rest) {
  const auto offset = ParseNumber(TakeField(rest, u"OFFSET=").value_or(u""), 16);
  const auto width = ParseNumber(TakeField(rest, u"WIDTH=").value_or(u""), 16);
  return offset && width ? std::optional(Range{*offset, *width}) : std::nullopt;
}

EFI_STATUS BlockToConfig(Routing*, const char16_t* request, const uint8_t* block, size_t size, char16_t** results,
                         const char16_t** progress) {
  // On an error further down, progress still points to the start of the request. It moves to the
  // end when the whole text was converted.
  std::u16string_view rest = *progress = request;
  TakeHeader(rest);
  // Copies the header as it came, up to the first range. A request with no ranges gets just this
  // back.
  std::u16string response(request, rest.data());
  while (!rest.empty()) {
    const auto range = TakeRange(rest);
    if (!range) return EFI_INVALID_PARAMETER;
    // A range that does not lie within the block ends the conversion, and no result is handed out.
    const auto bytes = Slice(Bytes(block, size), range->offset, range->width);
    if (!bytes) return EFI_DEVICE_ERROR;
    response += Format(u"OFFSET=%x&WIDTH=%x&VALUE=", range->offset, range->width);
    // Goes from the last byte to the first, so that the bytes 34 12 become the number 1234.
    for (auto byte = bytes->rbegin(); byte != bytes->rend(); ++byte)
      response += {u"0123456789abcdef"[*byte >> 4], u"0123456789abcdef"[*byte & 15]};
    // TakeRange has removed the ampersand between two ranges, so it is put back unless this was
    // the last one.
    if (!rest.empty()) response += u'&';
  }
  *progress = rest.data();
  *results = PoolCopyOf(response);
  return *results ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToBlock(Routing*, const char16_t* response, uint8_t* block, size_t* size, const char16_t** progress) {
  std::u16string_view rest = *progress = response;
  TakeHeader(rest);
  size_t needed = 0;
  // Stops at the end of the text or at something that is not a range; the check after the loop
  // tells the two apart.
  while (const auto range = TakeRange(rest)) {
    const auto digits = TakeField(rest, u"VALUE=");
    if (!digits) return EFI_INVALID_PARAMETER;
    // The furthest end counts, not the sum, as ranges may overlap or come in any order. Offset 4
    // with width 2 needs 6 bytes.
    needed = std::max(needed, range->offset + range->width);
    // Once a range does not fit, nothing more is written, but the loop goes on to learn the full
    // size needed. Missing digits become zeros: the value 5 with width 2 writes 05 00.
    for (size_t i = 0; i < range->width && needed <= *size; ++i) block[range->offset + i] = ByteOf(*digits, i);
  }
  *progress = rest.data();
  if (!rest.empty()) return EFI_INVALID_PARAMETER;
  const bool fitted = needed <= *size;
  *size = fitted ? needed - 1 : needed;  // On success, the index of the last byte written.
  return fitted ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

}  // namespace

// The table is static, as it has to outlive this call. ExportConfig and GetAltConfig stay null.
void InstallConfigRouting() {
  static Routing routing{Exported<ExtractConfig>, nullptr, Exported<RouteConfig>, Exported<BlockToConfig>,
                         Exported<ConfigToBlock>};
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(routing);
}

}  // namespace host
