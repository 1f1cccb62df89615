// A USB tablet for the board's pointer driver to find.
#pragma once

#include "platform/protocol.h"
#include "platform/uefi/usb.h"

namespace host {

/// Is plugged in for as long as it lives.
class UsbTablet : public EFI_USB_IO_PROTOCOL {
 public:
  UsbTablet();

  /// To a pixel of the display, with the button as it is.
  void MoveTo(int x, int y);
  void SetButton(bool down);
  /// Positive notches turn away from the user.
  void Turn(int notches) { Send(notches); }
  bool Listened() const { return listener_ != nullptr; }

 private:
  EFI_STATUS Control(const EFI_USB_DEVICE_REQUEST*, Direction, uint32_t, void* data, size_t size, uint32_t*);
  EFI_STATUS Listen(uint8_t, bool start, size_t, size_t, Callback listener, void* context);
  EFI_STATUS DescribeInterface(EFI_USB_INTERFACE_DESCRIPTOR* interface);
  EFI_STATUS DescribeEndpoint(uint8_t, EFI_USB_ENDPOINT_DESCRIPTOR* endpoint);
  void Send(int notches = 0);

  InstalledProtocol installed_;
  Callback listener_ = nullptr;
  void* context_ = nullptr;
  uint16_t x_ = 0, y_ = 0;
  bool down_ = false;
};

}  // namespace host
