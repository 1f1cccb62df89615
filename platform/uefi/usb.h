// One interface of a USB device.
#pragma once

#include "platform/uefi/base.h"

#pragma pack(push, 1)

struct EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length, DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass, DeviceSubClass, DeviceProtocol, MaxPacketSize0;
  uint16_t IdVendor, IdProduct, BcdDevice;
  uint8_t StrManufacturer, StrProduct, StrSerialNumber, NumConfigurations;
};

struct EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length, DescriptorType, InterfaceNumber, AlternateSetting, NumEndpoints;
  uint8_t InterfaceClass, InterfaceSubClass, InterfaceProtocol, Interface;
};

struct EFI_USB_ENDPOINT_DESCRIPTOR {
  uint8_t Length, DescriptorType, EndpointAddress, Attributes;
  uint16_t MaxPacketSize;
  uint8_t Interval;
};

struct EFI_USB_DEVICE_REQUEST {
  uint8_t RequestType, Request;
  uint16_t Value, Index, Length;
};

#pragma pack(pop)

struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75"_guid;
  enum class Direction : uint32_t { In, Out, None };
  using Self = EFI_USB_IO_PROTOCOL;
  using Callback = EFI_STATUS(EFIAPI*)(void* data, size_t size, void* context, uint32_t result);

  EFI_STATUS(EFIAPI* UsbControlTransfer)
  (Self*, const EFI_USB_DEVICE_REQUEST*, Direction, uint32_t milliseconds, void* data, size_t size, uint32_t* result);
  void* UsbBulkTransfer;
  EFI_STATUS(EFIAPI* UsbAsyncInterruptTransfer)
  (Self*, uint8_t endpoint, bool start, size_t interval, size_t size, Callback, void* context);
  void* OtherTransfers[3];
  EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(Self*, EFI_USB_DEVICE_DESCRIPTOR*);
  void* UsbGetConfigDescriptor;
  EFI_STATUS(EFIAPI* UsbGetInterfaceDescriptor)(Self*, EFI_USB_INTERFACE_DESCRIPTOR*);
  EFI_STATUS(EFIAPI* UsbGetEndpointDescriptor)(Self*, uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR*);
  EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(Self*, uint16_t language, uint8_t index, char16_t** text);
  EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(Self*, uint16_t** languages, uint16_t* size);
};
