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

EFI_STATUS ParseConfigResponse(const VARIABLE_RECORD& record, std::u16string_view response, MutableBytes value) {
  const bool hasHeader =
      response.starts_with(u"GUID=") && SkipPast(response, u"&NAME=") && SkipPast(response, u"&PATH=");
  const bool hasValue = record.flags.nameValue ? SkipPast(response, u"&" + record.name + u"=")
                                               : SkipPast(response, u"&OFFSET=") && SkipPast(response, u"&WIDTH=") &&
                                                     SkipPast(response, u"&VALUE=");
  if (!hasHeader || !hasValue) return EFI_NOT_FOUND;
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

  PoolPtr<char16_t> response;
  const DriverCall call(record->handle, index);
  RETURN_IF_ERROR(
      Extract(*record, *header + (record->flags.nameValue ? u"&" + record->name : Range(offset, width)), response));
  RETURN_IF_ERROR(ParseConfigResponse(*record, ViewOf(response.get()), *bytes));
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
  std::optional<uint64_t> offset = 0, width;
  bool applied = false;
  while (!text.empty()) {
    std::u16string_view digits = NextField(text, u'&');
    const std::u16string_view name = NextField(digits, u'=');
    if (name == u"OFFSET") offset = ParseNumber(digits, 16);
    if (name == u"WIDTH") width = ParseNumber(digits, 16);
    if (name != u"VALUE") continue;
    const auto field = offset && width ? Slice(data, *offset, *width) : std::nullopt;
    if (!field) return EFI_INVALID_PARAMETER;
    HexToNumberBuffer(digits, *field);
    width.reset();
    applied = true;
  }
  return applied ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace engine
