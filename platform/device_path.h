// Device paths as values.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

/// One node, seen inside the path that holds it.
struct DevicePathNode {
  Bytes bytes;

  uint8_t Type() const { return bytes[0]; }
  uint8_t SubType() const { return bytes[1]; }
  bool Is(uint8_t type, uint8_t subType) const { return Type() == type && SubType() == subType; }
  Bytes Payload() const { return bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  /// The node as `Node`, when it is one and is long enough.
  template <typename Node>
  std::optional<Node> As() const {
    return Is(Node::kType, Node::kSubType) ? ReadAt<Node>(bytes) : std::nullopt;
  }
};

/// A well-formed path: every node is at least a header long, and an end node closes it.
class DevicePath {
 public:
  /// The path of no nodes.
  DevicePath();

  /// The path at the start of `bytes`; nothing when a node is too short or the end node is missing.
  static std::optional<DevicePath> Parse(Bytes bytes);
  /// A copy of a path that the platform holds; empty for null or a malformed one.
  static DevicePath From(const EFI_DEVICE_PATH_PROTOCOL* path);
  static DevicePath Of(EFI_HANDLE handle);
  /// One file-path node.
  static DevicePath File(std::u16string_view name);

  DevicePath& Append(uint8_t type, uint8_t subType, Bytes payload);
  DevicePath& Append(const DevicePath& tail);
  /// Fills in the node's header itself.
  template <typename Node>
  DevicePath& AppendNode(const Node& node) {
    return Append(Node::kType, Node::kSubType, BytesOf(node).subspan(sizeof node.Header));
  }

  /// The nodes before the closing one.
  std::vector<DevicePathNode> Nodes() const&;
  std::vector<DevicePathNode> Nodes() && = delete;
  size_t NodeCount() const { return Nodes().size(); }
  /// At most `count` nodes from `first` on.
  DevicePath Part(size_t first, size_t count = SIZE_MAX) const;
  bool Contains(uint8_t type, uint8_t subType) const;
  bool StartsWith(const DevicePath& head) const;

  /// The first node of that kind.
  template <typename Node>
  std::optional<Node> Find() const {
    for (const DevicePathNode& node : Nodes()) {
      if (const auto found = node.As<Node>()) return found;
    }
    return std::nullopt;
  }

  /// The handle with `protocol` that lies furthest along the path, or null; `rest` gets the nodes beyond it.
  EFI_HANDLE LocateHandle(const EFI_GUID& protocol, DevicePath* rest = nullptr) const;

  bool Empty() const { return Body().empty(); }
  /// With the end node.
  Bytes View() const { return bytes_; }
  const EFI_DEVICE_PATH_PROTOCOL* Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  bool operator==(const DevicePath&) const = default;

 private:
  Bytes Body() const { return View().first(bytes_.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL)); }
  void AppendBody(Bytes nodes);

  std::vector<uint8_t> bytes_;
};
