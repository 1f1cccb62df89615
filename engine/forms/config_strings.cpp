#include "engine/forms/config_strings.h"

#include "engine/forms/driver_call.h"
#include "engine/forms/publishers.h"
#include "platform/config_text.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {
namespace {

/// A network card's firmware settings, which its driver stores by itself.
constexpr Variable kNeverRouted{u"UndiNVData", "A31ABB16-C627-475B-988E-7EE0776740F3"_guid};

/// A named value that is longer than this is a text.
constexpr size_t kWidestNumber = sizeof(uint64_t);

bool IsNamedText(const VARIABLE_RECORD& record, size_t width) {
  return record.flags.nameValue && (record.holdsText || width > kWidestNumber);
}

std::u16string Range(size_t offset, size_t width) {
  return u"&OFFSET=" + LowerHex(offset) + u"&WIDTH=" + LowerHex(width);
}

/// Moves `text` behind the next `mark`; false when there is none.
bool SkipPast(std::u16string_view& text, std::u16string_view mark) {
  const size_t at = text.find(mark);
  if (at != text.npos) text.remove_prefix(at + mark.size());
  return at != text.npos;
}

/// One OFFSET, WIDTH and VALUE of a configuration. The digits are the block's bytes as one little-endian number.
struct ConfigBlock {
  uint64_t offset;
  uint64_t width;
  std::u16string_view digits;
};

/// Hands `take` each block of the text in turn, up to its first failure; a VALUE without a WIDTH before it is one.
/// `EFI_NOT_FOUND` when there is no block.
template <typename Take>
[[nodiscard]] EFI_STATUS ForEachConfigBlock(std::u16string_view text, const Take& take) {
  std::optional<uint64_t> offset = 0, width;
  bool found = false;
  while (!text.empty()) {
    std::u16string_view digits = NextField(text, u'&');
    const std::u16string_view name = NextField(digits, u'=');
    if (name == u"OFFSET") offset = ParseNumber(digits, 16);
    if (name == u"WIDTH") width = ParseNumber(digits, 16);
    if (name != u"VALUE") continue;
    if (!offset || !width) return EFI_INVALID_PARAMETER;
    RETURN_IF_ERROR(take(ConfigBlock{*offset, *width, digits}));
    width.reset();
    found = true;
  }
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

/// Copies the bytes of a block that fall into `window`, which starts at `base` in the storage, each to its own place.
void TakeOverlap(const ConfigBlock& block, uint64_t base, MutableBytes window) {
  const uint64_t end = block.width > UINT64_MAX - block.offset ? UINT64_MAX : block.offset + block.width;
  const uint64_t first = std::max(block.offset, base), last = std::min(end, base + window.size());
  if (first >= last) return;
  // The last digits are the block's first byte, so the bytes before the window are cut off the end.
  std::u16string_view digits = block.digits;
  const uint64_t before = first - block.offset;
  digits.remove_suffix(before >= (digits.size() + 1) / 2 ? digits.size() : 2 * before);
  HexToNumberBuffer(digits, window.subspan(first - base, last - first));
}

[[nodiscard]] EFI_STATUS Extract(const VARIABLE_RECORD& record, const std::u16string& request,
                                 PoolPtr<char16_t>& response) {
  const char16_t* progress = nullptr;
  char16_t* answer = nullptr;
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (record.flags.nameValue) {
    if (auto* driver = ConfigAccessOf(record.handle))
      status = driver->ExtractConfig(driver, request.c_str(), &progress, &answer);
  } else if (auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>()) {
    status = routing->ExtractConfig(routing, request.c_str(), &progress, &answer);
  }
  // What a failed call leaves in its output is not ours to free.
  if (!EFI_ERROR(status)) response.reset(answer);
  return status;
}

}  // namespace

std::optional<std::u16string> BuildConfigHeader(const VARIABLE_RECORD& record) {
  const auto path = GetHandleDevicePath(record.handle);
  return path ? std::optional(ConfigHeader(record.guid, record.name, path->View())) : std::nullopt;
}

EFI_STATUS ParseConfigResponse(const VARIABLE_RECORD& record, std::u16string_view response, size_t offset,
                               MutableBytes value) {
  const bool hasHeader =
      response.starts_with(u"GUID=") && SkipPast(response, u"&NAME=") && SkipPast(response, u"&PATH=");
  if (!hasHeader) return EFI_NOT_FOUND;
  if (!record.flags.nameValue) {
    // Blocks that follow the next header are another storage's.
    return ForEachConfigBlock(response.substr(0, response.find(u"&GUID=")), [&](const ConfigBlock& block) {
      TakeOverlap(block, offset, value);
      return EFI_SUCCESS;
    });
  }
  if (!SkipPast(response, u"&" + record.name + u"=")) return EFI_NOT_FOUND;
  if (IsNamedText(record, value.size())) {
    HexToByteBuffer(response, value);
  } else {
    HexToNumberBuffer(response, value);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ExtractVariableConfig(VariableIndex index, size_t offset, size_t width, Buffer& value) {
  const VARIABLE_RECORD* record = GetVariableRecord(index);
  const auto header = record && width != 0 ? BuildConfigHeader(*record) : std::nullopt;
  if (!header) return EFI_NOT_FOUND;
  auto bytes = Buffer::Allocate(width);
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  CopyBytes(*bytes, value);

  PoolPtr<char16_t> response;
  const DriverCall call(record->handle, index);
  RETURN_IF_ERROR(
      Extract(*record, *header + (record->flags.nameValue ? u"&" + record->name : Range(offset, width)), response));
  RETURN_IF_ERROR(ParseConfigResponse(*record, ViewOf(response.get()), offset, *bytes));
  value = std::move(*bytes);
  return EFI_SUCCESS;
}

EFI_STATUS RouteVariableConfig(VariableIndex index, Bytes value) {
  const VARIABLE_RECORD* record = GetVariableRecord(index);
  if (record && record->guid == kNeverRouted.guid && record->name == kNeverRouted.name) return EFI_SUCCESS;
  auto text = record ? BuildConfigHeader(*record) : std::nullopt;
  if (!text) return EFI_NOT_FOUND;
  if (record->flags.nameValue) {
    *text += u"&" + record->name + u"=" +
             (IsNamedText(*record, value.size()) ? StringToHexUpper(TextIn(value)) : NumberBufferToHex(value)) + u"&";
  } else {
    *text += Range(0, value.size()) + u"&VALUE=" + NumberBufferToHex(value);
  }
  return RouteConfigString(*text, record->handle, index);
}

EFI_STATUS RouteConfigString(const std::u16string& configuration, EFI_HII_HANDLE owner, VariableIndex variable) {
  auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!routing) return EFI_NOT_FOUND;
  const char16_t* progress = nullptr;
  const DriverCall call(owner, variable);
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

EFI_STATUS BuildConfigResponse(const VARIABLE_RECORD& record, Bytes data, std::u16string& blocks) {
  if (record.flags.nameValue) return EFI_UNSUPPORTED;
  auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const auto header = BuildConfigHeader(record);
  if (!routing || !header) return EFI_NOT_FOUND;
  const std::u16string request = *header + Range(0, record.size);
  const char16_t* progress = nullptr;
  char16_t* answer = nullptr;
  RETURN_IF_ERROR(routing->BlockToConfig(routing, request.c_str(), data.data(), data.size(), &answer, &progress));
  const PoolPtr<char16_t> owner(answer);
  const std::u16string_view response = ViewOf(answer);
  blocks = response.substr(std::min(response.size(), header->size() + 1));
  return EFI_SUCCESS;
}

EFI_STATUS ApplyConfigValue(MutableBytes data, std::u16string_view text) {
  return ForEachConfigBlock(text, [data](const ConfigBlock& block) {
    const auto field = Slice(data, block.offset, block.width);
    if (!field) return EFI_INVALID_PARAMETER;
    HexToNumberBuffer(block.digits, *field);
    return EFI_SUCCESS;
  });
}

}  // namespace engine
