/*
 * Acts as a USB pointing device by filling in the protocol's function table with its own methods
 * and installing it for a driver to find. The driver reads the descriptors, then registers a
 * callback, and each move, button change or wheel turn calls it at once with a full report.
 */
#include "tests/support/board/usb_tablet.h"

#include "tests/host/console.h"

namespace host {

UsbTablet::UsbTablet() : EFI_USB_IO_PROTOCOL{} {
  UsbControlTransfer = Thunk<&UsbTablet::Control>;
  UsbAsyncInterruptTransfer = Thunk<&UsbTablet::Listen>;
  UsbGetInterfaceDescriptor = Thunk<&UsbTablet::DescribeInterface>;
  UsbGetEndpointDescriptor = Thunk<&UsbTablet::DescribeEndpoint>;
  // The host's database takes every protocol that it is given once.
  (void)installed_.Install<EFI_USB_IO_PROTOCOL>(*this);
}

void UsbTablet::MoveTo(int x, int y) {
  constexpr int kHalfRange = 0x4000;
  // Scales the middle of the pixel to a range of 0x8000: x = 400 of 800 gives 801 * 16384 / 800 =
  // 16404.
  x_ = (2 * x + 1) * kHalfRange / gDisplay.current.width;
  y_ = (2 * y + 1) * kHalfRange / gDisplay.current.height;
  Send();
}

void UsbTablet::SetButton(bool down) {
  down_ = down;
  Send();
}

void UsbTablet::Send(int notches) {
  std::vector<uint8_t> report = ByteWriter().U8(down_).U16(x_).U16(y_).U8(notches).Take();
  // Without a listener the report is lost, but position and button are kept for the next one.
  if (listener_) listener_(report.data(), report.size(), context_, 0);
}

EFI_STATUS UsbTablet::Control(const EFI_USB_DEVICE_REQUEST*, Direction, uint32_t, void* data, size_t size, uint32_t*) {
  constexpr uint8_t kDesktopMouseUsage[] = {0x05, 0x01, 0x09, 0x02};
  CopyBytes(MutableBytesAt(data, size), kDesktopMouseUsage);
  return EFI_SUCCESS;
}

EFI_STATUS UsbTablet::Listen(uint8_t, bool start, size_t, size_t, Callback listener, void* context) {
  listener_ = start ? listener : nullptr;
  context_ = context;
  return EFI_SUCCESS;
}

EFI_STATUS UsbTablet::DescribeInterface(EFI_USB_INTERFACE_DESCRIPTOR* interface) {
  *interface = {.NumEndpoints = 1, .InterfaceClass = 3};
  return EFI_SUCCESS;
}

// Endpoint 1, inward, of the interrupt kind; its 8-byte packets have room for the 6-byte report.
EFI_STATUS UsbTablet::DescribeEndpoint(uint8_t, EFI_USB_ENDPOINT_DESCRIPTOR* endpoint) {
  *endpoint = {.EndpointAddress = 0x81, .Attributes = 3, .MaxPacketSize = 8, .Interval = 4};
  return EFI_SUCCESS;
}

}  // namespace host
