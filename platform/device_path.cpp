#include "platform/device_path.h"

#include "platform/protocol.h"

namespace {

using Header = EFI_DEVICE_PATH_PROTOCOL;

bool IsEnd(const Header& node) {
  return node.Type == END_DEVICE_PATH_TYPE && node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

}  // namespace

DevicePath::DevicePath() : bytes_{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, sizeof(Header), 0} {}

std::optional<DevicePath> DevicePath::Parse(Bytes bytes) {
  ByteReader in(bytes);
  while (const auto node = in.Peek<Header>()) {
    if (IsEnd(*node)) {
      DevicePath path;
      path.AppendBody(bytes.first(in.Position()));
      return path;
    }
    if (node->Length < sizeof(Header) || !in.Skip(node->Length)) break;
  }
  return std::nullopt;
}

DevicePath DevicePath::From(const EFI_DEVICE_PATH_PROTOCOL* path) {
  constexpr size_t kLongestPath = 0x10000;
  return path ? Parse(BytesAt(path, kLongestPath)).value_or(DevicePath()) : DevicePath();
}

DevicePath DevicePath::Of(EFI_HANDLE handle) { return From(ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)); }

DevicePath DevicePath::File(std::u16string_view name) {
  return DevicePath().Append(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, ByteWriter().Text(name).View());
}

void DevicePath::AppendBody(Bytes nodes) { bytes_.insert(bytes_.end() - sizeof(Header), nodes.begin(), nodes.end()); }

DevicePath& DevicePath::Append(uint8_t type, uint8_t subType, Bytes payload) {
  payload = payload.first(std::min(payload.size(), UINT16_MAX - sizeof(Header)));
  AppendBody(BytesOf(Header{type, subType, static_cast<uint16_t>(sizeof(Header) + payload.size())}));
  AppendBody(payload);
  return *this;
}

DevicePath& DevicePath::Append(const DevicePath& tail) {
  AppendBody(tail.Body());
  return *this;
}

std::vector<DevicePathNode> DevicePath::Nodes() const& {
  std::vector<DevicePathNode> nodes;
  for (ByteReader in(Body()); !in.AtEnd();) nodes.push_back({*in.Take(in.Peek<Header>()->Length)});
  return nodes;
}

DevicePath DevicePath::Part(size_t first, size_t count) const {
  const auto nodes = Nodes();
  DevicePath part;
  for (size_t i = first; i < nodes.size() && i - first < count; ++i) part.AppendBody(nodes[i].bytes);
  return part;
}

bool DevicePath::Contains(uint8_t type, uint8_t subType) const {
  const auto nodes = Nodes();
  return std::any_of(nodes.begin(), nodes.end(), [=](const DevicePathNode& node) { return node.Is(type, subType); });
}

bool DevicePath::StartsWith(const DevicePath& head) const {
  const auto start = Slice(Body(), 0, head.Body().size());
  return start && SameBytes(*start, head.Body());
}

EFI_HANDLE DevicePath::LocateHandle(const EFI_GUID& protocol, DevicePath* rest) const {
  const EFI_DEVICE_PATH_PROTOCOL* remaining = Get();
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &remaining, &handle))) return nullptr;
  if (rest) *rest = From(remaining);
  return handle;
}
