#include "board/pointer/usb_pointers.h"

#include "board/pointer/tracker.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

using Direction = EFI_USB_IO_PROTOCOL::Direction;

constexpr uint8_t kHidClass = 3, kMouseProtocol = 2, kNoProtocol = 0;
constexpr uint8_t kEndpointIn = 0x80, kTransferTypeBits = 3, kInterruptTransfer = 3;
constexpr uint8_t kFromInterface = 0x81, kGetDescriptor = 6;
constexpr uint8_t kClassToInterface = 0x21, kSetProtocol = 0x0B;
constexpr uint16_t kReportDescriptor = 0x2200, kBootProtocol = 0;
constexpr uint32_t kControlMilliseconds = 100;

#pragma pack(push, 1)
struct MouseReport {
  uint8_t buttons;
  int8_t x, y;
};

struct TabletReport {
  uint8_t buttons;
  uint16_t x, y;
  int8_t wheel;
};
#pragma pack(pop)

struct UsbPointer {
  EFI_HANDLE handle;
  EFI_USB_IO_PROTOCOL* io;
  uint8_t endpoint;

  bool PluggedIn() const { return ProtocolOn<EFI_USB_IO_PROTOCOL>(handle) == io; }
};

std::vector<UsbPointer> gAttached;

[[nodiscard]] EFI_STATUS OnMouseReport(void* data, size_t size, void*, uint32_t failure) {
  const Bytes bytes = BytesAt(data, failure ? 0 : size);
  const TplGuard alone(TPL_NOTIFY);
  if (const auto report = ReadAt<MouseReport>(bytes)) {
    gPointerTracker.Add(
        {report->buttons, report->x, report->y, false, ReadAt<int8_t>(bytes, sizeof *report).value_or(0)});
  }
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS OnTabletReport(void* data, size_t size, void*, uint32_t failure) {
  const TplGuard alone(TPL_NOTIFY);
  if (const auto report = ReadAt<TabletReport>(BytesAt(data, failure ? 0 : size))) {
    gPointerTracker.Add({report->buttons, report->x, report->y, true, report->wheel});
  }
  return EFI_SUCCESS;
}

bool Request(EFI_USB_IO_PROTOCOL& io, const EFI_USB_DEVICE_REQUEST& request, MutableBytes reply = {}) {
  uint32_t failure = 0;
  return !EFI_ERROR(io.UsbControlTransfer(&io, &request, reply.empty() ? Direction::None : Direction::In,
                                          kControlMilliseconds, reply.data(), reply.size(), &failure));
}

/// A tablet has no boot protocol, but its report descriptor opens with the usage "mouse" or "pointer".
bool DescribesPointer(EFI_USB_IO_PROTOCOL& io, uint8_t interface) {
  constexpr uint32_t kPointerUsage = 0x01090105, kMouseUsage = 0x02090105;
  uint32_t opening = 0;
  return Request(io, {kFromInterface, kGetDescriptor, kReportDescriptor, interface, sizeof opening},
                 MutableBytesOf(opening)) &&
         (opening == kPointerUsage || opening == kMouseUsage);
}

std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> FindInterruptIn(EFI_USB_IO_PROTOCOL& io, uint8_t endpoints) {
  for (uint8_t index = 0; index < endpoints; ++index) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (EFI_ERROR(io.UsbGetEndpointDescriptor(&io, index, &endpoint))) break;
    if ((endpoint.EndpointAddress & kEndpointIn) && (endpoint.Attributes & kTransferTypeBits) == kInterruptTransfer)
      return endpoint;
  }
  return std::nullopt;
}

void Attach(EFI_HANDLE handle, EFI_USB_IO_PROTOCOL& io) {
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  if (EFI_ERROR(io.UsbGetInterfaceDescriptor(&io, &interface)) || interface.InterfaceClass != kHidClass) return;
  const bool isMouse = interface.InterfaceProtocol == kMouseProtocol;
  if (!isMouse && !(interface.InterfaceProtocol == kNoProtocol && DescribesPointer(io, interface.InterfaceNumber)))
    return;
  const auto endpoint = FindInterruptIn(io, interface.NumEndpoints);
  if (!endpoint) return;

  if (isMouse) Request(io, {kClassToInterface, kSetProtocol, kBootProtocol, interface.InterfaceNumber, 0});
  const EFI_STATUS status =
      io.UsbAsyncInterruptTransfer(&io, endpoint->EndpointAddress, true, endpoint->Interval, endpoint->MaxPacketSize,
                                   isMouse ? Exported<OnMouseReport> : Exported<OnTabletReport>, nullptr);
  if (!EFI_ERROR(status)) gAttached.push_back({handle, &io, endpoint->EndpointAddress});
}

}  // namespace

void AttachUsbPointers() {
  std::erase_if(gAttached, [](const UsbPointer& pointer) { return !pointer.PluggedIn(); });
  for (EFI_HANDLE handle : HandlesWith(EFI_USB_IO_PROTOCOL::kGuid)) {
    auto* io = ProtocolOn<EFI_USB_IO_PROTOCOL>(handle);
    if (io && !FindBy(gAttached, &UsbPointer::handle, handle)) Attach(handle, *io);
  }
}

void DetachUsbPointers() {
  for (const UsbPointer& pointer : std::exchange(gAttached, {})) {
    if (pointer.PluggedIn())
      pointer.io->UsbAsyncInterruptTransfer(pointer.io, pointer.endpoint, false, 0, 0, nullptr, nullptr);
  }
}

}  // namespace board
